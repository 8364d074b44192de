#pragma once
// The reshuffle power: the icons of the tiles left on the board are dealt again and the layers fly
// in anew. Only a deal that a bounded solver can clear from the tray as it stands is kept.
// Its animation runs as a finishable routine of the board view, so the level's finish check
// follows it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros::TapMatch::Game::Controllers {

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
