#pragma once
// The spikes along the two walls of the bird game.
//
// Slot i of `leftSpikes` and slot i of `rightSpikes` always move together. At every wall bounce
// TurnOn draws how many slots come out (the game's spike interval for the mode), picks that many
// distinct slots uniformly, and after `delayBeforeNextSpike` slides every slot whose state
// changes between its hidden x (behind the wall, `initialSpikeDistance` back) and its out x in
// 1 / `speedMultiplier` seconds; `appearing` takes the new pattern one frame after the slide.
// Against the computer the blue bird's aim for the wall ahead is fixed at once from the new
// pattern (GetTargetPosition), before any spike moves.
#include <optional>
#include <vector>

#include "Games/HappyBirds/Interval.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/math/VectorInt.h"

namespace Quorvane::Vessaros::HappyBirds {

class HappyBirdsController;

class SpikeController : public engine::Component {
 public:
  engine::Ref<HappyBirdsController> happyBirdsController;
  std::vector<engine::Ref<engine::Transform>> leftSpikes, rightSpikes;  // one per slot, same length
  float speedMultiplier = 4;        // a slide takes 1 / speedMultiplier seconds
  float initialSpikeDistance = 0.8f;  // how far a hidden spike sits behind its out position
  engine::Ref<engine::Transform> left, right;  // their x are the walls for the computer's aim

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<bool>> appearing;  // one per slot: out now
  engine::ResetOnCopy<std::vector<int>> indexes;     // 0 to slot count - 1
  engine::ResetOnCopy<float> leftXf = 0, leftX0 = 0, rightXf = 0, rightX0 = 0;  // out and hidden x

  void Setup();
  void ResetSpikes();
  void TurnOn();
  engine::Routine TurnOnRoutine(engine::Vector2Int numberOfSpikes);
  // The middle of the gap on the wall ahead of a bird at `position` that the computer aims at,
  // for the pattern `currAppearing`: the first gap (largest first) within 2 units of the bird's
  // height, else the largest. None when that wall has no gap at all.
  std::optional<engine::Vector3> GetTargetPosition(const engine::Vector3& position,
                                                   const std::vector<bool>& currAppearing) const;
  // Every maximal run of free slots on one wall, largest first (equal sizes in wall order).
  std::vector<Interval> Intervals(bool rightWall, const std::vector<bool>& currAppearing) const;
  float GetLeft() const;
  float GetRight() const;
  int SlotCount() const { return static_cast<int>(leftSpikes.size()); }

  static void Reflect(engine::Reflector<SpikeController>& r);

 private:
  // The new pattern: `k` distinct slots out, uniformly chosen.
  std::vector<bool> Pattern(int k) const;
};

}  // namespace Quorvane::Vessaros::HappyBirds
