/*
 * Draws random integers and keeps one mark per number, so a number already drawn is rejected until
 * the whole range is used up. Estrai and SetNumeroComeGiaEstratto both set a mark and then call
 * ControllaSeTuttiEstratti, which wipes a full set at once. The rejection loop in Estrai relies on
 * that, because it can end only while some slot is free.
 */
#include "PeltoFramework/Libreria/RandomizerNonRipete.h"

#include <string>

#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "engine/base/Log.h"
#include "engine/math/Random.h"

namespace {
std::string Intervallo(int minimo, int massimo) {
  return "[" + std::to_string(minimo) + ", " + std::to_string(massimo) + ")";
}
}  // namespace

RandomizerNonRipete::RandomizerNonRipete(int min, int max) { AggiornaLimiti(min, max); }

void RandomizerNonRipete::AggiornaLimiti(int min, int max) {
  minimo = min;
  massimo = max;
  if (max <= min) {
    engine::LogWarning("RANDOMIZER NON RIPETE: intervallo vuoto " + Intervallo(min, max) +
                       ", estraggo sempre il minimo!");
    // The zero length makes Estrai return minimo without touching the list, and makes every index
    // given to SetNumeroComeGiaEstratto out of range.
    lunghezzaArray = 0;
    listaNumeriEstratti.clear();
    return;
  }
  lunghezzaArray = max - min;
  listaNumeriEstratti.assign(static_cast<size_t>(lunghezzaArray), false);
}

int RandomizerNonRipete::Estrai() {
  if (lunghezzaArray <= 0) {
    engine::LogWarning("RANDOMIZER NON RIPETE: intervallo vuoto " + Intervallo(minimo, massimo) +
                       ", restituisco il minimo!");
    return minimo;
  }
  // When the only free number is the last one drawn (some numbers were marked by hand), it is the
  // only possible draw: take it rather than reject it forever.
  int liberi = 0, unicoLibero = minimo;
  // unicoLibero ends as the highest free number, so it means something only when liberi is 1.
  for (int i = 0; i < lunghezzaArray; ++i)
    if (!listaNumeriEstratti[static_cast<size_t>(i)]) {
      ++liberi;
      unicoLibero = minimo + i;
    }
  int numero;
  if (lunghezzaArray > 1 && liberi == 1 && numeroEstrazioniEffettuate > 0 && unicoLibero == ultimoNumeroEstratto) {
    numero = unicoLibero;
  } else {
    // The first draw has no previous number to exclude. In [3, 5), drawing 3 and then 4 clears the
    // marks; the next draw excludes 4 and so gives 3.
    do {
      numero = numeroEstrazioniEffettuate == 0
                   ? engine::Random::Range(minimo, massimo)
                   : PeltoFramework::RandomEscludiNumero(minimo, massimo, ultimoNumeroEstratto, 100);
    } while (listaNumeriEstratti[static_cast<size_t>(numero - minimo)]);
  }
  listaNumeriEstratti[static_cast<size_t>(numero - minimo)] = true;
  ControllaSeTuttiEstratti();
  ultimoNumeroEstratto = numero;
  ++numeroEstrazioniEffettuate;
  return numero;
}

void RandomizerNonRipete::SetNumeroComeGiaEstratto(int indice) {
  if (indice < 0 || indice >= lunghezzaArray) {
    engine::LogWarning("RANDOMIZER NON RIPETE: indice " + std::to_string(indice) + " fuori dall'intervallo " +
                       Intervallo(minimo, massimo) + "!");
    return;
  }
  // In [5, 8), index 2 marks 7. If that was the last free slot, the cycle ends here and this mark
  // is wiped too.
  listaNumeriEstratti[static_cast<size_t>(indice)] = true;
  ControllaSeTuttiEstratti();
}

void RandomizerNonRipete::ControllaSeTuttiEstratti() {
  for (bool estratto : listaNumeriEstratti)
    if (!estratto) return;
  // An empty list passes the loop above without meeting a free slot, yet it is no completed cycle.
  if (listaNumeriEstratti.empty()) return;
  ResettaNumeriEstratti();
  haEstrattoTuttiAlmenoUnaVolta = true;
}

void RandomizerNonRipete::ResettaNumeriEstratti() { listaNumeriEstratti.assign(listaNumeriEstratti.size(), false); }
