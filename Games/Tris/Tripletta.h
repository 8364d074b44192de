#pragma once
// The cells of the tic-tac-toe board and its eight lines.
//
// Cells are numbered 0 to 8 in rows of three (0 1 2 / 3 4 5 / 6 7 8); a line (Tripletta) holds
// three of them. Red plays X, blue plays O.
#include <array>

#include "PeltoFramework/Base/Giocatore.h"

namespace Quorvane::Vessaros::Tris {

class ControllerTris;

enum class TipoTris : int { VUOTO = 0, X = 1, O = 2 };

// X for red, O for blue.
TipoTris SegnoDi(Giocatore giocatore);

struct Cella {
  TipoTris contenuto = TipoTris::VUOTO;
  int indiceCella = 0;
};

class Tripletta {
 public:
  ControllerTris* controllerLivello = nullptr;  // the owning controller
  int indice = 0;                               // the line's number
  std::array<Cella*, 3> celle{};

  // All three cells hold the player's mark.
  bool IsVinto(Giocatore giocatore) const;
  // Two of the player's marks, none of the other's, one empty cell: that cell's number; else -1.
  int PuoVincere(Giocatore giocatore) const;
  // Two of the other player's marks, none of this player's, one empty cell: that cell; else -1.
  int PuoBloccare(Giocatore giocatore) const;

 private:
  int CellaMancante(TipoTris due, TipoTris nessuno) const;
};

}  // namespace Quorvane::Vessaros::Tris
