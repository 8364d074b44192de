#pragma once
// What the three powers do on the board. Each runs its animation as a finishable routine of the
// board view, so the level's finish check follows it.
#include <optional>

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

class ReshufflePowerController : public engine::Component {
 public:
  static inline ReshufflePowerController* instance = nullptr;
  // Deals tried before giving up, and the solver's budget of states per deal.
  int maxDeals = 8;
  int solverBudget = 4000;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // Deals the board's icons again, keeping only a deal the bounded solver can clear from the
  // tray as it stands. False (nothing changed, nothing spent) when no such deal was found.
  bool PerformReshuffle();
  // The dealing part alone: true when the level now holds a clearable deal.
  bool Deal();
  engine::Routine ReshuffleCo();
  static void Reflect(engine::Reflector<ReshufflePowerController>& r) { ENGINE_FIELDS(r, maxDeals, solverBudget); }
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::Controllers
