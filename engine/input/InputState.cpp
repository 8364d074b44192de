/*
 * Turns queued raw touch, mouse, keyboard and text events into a steady picture of the input for
 * one frame, plus a second picture for physics steps. Queue() collects events; Latch() resets the
 * frame's state, runs Apply() over them and puts back those that must wait. Downs, ups and finger
 * phases are kept twice: Latch() renews the frame's set and EndFixedStep() retires the physics
 * set, so a change survives frames in which no step runs. Readers of touches, downs and ups pick
 * the set by Time::inFixedTimeStep().
 */
#include "engine/input/InputState.h"
#include "engine/core/ExecutionOrder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine::input_detail {

namespace {

constexpr int kPollOrder = order::kInputPoll;
constexpr int kLatchOrder = order::kInputLatch;
constexpr int kFixedEndOrder = order::kInputFixedEnd;

// Quick taps: a new finger within this time and distance of the last short tap continues it.
constexpr double kTapInterval = 0.5;
// A finger held longer than this is no tap, and its lift leaves the record of the last tap as it
// was.
constexpr double kTapHold = 0.5;

// Axis units per second: at 3, an axis goes from 0 to 1 in a third of a second.
constexpr float kAxisSensitivity = 3;
constexpr float kAxisGravity = 3;

bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

// Lands exactly on the target once it is within maxDelta, so it can't overshoot: 0.9 towards 1 by
// 0.3 gives 1.
float MoveTowards(float v, float target, float maxDelta) {
  if (std::fabs(target - v) <= maxDelta) return target;
  return v + (target > v ? maxDelta : -maxDelta);
}

// Without a usable dpi the radius is 160 * 0.2 = 32 pixels.
float TapRadius() {
  // About a finger's width: a fifth of an inch.
  float dpi = Screen::dpi();
  return (dpi > 0 ? dpi : 160.0f) * 0.2f;
}

}  // namespace

InputState& State() { return Engine::Current().Service<InputState>(); }

InputState::InputState() {
  SetSdlHints();
  queue_.reserve(64);
  deferred_.reserve(16);
  fingers_.reserve(16);
  frameTouches_.reserve(16);
  fixedFingers_.reserve(16);
  fixedTouches_.reserve(16);
  textFrame_.reserve(32);
  Engine& e = Engine::Current();
  // The hooks capture this, so the object must stay at its address for as long as they can run.
  e.AddHook(Phase::FrameStart, kPollOrder, [this] { PollSdl(*this); });
  e.AddHook(Phase::Input, kLatchOrder, [this] { Latch(); });
  e.AddHook(Phase::FixedStep, kFixedEndOrder, [this] { EndFixedStep(); });
}

void InputState::Queue(RawEvent e) { queue_.push_back(std::move(e)); }

bool InputState::Blocked(Channel c, long long id) const {
  for (const auto& b : blocked_)
    if (b.first == c && b.second == id) return true;
  return false;
}

void InputState::Block(Channel c, long long id) {
  if (!Blocked(c, id)) blocked_.emplace_back(c, id);
}

// Skips ended fingers: one stays in fingers_ until the next latch and may carry the same raw id.
InputState::Finger* InputState::LiveFinger(long long raw) {
  for (auto& f : fingers_)
    if (f.live && f.raw == raw) return &f;
  return nullptr;
}

// Ended fingers still in the list count as users of their id, so a new finger can't share an id
// with one whose end is being reported. With 0 and 2 taken the result is 1.
int InputState::LowestFreeId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const auto& f : fingers_)
      if (f.id == id) {
        used = true;
        break;
      }
    if (!used) return id;
  }
}

