#pragma once
// One bubble of the pop-it board. Its toggle is on while the bubble is up and off once popped;
// every change of it runs OnClick, which holds the rules: a turn's pops form one unbroken run of
// one line, a take-back is allowed only at either end of that run, and a bubble popped in an
// earlier turn never changes. A refused move shakes the bubble and plays the refusal sound.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::PopIt {

class PopItLine;

// The bubble's on/off control: on = up. A toggle that no longer accepts input ignores presses.
struct ToggleBolla {
  bool isOn = true;
  bool interactable = true;
};

class PopItButton : public engine::Component {
 public:
  engine::Ref<PopItLine> parentLine;  // set by the line
  int index = 0;                      // place in the line, from 0; set by the line
  ToggleBolla toggle;
  engine::Ref<engine::GameObject> Barrier;  // shown: covers the bubble and stops presses on it
  uint16_t poppedTurn = 0;                  // the turn it was popped in, 0 while up
  engine::Ref<engine::ParticleSystem> popParticle, undoParticle;
  bool vibrating = false;
  engine::Ref<engine::GameObject> FrameSelected, ButtonUp, ButtonDown;
  engine::Ref<engine::SpriteRenderer> picture;  // lightened once the pop is committed

  void Awake() override;
  void OnDestroy() override;

  // A press, from a finger or the computer.
  void Pop();
  // The rules, after every change of the toggle.
  void OnClick();
  // Sets the toggle; a change runs OnClick unless `avvisa` is false.
  void SetToggle(bool on, bool avvisa = true);
  void ShakeGameObject(engine::GameObject* oggetto, float duration, float magnitude);
  // The bubble's turn ended: no more changes, a lighter picture, no highlight.
  void Chiudi();

  static void Reflect(engine::Reflector<PopItButton>& r);

 private:
  void Rifiuta();
  void EffettoPop();
  void EffettoUndo();
  engine::Routine Scuoti(float duration, float magnitude);

  struct Run {
    bool contato = false;  // added to the board's count
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::PopIt
