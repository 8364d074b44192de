#pragma once
// One note of the dance-off, a pooled object: it flies from its speaker towards its dancer's pads
// (the speaker moves it) until a pad takes it or it runs past the dancer.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class SpriteRenderer;
}
class Transizione;

namespace Quorvane::Vessaros::DiscoDance {

class NotaDiscoDance : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> centro;  // tinted with the player's colour
  engine::Ref<Transizione> transizione;        // its exit when taken

  // ---- run-time ----
  engine::ResetOnCopy<bool> attivo = false;       // flying
  engine::ResetOnCopy<bool> identificata = false;  // the computer has decided on it
  engine::ResetOnCopy<Giocatore> giocatore = Giocatore::ROSSO;

  void Inizializza(Giocatore g, const engine::Color& colore);
  void Parti();
  void Presa();
  void Disattiva();

  static void Reflect(engine::Reflector<NotaDiscoDance>& r);
};

}  // namespace Quorvane::Vessaros::DiscoDance
