#pragma once
// The back power: the tray tile put in last flies back to its place on the board.
// Its animation runs as a finishable routine of the board view, so the level's finish check
// follows it.
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros::TapMatch::Game::Controllers {

class BackPowerController : public engine::Component {
 public:
  static inline BackPowerController* instance = nullptr;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // The tile flies back to its place; board input stays blocked until it has landed, so no
  // other action (a reshuffle above all) can run while the tile is in neither board nor tray.
  void PerformBack(const Levels::Model::LevelStack::Entry& entry);
  engine::Routine PerformBackAnimateCo(Levels::Model::LevelStack::Entry entry);
  static void Reflect(engine::Reflector<BackPowerController>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::Controllers
