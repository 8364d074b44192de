#pragma once
// One checkers piece: a pooled object whose picture is tinted with its owner's colour, with a
// crown shown once it is a king and a marker shown while it must capture. The controller keeps
// the board; a piece knows only its owner, whether it is a king and what the last computation of
// its destinations found.
//
// The piece's template authors `sprite` (the picture that takes the tint), `corona` and
// `selettore` (child objects, inactive at rest; a Transizione on each animates them) and the two
// tints. Inizializza makes a piece taken from the pool a plain man of its owner again.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Dama {

class ControllerDama;

class PezzoDama : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;  // the owner
  engine::Color coloreRosso{0.898f, 0.2235f, 0.2078f, 1};  // tint of a red piece
  engine::Color coloreBlu{0.1176f, 0.5333f, 0.898f, 1};    // tint of a blue piece
  engine::Ref<engine::SpriteRenderer> sprite;  // the picture that takes the tint
  engine::Ref<engine::GameObject> corona;      // shown on kings
  engine::Ref<engine::GameObject> selettore;   // shown while the piece must capture
  bool isKing = false;
  bool puoMangiare = false;  // set by the last computation of the destinations
  bool puoMuoversi = false;

  // Stores the owner and tints the picture; the piece is a man with no marker shown.
  void Inizializza(Giocatore nuovoGiocatore, ControllerDama* nuovoController);
  void SegnaComeObbligatorio();
  void RimuoviSelezioneObbligatoria();
  void Promuovi();
  // The piece leaves the board: it disappears and goes back to its pool.
  void Muori();

  ControllerDama* controller() const;

  static void Reflect(engine::Reflector<PezzoDama>& r);

 private:
  struct Run {
    engine::Ref<ControllerDama> controller;
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::Dama
