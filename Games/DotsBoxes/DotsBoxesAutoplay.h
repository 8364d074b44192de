#pragma once
// After a player closes a box, the autoplay draws for that player, one every _delayBetweenPlays,
// the missing side of each box that has become three-sided along the lines linked to the lines
// it draws. Its queue may hold a line more than once (every box taken queues the player's last
// line again, which costs one more step). OnAutoplayCompleted is raised when the queue empties.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace Quorvane::Vessaros::DotsBoxes {

class BoardLine;
class BoardBox;

class DotsBoxesAutoplay : public engine::Component {
 public:
  float _delayBetweenPlays = 0.25f;  // seconds per step

  engine::Event<> OnAutoplayStarted;
  engine::Event<> OnAutoplayCompleted;

  bool AutoplayIsExecuting() const { return _autoplayIsExecuting; }
  const std::vector<BoardLine*>& LineQueue() const { return _lineQueueForAutoplay; }

  void AddLineToAutoplay(BoardLine* line);
  void AddBoxToAutoplay(BoardBox* box);
  void StartAutoplay();
  void ExecuteAutoplay();
  void StopAutoplay();
  void SetCurrentLineColor(const engine::Color& lineColor) { _currentLineColor = lineColor; }

  static void Reflect(engine::Reflector<DotsBoxesAutoplay>& r);

 private:
  engine::Routine Step();

  // The pieces are children of the same game, which ends every routine before it frees them.
  engine::ResetOnCopy<std::vector<BoardLine*>> _lineQueueForAutoplay;
  engine::ResetOnCopy<std::vector<BoardBox*>> _boxQueueForAutoplay;
  engine::ResetOnCopy<bool> _autoplayIsExecuting = false;
  engine::ResetOnCopy<engine::Color> _currentLineColor;
};

}  // namespace Quorvane::Vessaros::DotsBoxes
