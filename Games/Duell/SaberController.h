#pragma once
// One sabre of the duel: a tap on its touch area asks for a swing, and the game decides which.
//
// A tap while the sabre rests raises OnInteractionStarted; a tap during a swing or on the way
// back is lost. The game then runs the cut swing (at a fruit) or the fail swing (at an item that
// must not be cut). The end of either swing switches the blade's shape off, hides the trail,
// starts the matching way back and raises OnInteractionCompleted; the end of the way back puts
// the blade's shape on again and the sabre is ready (OnAnimationCompleted).
#include "Games/Duell/SaberCutAnimation.h"
#include "Games/Duell/SaberResetAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Duell {

class SaberBlade;
class SaberInput;

class SaberController : public engine::Component {
 public:
  engine::Ref<engine::Transform> _saberTransform;  // the moving sabre
  engine::Ref<SaberInput> _saberInput;
  engine::Ref<SaberBlade> _saberBlade;
  engine::Ref<engine::GameObject> _saberTrail;     // shown while swinging
  SaberCutAnimation _saberCutAnimation;            // the swing at a fruit
  SaberCutAnimation _saberFailAnimation;           // the swing at an uncuttable item
  SaberResetAnimation _saberCutResetAnimation, _saberFailResetAnimation;  // the ways back
  float _timer = 0;
  float _accelerationStep = 0;

  engine::ResetOnCopy<bool> _saberIsAnimating = false;
  engine::Event<> OnInteractionStarted, OnInteractionCompleted, OnAnimationCompleted;

  SaberBlade* Blade() const;

  void TapInteraction();
  void SetInputActive(bool active);
  void ExecuteCutAnimation();
  void ExecuteFailAnimation();
  void OnCompletedCutAnimation();
  void OnCompletedFailAnimation();
  void OnCompletedResetAnimation();

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<SaberController>& r);

 private:
  void MostraScia(bool mostra);
  void IniziaColpo(SaberCutAnimation& colpo);
  void FineColpo(SaberResetAnimation& ritorno);
};

}  // namespace Quorvane::Vessaros::Duell
