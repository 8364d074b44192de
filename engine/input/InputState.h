#pragma once
// The input module's state in one engine context (internal to engine/input).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine::input_detail {

struct RawEvent {
  enum class Kind : uint8_t { FingerDown, FingerMove, FingerUp, FingerCancel, MouseMove, MouseDown, MouseUp, Scroll, KeyDown, KeyUp, Text };
  Kind kind = Kind::FingerDown;
  bool hasPosition = false;
  long long id = 0;  // raw finger id, mouse button or key number
  Vector2 position;  // pixels, y from the bottom (Scroll: the delta)
  float pressure = 1;
  std::string text;
};

inline constexpr int kMouseButtons = 5;

class InputState {
 public:
  InputState();

  void Queue(RawEvent e);  // main thread
  void Latch();            // Phase::Input
  void EndFixedStep();     // Phase::FixedStep, after everyone else

  // Views: the frame's, or the current physics step's inside one.
  const std::vector<Touch>& touches();
  bool KeyHeld(int k) const { return keyHeld_[k]; }
  bool KeyDown(int k) const;
  bool KeyUp(int k) const;
  bool MouseHeld(int b) const { return mouseHeld_[b]; }
  bool MouseDownNow(int b) const;
  bool MouseUpNow(int b) const;
  bool AnyHeld() const;
  bool AnyDown() const;
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 scroll() const { return scrollFrame_; }
  const std::string& text() const { return textFrame_; }
  bool mouseSeen() const { return mouseSeen_; }
  float axisSmoothed(int axis) const { return axis_[axis]; }
  float axisRaw(int axis) const;
  bool WarnUnknownAxisOnce(std::string_view name);

 private:
  struct Finger {
    long long raw = 0;
    int id = 0;
    uint64_t serial = 0;
    Vector2 position, previous;
    float pressure = 1;
    bool live = true;          // down, not yet lifted
    bool began = false;        // went down in this latch
    TouchPhase endPhase = TouchPhase::Ended;  // when !live
    bool endedThisLatch = false;
    double lastChange = 0;     // real time of the last change
    int tapCount = 1;
    double downAt = 0;
  };
  struct FixedFinger {
    uint64_t serial = 0;
    int id = 0;
    Vector2 position, shown;
    float pressure = 1;
    int tapCount = 1;
    bool pendingBegan = true;
    bool pendingEnd = false;
    TouchPhase endPhase = TouchPhase::Ended;
    double lastShownAt = 0;
  };
  enum Channel : uint8_t { kChanFinger, kChanKey, kChanMouse };

  bool Blocked(Channel c, long long id) const;
  void Block(Channel c, long long id);
  bool Apply(RawEvent& e);  // false: keep it for the next latch
  Finger* LiveFinger(long long raw);
  int LowestFreeId() const;
  void BuildFixedView();
  void UpdateAxes(float dt);

  std::vector<RawEvent> queue_, deferred_;
  std::vector<std::pair<Channel, long long>> blocked_;
  std::vector<std::pair<Channel, long long>> transitioned_;

  std::vector<Finger> fingers_;  // sorted by id, then serial
  std::vector<Touch> frameTouches_;
  std::vector<FixedFinger> fixedFingers_;
  std::vector<Touch> fixedTouches_;
  uint64_t fixedViewStep_ = UINT64_MAX;
  uint64_t fixedStepCounter_ = 0;
  uint64_t nextSerial_ = 1;

  std::array<bool, kKeyCodeLimit> keyHeld_{}, keyDown_{}, keyUp_{}, keyFixedDown_{}, keyFixedUp_{};
  std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{}, mouseFixedDown_{}, mouseFixedUp_{};
  Vector2 mousePending_, mousePosition_, scrollPending_, scrollFrame_;
  std::string textPending_, textFrame_;
  bool mouseSeen_ = false;
  float axis_[2] = {0, 0};

  // Quick taps in a row.
  double lastTapEnd_ = -1e9;
  Vector2 lastTapPos_;
  int lastTapCount_ = 0;

  std::unordered_set<std::string> unknownAxes_;
};

// The state of the current context (creates it, with its hooks, on first use).
InputState& State();

// The SDL back end (InputSdl.cpp): polls and translates SDL's events when SDL video is up.
void PollSdl(InputState& s);
void SetSdlHints();

}  // namespace engine::input_detail
