/*
 * Runs the fish supply of a match and links the fish to the two penguins. Awake checks the
 * template first, and Update does nothing for a refused one or once the match is won.
 * PoolInizializzato caches the pool's fish scripts in listaPesci, which both the nearest-fish
 * search and the choice of a landing point read. Update counts up to a random threshold, throws a
 * fish through LanciaFuoriPesce and draws the next threshold from a range that tightens with time.
 */
#include "Games/Pinguini/ControllerPinguini.h"

#include <algorithm>

#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::Pinguini {

using engine::Vector2;
using engine::Vector3;

namespace {
// Gives an empty string for a good range, otherwise the error text. Equal ends pass, and a NaN
// fails because its comparisons are false.
std::string Intervallo(const char* nome, Vector2 v) {
  if (v.x >= 0 && v.x <= v.y) return {};
  return std::string(nome) + " needs 0 <= min <= max, found (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}
}  // namespace

std::string ControllerPinguini::ErroreTemplate() const {
  if (!giocatoreRosso) return "giocatoreRosso is missing";
  if (!giocatoreBlu) return "giocatoreBlu is missing";
  if (!poolPesci) return "poolPesci is missing";
  if (!spruzzoBuco) return "spruzzoBuco is missing";
  // Written as a negated comparison so that NaN is refused as well; Update divides by this value.
  if (!(tempoGiocoPerPesciMassimi > 0))
    return "tempoGiocoPerPesciMassimi must be above 0, found " + std::to_string(tempoGiocoPerPesciMassimi);
  if (std::string e = Intervallo("intervalloSogliaLanciaPesceMinimo", intervalloSogliaLanciaPesceMinimo); !e.empty()) return e;
  if (std::string e = Intervallo("intervalloSogliaLanciaPesceMassimo", intervalloSogliaLanciaPesceMassimo); !e.empty()) return e;
  if (!areaDiGioco.verticeTransformUno || !areaDiGioco.verticeTransformDue) return "areaDiGioco needs both corner objects";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  return {};
}

void ControllerPinguini::Awake() {
  // The base Awake is skipped for a refused template, so the level's own setup does not run on
  // missing objects.
  if (RifiutaTemplate("ControllerPinguini", ErroreTemplate())) return;
  ControllerLivello::Awake();
}

void ControllerPinguini::Inizializza() {
  ControllerLivello::Inizializza();
  giocatoreBlu->Inizializza(CPU);
  giocatoreRosso->Inizializza(false);
  // The first throw waits for this fixed threshold; later ones use the random range.
  sogliaLanciaPesce = 3;
  areaDiGioco.Aggiorna();
}

void ControllerPinguini::Vittoria(std::optional<Giocatore> giocatore, float) {
  ControllerLivello::Vittoria(giocatore, 0);
  for (Pinguino* p : {giocatoreRosso.get(), giocatoreBlu.get()})
    if (p) p->Blocca();
}

void ControllerPinguini::Update() {
  if (!TemplateAccettato() || vinto) return;
  const float dt = engine::Time::deltaTime();
  // Advanced before the inizializzato check, so the ramp also runs while the match is still
  // waiting to begin, unlike timerLanciaPesce.
  tempoDiGioco += dt;
  const float t = std::clamp(tempoDiGioco / tempoGiocoPerPesciMassimi, 0.0f, 1.0f);
  // Both ends move together: with the default values, 10 seconds give t = 0.5 and a range of 1.65
  // to 2.45 seconds.
  intervalloSogliaLanciaPesce =
      intervalloSogliaLanciaPesceMinimo + (intervalloSogliaLanciaPesceMassimo - intervalloSogliaLanciaPesceMinimo) * t;
  if (!inizializzato) return;
  if (timerLanciaPesce < sogliaLanciaPesce) {
    timerLanciaPesce += dt;
    return;
  }
  // The timer restarts even if no fish could be thrown, so an exhausted pool is tried again after
  // a full interval, not on the next frame.
  LanciaFuoriPesce();
  const Vector2 intervallo = intervalloSogliaLanciaPesce;
  sogliaLanciaPesce = engine::Random::Range(intervallo.x, intervallo.y);
  timerLanciaPesce = 0;
}

void ControllerPinguini::PoolInizializzato() {
  // Rebuilt from scratch so a repeated call adds no duplicates. Objects without a fish script
  // leave empty entries, which the loops over the list skip.
  listaPesci.clear();
  if (const PoolSystem* pool = poolPesci.get())
    for (const auto& o : pool->oggettiPool) listaPesci.emplace_back(PrendiScriptPesce(o.get()));
}

PescePinguni* ControllerPinguini::PrendiScriptPesce(engine::GameObject* pesceObj) const {
  return pesceObj ? pesceObj->GetComponent<PescePinguni>() : nullptr;
}

PescePinguni* ControllerPinguini::PrendiPesceEdibilePiuVicino(Vector3 posizione) const {
  PescePinguni* migliore = nullptr;
  float distanza = 0;
  for (const auto& r : listaPesci) {
    PescePinguni* p = r.get();
    if (!p || !p->isEdibile || !p->gameObject().activeInHierarchy()) continue;
    const float d = Vector3::Distance(p->transform().position(), posizione);
    // The first candidate is taken whatever its distance, since distanza has no meaning until
    // then. On a tie the earlier fish in the list stays; with no edible fish the result is null.
    if (!migliore || d < distanza) {
      migliore = p;
      distanza = d;
    }
  }
  return migliore;
}

void ControllerPinguini::LanciaFuoriPesce() {
  PoolSystem* pool = poolPesci.get();
  PescePinguni* pesce = pool ? PrendiScriptPesce(pool->Istanzia(transform().position())) : nullptr;
  if (!pesce) return;
  std::vector<Vector3> occupati;
  // Fish still in flight are left out because they are not edible yet, and their current position
  // is not where they will land.
  for (const auto& r : listaPesci)
    if (const PescePinguni* p = r.get(); p && p != pesce && p->isEdibile && p->gameObject().activeInHierarchy())
      occupati.push_back(p->transform().position());
  const Vector3 buco = transform().position();
  Vector3 punto;
  // Redraws while the point is closer to the hole than raggioBuco. The limit of 30 keeps a small
  // or crowded box from hanging the game; if no draw qualifies, the last one is used.
  for (int i = 0; i < 30; ++i) {
    punto = PeltoFramework::RandomInsideBox(occupati, 2, areaDiGioco, 100);
    if (Vector3::Distance(punto, buco) >= raggioBuco) break;
  }
  punto.z = 0;
  pesce->Lancia(punto, 1, this);
  AudioManagerExtensionMethod::Play(souniSchizzo, 1, 0.05f, 1, 0, false, true);
  if (engine::ParticleSystem* p = particelleSchizzo.get()) p->Play();
}

void ControllerPinguini::PescePreso(PescePinguni*) {
  // Told whichever penguin made the catch, since the computer may have been heading for this very
  // fish.
  if (CPU)
    if (Pinguino* blu = giocatoreBlu.get()) blu->TogliBersaglio();
}

void ControllerPinguini::Reflect(engine::Reflector<ControllerPinguini>& r) {
  ENGINE_FIELDS(r, giocatoreRosso, giocatoreBlu, raggioBuco, tempoGiocoPerPesciMassimi, spruzzoBuco, poolPesci,
                souniSchizzo, particelleSchizzo, intervalloSogliaLanciaPesceMinimo, intervalloSogliaLanciaPesceMassimo,
                areaDiGioco);
  r.Method("PoolInizializzato", &ControllerPinguini::PoolInizializzato)
      .Method("LanciaFuoriPesce", &ControllerPinguini::LanciaFuoriPesce);
}

}  // namespace Quorvane::Vessaros::Pinguini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pinguini::ControllerPinguini, Quorvane::Vessaros::ControllerLivello)