// Applies one event to the state, or returns false to keep it for the next latch: a second
// change of the same finger, key or button within one latch waits, so that every change is seen.
bool InputState::Apply(RawEvent& e) {
  // Events carry no time of their own, so one that had to wait is timed by the latch that applies
  // it.
  const double now = Time::realtimeSinceStartup();
  auto transitioned = [&](Channel c, long long id) {
    for (const auto& t : transitioned_)
      if (t.first == c && t.second == id) return true;
    return false;
  };
  auto mark = [&](Channel c, long long id) { transitioned_.emplace_back(c, id); };
  using K = RawEvent::Kind;
  switch (e.kind) {
    case K::FingerDown: {
      // Once one event of a finger waits, its later ones must wait too, or a move or lift would
      // overtake the down before it.
      if (Blocked(kChanFinger, e.id)) return false;
      if (Finger* old = LiveFinger(e.id)) {
        // A new down for a finger that is still down: its lift was lost. End it now; the new
        // finger begins in the next frame.
        if (!transitioned(kChanFinger, e.id)) {
          old->live = false;
          old->endPhase = TouchPhase::Ended;
          old->endedThisLatch = true;
          mark(kChanFinger, e.id);
        }
        // If the old finger itself began in this latch, it is not ended yet: the next latch ends
        // it and the one after that starts the new finger.
        Block(kChanFinger, e.id);
        return false;
      }
      // The finger was lifted in this latch. Its raw id may not begin again until that end has
      // been reported.
      if (transitioned(kChanFinger, e.id)) {
        Block(kChanFinger, e.id);
        return false;
      }
      Finger f;
      f.raw = e.id;
      f.id = LowestFreeId();
      f.serial = nextSerial_++;
      f.position = f.previous = e.position;
      f.pressure = e.pressure;
      f.began = true;
      f.lastChange = now;
      f.downAt = now;
      // After a tap lifted at 10.0 s with count 1, a near finger at 10.3 s gets 2, while one at
      // 10.6 s starts again at 1.
      f.tapCount = (now - lastTapEnd_ <= kTapInterval && (e.position - lastTapPos_).magnitude() <= TapRadius())
                       ? lastTapCount_ + 1
                       : 1;
      // Inserting before the first larger id keeps the list, and so the frame's touches, sorted by
      // id.
      auto at = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& o) { return o.id > f.id; });
      fingers_.insert(at, f);
      mark(kChanFinger, e.id);
      return true;
    }
    case K::FingerMove: {
      if (Blocked(kChanFinger, e.id)) return false;
      // Moves are not transitions: several in one latch collapse into the last position, and a
      // move for a finger that isn't down is dropped.
      if (Finger* f = LiveFinger(e.id)) {
        f->position = e.position;
        f->pressure = e.pressure;
      }
      return true;
    }
    case K::FingerUp:
    case K::FingerCancel: {
      if (Blocked(kChanFinger, e.id)) return false;
      Finger* f = LiveFinger(e.id);
      if (!f) return true;
      // Down, up, down of one finger in a single batch takes three latches: the first applies the
      // down, the second the up, the third the new down.
      if (transitioned(kChanFinger, e.id)) {
        Block(kChanFinger, e.id);
        return false;
      }
      if (e.hasPosition) f->position = e.position;
      f->live = false;
      f->endedThisLatch = true;
      f->endPhase = e.kind == K::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      // Only a real lift counts as a tap; a cancelled touch never extends a row of taps.
      if (e.kind == K::FingerUp && now - f->downAt <= kTapHold) {
        lastTapEnd_ = now;
        lastTapPos_ = f->position;
        lastTapCount_ = f->tapCount;
      }
      mark(kChanFinger, e.id);
      return true;
    }
    case K::MouseMove:
      // The id -1 stands for the whole mouse, so moves also wait behind a button change that was
      // put back.
      if (Blocked(kChanMouse, -1)) return false;
      mousePosition_ = e.position;
      mouseSeen_ = true;
      return true;
    case K::MouseDown:
    case K::MouseUp: {
      // Must come before the arrays are indexed; unknown buttons are consumed without effect.
      if (e.id < 0 || e.id >= kMouseButtons) return true;
      if (Blocked(kChanMouse, -1)) return false;
      const int b = static_cast<int>(e.id);
      const bool down = e.kind == K::MouseDown;
      mouseSeen_ = true;
      if (mouseHeld_[b] == down) return true;  // no change
      if (transitioned(kChanMouse, b)) {
        Block(kChanMouse, -1);  // later mouse events keep their order behind this one
        return false;
      }
      // Each change sets a frame flag and a physics flag. The next Latch() clears the first, but
      // the second stays until EndFixedStep(), so a press in a frame without a physics step still
      // reaches the next one.
      mouseHeld_[b] = down;
      (down ? mouseDown_ : mouseUp_)[b] = true;
      (down ? mouseFixedDown_ : mouseFixedUp_)[b] = true;
      mark(kChanMouse, b);
      return true;
    }
    case K::Scroll:
      scrollFrame_ += e.position;
      return true;
    case K::KeyDown:
    case K::KeyUp: {
      if (e.id <= 0 || e.id >= kKeyCodeLimit) return true;
      if (Blocked(kChanKey, e.id)) return false;
      const int k = static_cast<int>(e.id);
      const bool down = e.kind == K::KeyDown;
      if (keyHeld_[k] == down) return true;  // a repeat, or a release of a key not held
      if (transitioned(kChanKey, k)) {
        Block(kChanKey, k);
        return false;
      }
      keyHeld_[k] = down;
      (down ? keyDown_ : keyUp_)[k] = true;
      (down ? keyFixedDown_ : keyFixedUp_)[k] = true;
      // These keys add control characters to the frame's text, only on the change to down: a
      // repeat has already returned above.
      if (down && k == static_cast<int>(KeyCode::Backspace)) textFrame_ += '\b';
      if (down && (k == static_cast<int>(KeyCode::Return) || k == static_cast<int>(KeyCode::KeypadEnter)))
        textFrame_ += '\n';
      mark(kChanKey, k);
      return true;
    }
    case K::Text:
      textFrame_ += e.text;
      return true;
  }
  return true;
}

