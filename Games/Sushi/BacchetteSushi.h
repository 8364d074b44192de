#pragma once
// One player's chopsticks, pinching at a fixed spot over the plate's rim.
//
// A press on the player's touch area closes the sticks (velocitaRaccolta s), then looks for a
// piece within `raggioCerchioSushi` of `posizioneSushi`: a piece caught leaves the plate and flies
// to the player's mouth, scoring when it arrives; a pinch that catches nothing flashes, shakes the
// camera and costs points. The sticks then open again (velocitaRitorno s); until they are open a
// new pinch of the same chopsticks is refused. Against the computer blue's touch area is off and
// blue pinches through PizzicoCPU, which the template calls when a piece comes towards its spot,
// and through the controller's blind pinches.
#include <memory>
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

class Touchable;

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Sushi {

class ControllerSushi;

class BacchetteSushi : public engine::Component {
 public:
  engine::Ref<ControllerSushi> controller;
  Giocatore giocatore = Giocatore::ROSSO;
  bool CPU = false;                     // the computer's (blue only; set from the shell)
  float velocitaRaccolta = 0.1f;        // seconds to close
  float velocitaRitorno = 0.5f;         // seconds to open
  float tempoPortareAllaBocca = 0.7f;   // seconds of a caught piece's flight
  engine::Ref<engine::Transform> posizioneSushi;  // centre of the catch circle
  float raggioCerchioSushi = 1;
  int layerMaskSushi = 0;               // layers of the pieces
  engine::Ref<engine::GameObject> bacchettaDestra, bacchettaSinistra;
  engine::Ref<engine::Transform> posizioneDestraDaRaggiungere, posizioneSinistraDaRaggiungere;  // closed
  engine::Ref<engine::Transform> bocca;
  engine::Ref<engine::SpriteRenderer> etichettaColorataDX, etichettaColorataSX;
  engine::Ref<Touchable> triggerTouchable;
  engine::Ref<engine::SpriteRenderer> visualizzazioneDanno;  // the miss flash
  engine::Color coloreSfondo, coloreVisualizzazioneDanno;     // its start and end colour
  engine::Curve curvaAnimazioneDanno;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector3> posizioneInizialeBacchettaDestra, posizioneInizialeBacchettaSinistra;  // open
  engine::ResetOnCopy<Tween::Ptr> tweenDanno;
  engine::ResetOnCopy<bool> isPizzicando = false;

  void Awake() override;

  // The player's press.
  void OnPress();
  // A pinch, refused while input is off or a pinch of these chopsticks is under way.
  void Pizzica();
  engine::Routine PizzicaCoroutine();
  void PezzoPreso(bool isOnigiri);
  // The computer's chance to pinch as a piece comes (the template calls it).
  void PizzicoCPU();

  static void Reflect(engine::Reflector<BacchetteSushi>& r);

 private:
  void MuoviBacchette(engine::Vector3 destra, engine::Vector3 sinistra, float tempo);
  void EffettoPresa();
};

}  // namespace Quorvane::Vessaros::Sushi
