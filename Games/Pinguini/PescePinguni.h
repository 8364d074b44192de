#pragma once
// A fish of the penguins game: thrown out of the hole onto the ice in an arc (the model hops up
// and spins while the fish flies to its landing point, drawn above everything), then edible and
// hopping on the spot now and then until a penguin catches it.
#include <memory>

#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class Transizione;

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Pinguini {

class ControllerPinguini;

class PescePinguni : public engine::Component {
 public:
  engine::Ref<engine::Transform> mesh;   // the visible fish, hopping and spinning locally
  engine::Ref<engine::Transform> ombra;  // its shadow on the ice
  engine::Ref<engine::SpriteRenderer> spriteCoda, spriteCorpo;
  engine::Ref<Transizione> transizione;  // its disappear transition
  engine::Ref<ControllerPinguini> controller;
  engine::Ref<engine::Transform> puntoArrivo;  // target of the test throw
  float sogliaTimerSaltello = 1;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isLanciando = false, isSaltellando = false, isEdibile = false;
  engine::ResetOnCopy<float> timerSaltello = 0;

  // Throws the fish to `posizioneArrivo` in `velocita` seconds; ignored while it is being thrown
  // or hopping. The controller is remembered the first time.
  void Lancia(engine::Vector3 posizioneArrivo, float velocita, ControllerPinguini* controllerLancio);
  void Saltella();
  void Preso();
  void CancellaTween();
  void LanciaProva();

  void Update() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<PescePinguni>& r);

 private:
  engine::Routine LanciaCo(engine::Vector3 posizioneArrivo, float velocita);
  engine::Routine SaltellaCo();
  engine::ResetOnCopy<Tween::Ptr> tweenPunch, tweenSalto, tweenMuovi, tweenRotazione;
  engine::ResetOnCopy<engine::RoutineHandle> routineSaltello;
  engine::ResetOnCopy<bool> haRoutineSaltello = false;
};

}  // namespace Quorvane::Vessaros::Pinguini
