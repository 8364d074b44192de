#pragma once
// One hoop. Its trigger (through TriggerCollisionCallback) calls PallaInRete when the ball enters
// it: a second entry within a second of the first is ignored, so a ball that rattles in the
// trigger scores once. The rim's colliders call ToccaBordo (through BordoCanestro): a rim sound
// and a small impact burst where the ball struck.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
struct Collision;
}

namespace Quorvane::Vessaros::Basket {

class ControllerBasket;

class Canestro : public engine::Component {
 public:
  engine::Ref<ControllerBasket> controllerBasket;
  engine::Ref<engine::GameObject> mesh;  // the ring
  ClipAudio suonoBordo;
  Giocatore giocatore = Giocatore::ROSSO;  // the hoop's defender
  engine::Ref<engine::Transform> entrataPalla;  // where the ball sinks to
  engine::Ref<engine::GameObject> rete;
  engine::Ref<engine::Transform> uscitaPalla;

  void PallaInRete();
  void ToccaBordo(const engine::Collision& contatto);
  float timerPallaInRete() const { return timerPallaInRete_; }

  void Update() override;

  static void Reflect(engine::Reflector<Canestro>& r);

 private:
  engine::ResetOnCopy<float> timerPallaInRete_ = 0;
};

}  // namespace Quorvane::Vessaros::Basket
