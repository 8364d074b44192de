#pragma once
// The complete power: tiles pulled from the board complete one of the largest icon groups of the
// tray (three of a random accessible icon when the tray is empty); also the rescue after a full tray.
// Its animation runs as a finishable routine of the board view, so the level's finish check
// follows it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros::TapMatch::Game::Controllers {

class CompletePowerController : public engine::Component {
 public:
  static inline CompletePowerController* instance = nullptr;
  static constexpr float FLY_DURATION = 0.35f;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void PerformComplete();
  // The rescue after a full tray.
  void Continue();
  engine::Routine ContinueCo();
  static void Reflect(engine::Reflector<CompletePowerController>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::Controllers
