/*
 * Draws queued lines one at a time: each step waits, completes the front line, queues linked lines
 * that would close a box, and starts the next step. `_autoplayIsExecuting` keeps a single chain of
 * steps running until the line queue is empty.
 */
#include "Games/DotsBoxes/DotsBoxesAutoplay.h"

#include <algorithm>

#include "Games/DotsBoxes/BoardBox.h"
#include "Games/DotsBoxes/BoardLine.h"

namespace Quorvane::Vessaros::DotsBoxes {

void DotsBoxesAutoplay::AddLineToAutoplay(BoardLine* line) {
  if (!line) return;
  _lineQueueForAutoplay.push_back(line);
  StartAutoplay();
}

void DotsBoxesAutoplay::AddBoxToAutoplay(BoardBox* box) {
  if (!box) return;
  _boxQueueForAutoplay.push_back(box);
  StartAutoplay();
}

void DotsBoxesAutoplay::StartAutoplay() {
  // During a run, new entries only join the queue and the start event is not raised again.
  if (_autoplayIsExecuting) return;
  _autoplayIsExecuting = true;
  OnAutoplayStarted.Invoke();
  ExecuteAutoplay();
}

void DotsBoxesAutoplay::ExecuteAutoplay() { StartCoroutine(Step()); }

void DotsBoxesAutoplay::StopAutoplay() {
  _autoplayIsExecuting = false;
  OnAutoplayCompleted.Invoke();
}

engine::Routine DotsBoxesAutoplay::Step() {
  co_await engine::WaitForSeconds{_delayBetweenPlays};
  std::vector<BoardLine*>& coda = _lineQueueForAutoplay;
  // Reached when a box alone started the run: it ends after one delay.
  if (coda.empty()) {
    StopAutoplay();
    co_return;
  }
  BoardLine* p = coda.front();
  // Uses the colour set at this moment, not when the line was queued.
  p->LineIsCompleted(_currentLineColor);
  for (const auto& ref : p->LineConnections()) {
    BoardLine* q = ref.get();
    if (!q || q->IsCompleted() || std::find(coda.begin(), coda.end(), q) != coda.end()) continue;
    const auto& boxes = q->BoxConnections();
    // Relies on the counts just raised: if the drawn line took a box from 2 sides to 3, its
    // missing side is queued.
    if (std::any_of(boxes.begin(), boxes.end(), [](const auto& b) { return b && b->NumberOfLinesCompleted() == 3; }))
      coda.push_back(q);
  }
  // Removes one entry only; a duplicate gets its own step.
  if (auto it = std::find(coda.begin(), coda.end(), p); it != coda.end()) coda.erase(it);
  if (!coda.empty()) ExecuteAutoplay();
  else StopAutoplay();
}

void DotsBoxesAutoplay::Reflect(engine::Reflector<DotsBoxesAutoplay>& r) {
  ENGINE_FIELDS(r, _delayBetweenPlays);
  r.Limit(&DotsBoxesAutoplay::_delayBetweenPlays, 0, 5);
}

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::DotsBoxesAutoplay, engine::Component)