void InputState::Latch() {
  const double now = Time::realtimeSinceStartup();

  // Fingers whose end the last frame reported are gone; their ids are free again.
  std::erase_if(fingers_, [](const Finger& f) { return !f.live; });
  // The position is saved before new events are applied, so the difference afterwards is this
  // latch's movement.
  for (auto& f : fingers_) {
    f.began = false;
    f.endedThisLatch = false;
    f.previous = f.position;
  }
  keyDown_.fill(false);
  keyUp_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  scrollFrame_ = Vector2::zero();
  textFrame_.clear();
  blocked_.clear();
  transitioned_.clear();

  deferred_.clear();
  std::swap(queue_, deferred_);  // deferred_ now holds this latch's events, queue_ is empty
  // Events put back keep their order and stand ahead of whatever is queued before the next latch.
  // They go into the other vector, so the loop never grows the one it walks.
  for (auto& e : deferred_)
    if (!Apply(e)) queue_.push_back(std::move(e));
  deferred_.clear();

  // The frame's touches.
  frameTouches_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = t.rawPosition = f.position;
    t.pressure = f.pressure;
    t.tapCount = f.tapCount;
    if (f.began) {
      t.phase = TouchPhase::Began;
    } else {
      const bool moved = !Same(f.position, f.previous);
      // An end outranks movement; a finger that moved and lifted reports its end, with the
      // movement still in deltaPosition.
      t.phase = f.endedThisLatch ? f.endPhase : moved ? TouchPhase::Moved : TouchPhase::Stationary;
      t.deltaPosition = f.position - f.previous;
      t.deltaTime = static_cast<float>(now - f.lastChange);
      // A resting finger keeps its old time, so deltaTime grows until it moves or ends.
      if (moved || f.endedThisLatch) f.lastChange = now;
    }
    frameTouches_.push_back(t);
  }

  // What the next physics steps will show.
  for (const auto& f : fingers_) {
    if (f.began) {
      FixedFinger ff;
      ff.serial = f.serial;
      ff.id = f.id;
      ff.position = ff.shown = f.position;
      ff.pressure = f.pressure;
      ff.tapCount = f.tapCount;
      ff.lastShownAt = now;
      // Goes after equal ids: if no physics step has shown an old finger's end yet, its copy can
      // still hold the id that the new finger received.
      auto at = std::find_if(fixedFingers_.begin(), fixedFingers_.end(), [&](const FixedFinger& o) { return o.id > ff.id; });
      fixedFingers_.insert(at, ff);
      continue;
    }
    for (auto& ff : fixedFingers_) {
      // Matched by serial, since ids can repeat here.
      if (ff.serial != f.serial) continue;
      ff.position = f.position;
      ff.pressure = f.pressure;
      if (f.endedThisLatch) {
        ff.pendingEnd = true;
        ff.endPhase = f.endPhase;
      }
      break;
    }
  }
  // Forces touches() to rebuild its physics view, as positions may have changed while the step
  // counter has not.
  fixedViewStep_ = UINT64_MAX;

  UpdateAxes(Time::unscaledDeltaTime());
}

// Compares with the position the last step left behind, not the last frame's. If x was 10 then and
// two frames moved it to 14 and 19, the delta is 9.
void InputState::BuildFixedView() {
  const double now = Time::realtimeSinceStartup();
  fixedTouches_.clear();
  for (const auto& ff : fixedFingers_) {
    Touch t;
    t.fingerId = ff.id;
    t.position = t.rawPosition = ff.position;
    t.pressure = ff.pressure;
    t.tapCount = ff.tapCount;
    if (ff.pendingBegan) {
      t.phase = TouchPhase::Began;
    } else {
      t.phase = ff.pendingEnd ? ff.endPhase : Same(ff.position, ff.shown) ? TouchPhase::Stationary : TouchPhase::Moved;
      t.deltaPosition = ff.position - ff.shown;
      t.deltaTime = static_cast<float>(now - ff.lastShownAt);
    }
    fixedTouches_.push_back(t);
  }
}

