/*
 * Answers questions about one line of three cells: whether a player has filled it, and which empty
 * cell would complete it for that player or for the opponent.
 */
#include "Games/Tris/Tripletta.h"

namespace Quorvane::Vessaros::Tris {

TipoTris SegnoDi(Giocatore giocatore) { return giocatore == Giocatore::ROSSO ? TipoTris::X : TipoTris::O; }

bool Tripletta::IsVinto(Giocatore giocatore) const {
  const TipoTris segno = SegnoDi(giocatore);
  for (const Cella* c : celle)
    if (!c || c->contenuto != segno) return false;
  return true;
}

// X, empty, X asked for X gives the middle cell's index; one O among them, a missing cell or three
// X gives -1.
int Tripletta::CellaMancante(TipoTris due, TipoTris nessuno) const {
  int quanti = 0, vuota = -1;
  for (const Cella* c : celle) {
    if (!c || c->contenuto == nessuno) return -1;
    if (c->contenuto == due) ++quanti;
    else if (c->contenuto == TipoTris::VUOTO) vuota = c->indiceCella;
  }
  return quanti == 2 ? vuota : -1;
}

int Tripletta::PuoVincere(Giocatore giocatore) const {
  return CellaMancante(SegnoDi(giocatore), SegnoDi(MetodiStaticiCorbettoGames::Inverso(giocatore)));
}

int Tripletta::PuoBloccare(Giocatore giocatore) const {
  return CellaMancante(SegnoDi(MetodiStaticiCorbettoGames::Inverso(giocatore)), SegnoDi(giocatore));
}

}  // namespace Quorvane::Vessaros::Tris
