#pragma once
// Draws the integers of [minimo, massimo) in random order: each once per cycle, and never the same
// number twice in a row, also across the change of cycle. A range of one number returns it every
// time; a range of two alternates.
#include <vector>

class RandomizerNonRipete {
 public:
  int minimo = 0;        // inclusive
  int massimo = 0;       // exclusive
  int lunghezzaArray = 0;  // massimo - minimo
  // Slot i is true when minimo + i has been drawn in the current cycle.
  std::vector<bool> listaNumeriEstratti;
  int ultimoNumeroEstratto = 0;
  int numeroEstrazioniEffettuate = 0;
  bool haEstrattoTuttiAlmenoUnaVolta = false;

  RandomizerNonRipete(int minimo, int massimo);

  // New bounds and a fresh cycle; the last number, the draw count and the completed-cycle flag
  // stay. An empty range (massimo <= minimo) is refused with a warning: Estrai then gives minimo.
  void AggiornaLimiti(int minimo, int massimo);
  int Estrai();
  // Marks the number minimo + indiceDaSegnare as drawn in this cycle (an index outside the range is
  // refused with a warning).
  void SetNumeroComeGiaEstratto(int indiceDaSegnare);
  // When every slot is marked, a new cycle begins.
  void ControllaSeTuttiEstratti();
  void ResettaNumeriEstratti();

  int GetUltimoNumeroEstratto() const { return ultimoNumeroEstratto; }
  int GetNumeroEstrazioniEffettuate() const { return numeroEstrazioniEffettuate; }
  bool HaEstrattoTuttiAlmenoUnaVolta() const { return haEstrattoTuttiAlmenoUnaVolta; }
};
