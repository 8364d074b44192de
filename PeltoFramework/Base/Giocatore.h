#pragma once
// The two players, the three difficulties and the computer-strength rules of every two-player
// minigame, with the small helpers over them.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

// Red plays on the lower half of the screen, blue on the upper half (the computer's side).
enum class Giocatore : int { ROSSO = 0, BLU = 1 };

enum class Difficolta : int { Easy = 0, Medium = 1, Hard = 2 };

// How the computer's strength is computed: fixed, following the score, or at random.
enum class TipoCalcoloDifficolta : int { Nessuno = 0, Elastico = 1, Casuale = 2 };

// "ROSSO", "BLU"; "Easy", "Medium", "Hard"; "Nessuno", "Elastico", "Casuale" (the number as text
// for a value without a name).
const char* NomeGiocatore(Giocatore g);
const char* NomeDifficolta(Difficolta d);
const char* NomeTipoCalcoloDifficolta(TipoCalcoloDifficolta t);

// One authored number per difficulty.
struct ValoreDifficolta {
  float valoreEasy = 0;
  float valoreMedium = 0;
  float valoreHard = 0;

  // Hard -> valoreHard, Medium -> valoreMedium, anything else -> valoreEasy.
  float PrendiValore(Difficolta difficolta) const;

  static void Reflect(engine::Reflector<ValoreDifficolta>& r);
};

class MetodiStaticiCorbettoGames {
 public:
  // BLU for ROSSO, ROSSO for every other value.
  static Giocatore Inverso(Giocatore giocatore) {
    return giocatore == Giocatore::ROSSO ? Giocatore::BLU : Giocatore::ROSSO;
  }
  static bool IsBlu(Giocatore giocatore) { return giocatore == Giocatore::BLU; }
  static bool IsRosso(Giocatore giocatore) { return giocatore == Giocatore::ROSSO; }
};

// Marks the red side's object.
class TagRosso : public engine::Component {};
// Marks the blue side's object.
class TagBlu : public engine::Component {};
