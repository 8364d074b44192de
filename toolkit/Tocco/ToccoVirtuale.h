#pragma once
// A virtual finger: the way a computer player touches the game exactly as a human finger does.
//
// It sits on its own scene object; the computer player moves that object (its world position is
// the finger's position) and presses, releases, cancels, taps or double-taps. Each press creates
// a virtual record on every target Touchable (Touchable::CreaToccoVirtuale), so the targets raise
// the same events a human finger would. The press is synchronous: every target's onEnter and
// onPress handlers have run when Press returns. While pressed, the records follow the finger
// object each frame; this component runs just before the touchables, so they see the move in the
// same frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class Touchable;
class Tocco;

class ToccoVirtuale : public engine::Component {
 public:
  // The targets, as an authored record.
  struct ListaTouchables {
    std::vector<engine::Ref<Touchable>> lista;
    void AggiungiTouchable() { lista.emplace_back(); }  // an empty slot (authoring aid)
    static void Reflect(engine::Reflector<ListaTouchables>& r);
  };

  ToccoVirtuale() = default;

  bool specificaTouchable = false;  // false: every Touchable of the scene, refreshed at each press
  ListaTouchables listaTouchable;

  engine::ResetOnCopy<bool> haPremuto = false;
  engine::ResetOnCopy<std::vector<engine::Ref<Tocco>>> listaTocchiCreati;  // the records of the current press
  engine::ResetOnCopy<bool> isTapping = false;

  // Moves the finger's object to a world position.
  void SetPosizione(engine::Vector3 posizione);
  void Press();
  void Release();
  void Cancel();
  void Tap();
  void DoubleTap();
  // Every Touchable of the scene's active objects.
  void PrendiTouchables();

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<ToccoVirtuale>& r);

 private:
  engine::Routine RoutineTap();
  engine::Routine RoutineDoubleTap();
};
