#pragma once
// One chess piece, a pooled object: its owner, kind, the square it stands on and its two marks
// (never moved; a pawn's two-step), its picture and the shadow that always shows the same
// picture. The piece builds its own move list from the controller's board:
//
//   std::vector<Casella*> dove = pezzo->TrovaCaselleDovePossoMuovermi(false);  // what a tap offers
//
// Lists never test the own king's safety. Building a pawn's list marks the en passant squares it
// finds and a king's list (outside attack tests) marks its castling squares; the controller clears
// the marks after every move. A piece lives from its placement to its capture (Muori), after which
// its object is deactivated and stays with the pool.
#include <cstdint>
#include <vector>

#include "Games/Scacchi/Casella.h"
#include "Games/Scacchi/Direzione2D.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Scacchi {

class ControllerScacchi;

class PezzoScacchi : public engine::Component {
 public:
  enum class TipoPezzo : int32_t { Pedone = 0, Torre = 1, Cavallo = 2, Alfiere = 3, Regina = 4, Re = 5 };

  engine::Ref<engine::SpriteRenderer> spriteRenderer;       // the piece's picture
  engine::Ref<engine::SpriteRenderer> spriteRendererOmbra;  // its shadow
  float tempoGira = 0.2f;                                   // seconds of a turn towards a player
  float spostamentoOmbra = 0.1f;                            // the shadow's sideways offset (local x)

  // Set by Inizializza and by the moves.
  Giocatore giocatore = Giocatore::ROSSO;
  TipoPezzo tipoPezzo = TipoPezzo::Pedone;
  Casella* casella = nullptr;
  engine::Ref<ControllerScacchi> controller;
  bool maiMosso = true;
  bool avanzatoDiDueCase = false;

  // Stores the four values, resets both marks, takes the kind's picture tinted in the owner's
  // colour and makes the piece appear.
  void Inizializza(TipoPezzo tipo, Giocatore g, Casella* c, ControllerScacchi* ctrl);

  // The destinations in list order; `attacco` leaves castling out (the list of the attack test).
  std::vector<Casella*> TrovaCaselleDovePossoMuovermi(bool attacco);
  // The same, appended to `lista`.
  void AggiungiCaselleDovePossoMuovermi(bool attacco, std::vector<Casella*>& lista);
  std::vector<Casella*> TrovaCaselleInLinea(Direzione2D direzione, int lunghezzaRaggio);
  std::vector<Casella*> TrovaCaselleCavallo();
  std::vector<Casella*> TrovaCasellePedone();
  std::vector<Casella*> TrovaCaselleArrocco();

  void Promuovi();  // becomes a queen
  void Muori();     // captured: leaves with an impact, the owner's count drops
  void Gira(Giocatore direzioneGiocatore);  // faces that player

  static void Reflect(engine::Reflector<PezzoScacchi>& r);

 private:
  void AggiungiInLinea(Direzione2D direzione, int lunghezzaRaggio, std::vector<Casella*>& lista);
  void AggiungiCavallo(std::vector<Casella*>& lista);
  void AggiungiPedone(std::vector<Casella*>& lista);
  void AggiungiArrocco(std::vector<Casella*>& lista);
  bool IsAvversario(const Casella* c) const;
};

}  // namespace Quorvane::Vessaros::Scacchi
