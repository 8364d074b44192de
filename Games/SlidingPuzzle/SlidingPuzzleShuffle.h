#pragma once
// Sits on the gap and shuffles the board during the countdown: every step slides one neighbour
// of the gap into it (so the picture stays solvable), avoiding the last four pieces moved for the
// first eight tries of a step. When the shuffle time is over the barrier goes and play begins.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Quorvane::Vessaros::SlidingPuzzle {

class SlidingPuzzleButton;
class SlidingPuzzleLayoutOrganizer;

class SlidingPuzzleShuffle : public engine::Component {
 public:
  engine::Ref<SlidingPuzzleLayoutOrganizer> layoutOrganizer;
  float ShuffleDelay = 1;  // replaced by the organizer's at the start
  float ShuffleTime = 2;
  engine::Vector3 direction;
  engine::Ref<SlidingPuzzleButton> button;
  bool stopShuffle = false;
  std::array<engine::Ref<SlidingPuzzleButton>, 4> LastButtons;  // oldest first

  void Start() override;

  engine::Routine ShufflePieces();
  engine::Routine StopShufflePieces();
  void Shuffle();
  // One step of the shuffle, at once; false when the gap has no neighbour at all.
  bool Passo();
  SlidingPuzzleButton* SendRaycast();
  void InsertIntoLastButtons(SlidingPuzzleButton* b);
  bool CheckIfInLastButtons(const SlidingPuzzleButton* b) const;

  static void Reflect(engine::Reflector<SlidingPuzzleShuffle>& r);
};

}  // namespace Quorvane::Vessaros::SlidingPuzzle