void InputState::EndFixedStep() {
  const double now = Time::realtimeSinceStartup();
  // Must run before pendingBegan is cleared below. A finger that began and ended between two steps
  // then shows its begin in one step and its end in the next; in the other order it would vanish
  // after the first.
  std::erase_if(fixedFingers_, [](const FixedFinger& ff) { return !ff.pendingBegan && ff.pendingEnd; });
  for (auto& ff : fixedFingers_) {
    ff.pendingBegan = false;
    // Has to compare before shown is overwritten.
    if (!Same(ff.shown, ff.position)) ff.lastShownAt = now;
    ff.shown = ff.position;
  }
  keyFixedDown_.fill(false);
  keyFixedUp_.fill(false);
  mouseFixedDown_.fill(false);
  mouseFixedUp_.fill(false);
  ++fixedStepCounter_;
}

// Inside a physics step the view is built on the first call and reused until the step ends. The
// reference is to a member whose contents later latches or steps replace.
const std::vector<Touch>& InputState::touches() {
  if (!Time::inFixedTimeStep()) return frameTouches_;
  if (fixedViewStep_ != fixedStepCounter_) {
    BuildFixedView();
    fixedViewStep_ = fixedStepCounter_;
  }
  return fixedTouches_;
}

// k is used as an index unchecked, so callers must keep it within 0 and kKeyCodeLimit - 1.
bool InputState::KeyDown(int k) const { return Time::inFixedTimeStep() ? keyFixedDown_[k] : keyDown_[k]; }
bool InputState::KeyUp(int k) const { return Time::inFixedTimeStep() ? keyFixedUp_[k] : keyUp_[k]; }
bool InputState::MouseDownNow(int b) const { return Time::inFixedTimeStep() ? mouseFixedDown_[b] : mouseDown_[b]; }
bool InputState::MouseUpNow(int b) const { return Time::inFixedTimeStep() ? mouseFixedUp_[b] : mouseUp_[b]; }

bool InputState::AnyHeld() const {
  return std::find(keyHeld_.begin(), keyHeld_.end(), true) != keyHeld_.end() ||
         std::find(mouseHeld_.begin(), mouseHeld_.end(), true) != mouseHeld_.end();
}

bool InputState::AnyDown() const {
  const bool fixed = Time::inFixedTimeStep();
  const auto& keys = fixed ? keyFixedDown_ : keyDown_;
  const auto& mouse = fixed ? mouseFixedDown_ : mouseDown_;
  return std::find(keys.begin(), keys.end(), true) != keys.end() ||
         std::find(mouse.begin(), mouse.end(), true) != mouse.end();
}

// Axis 0 is horizontal and any other value vertical. Opposite keys held together cancel to 0.
float InputState::axisRaw(int axis) const {
  auto held = [&](KeyCode k) { return keyHeld_[static_cast<int>(k)]; };
  bool neg, pos;
  if (axis == 0) {
    neg = held(KeyCode::LeftArrow) || held(KeyCode::A);
    pos = held(KeyCode::RightArrow) || held(KeyCode::D);
  } else {
    neg = held(KeyCode::DownArrow) || held(KeyCode::S);
    pos = held(KeyCode::UpArrow) || held(KeyCode::W);
  }
  return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

void InputState::UpdateAxes(float dt) {
  for (int i = 0; i < 2; ++i) {
    const float target = axisRaw(i);
    float v = axis_[i];
    if (target != 0) {
      // From -1 with the right key held and dt 0.1, the axis becomes 0.3 in one update instead of
      // climbing from -1.
      if (v != 0 && (v > 0) != (target > 0)) v = 0;  // reversing snaps through zero
      v = MoveTowards(v, target, kAxisSensitivity * dt);
    } else {
      v = MoveTowards(v, 0, kAxisGravity * dt);
    }
    axis_[i] = v;
  }
}

// emplace reports true only when the name was not in the set yet, so a caller learns once per name
// that it is new.
bool InputState::WarnUnknownAxisOnce(std::string_view name) { return unknownAxes_.emplace(name).second; }

}  // namespace engine::input_detail
