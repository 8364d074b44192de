/*
 * Answers the game's input queries and turns injected input into queued events, both against the
 * single object that State() returns. A query checks its argument first and then reads the latched
 * view from that object, so an unknown key, button or axis name yields false or 0. The injector
 * builds one RawEvent per call and hands it to State().Queue, so a query made right after an
 * injection still sees the old state until the queue is latched.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputState.h"

namespace engine {

using input_detail::RawEvent;
using input_detail::State;

namespace {

// Gives 0 for a code outside 1..kKeyCodeLimit-1. The key queries take 0 as "no key" and answer
// false without asking State().
int KeyIndex(KeyCode k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeyCodeLimit ? i : 0;
}

bool ValidButton(int b) { return b >= 0 && b < input_detail::kMouseButtons; }

// -1 for an unknown axis.
int AxisIndex(std::string_view name) {
  if (name == "Horizontal") return 0;
  if (name == "Vertical") return 1;
  return -1;
}

// The 0 for an unknown name looks the same as an axis at rest, so the log line is the only sign of
// a misspelt name.
float ReadAxis(std::string_view name, bool raw) {
  auto& s = State();
  int a = AxisIndex(name);
  if (a < 0) {
    if (s.WarnUnknownAxisOnce(name)) LogError("Input Axis " + std::string(name) + " is not set up.");
    return 0;
  }
  return raw ? s.axisRaw(a) : s.axisSmoothed(a);
}

// The id field holds what the kind calls for: a finger id, a mouse button or a key code as a
// number.
void Push(RawEvent::Kind kind, long long id, bool hasPos, Vector2 pos, float pressure = 1) {
  RawEvent e;
  e.kind = kind;
  e.id = id;
  e.hasPosition = hasPos;
  e.position = pos;
  e.pressure = pressure;
  State().Queue(std::move(e));
}

}  // namespace

ENGINE_REGISTER_ENUM(engine::TouchPhase)
void Input::Install() { State(); }
void Input::ApplySdlHints() { input_detail::SetSdlHints(); }

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& t = State().touches();
  // With no touches even index 0 is out of range, so loops must be bounded by touchCount().
  if (index < 0 || index >= static_cast<int>(t.size())) {
    LogError("Input.GetTouch: index " + std::to_string(index) + " is out of bounds (touchCount " +
             std::to_string(t.size()) + ")");
    return Touch{};
  }
  return t[static_cast<size_t>(index)];
}

// GetTouch returns a copy, while this gives a reference to the list, so copy any touch that must
// be kept past the frame.
const std::vector<Touch>& Input::touches() { return State().touches(); }

// A windowed run reports a mouse without waiting for an event from one.
bool Input::mousePresent() {
  auto& s = State();
  return !Engine::Current().options().headless || s.mouseSeen();
}
Vector3 Input::mousePosition() { return Vector3(State().mousePosition()); }
bool Input::GetMouseButton(int b) { return ValidButton(b) && State().MouseHeld(b); }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().MouseDownNow(b); }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().MouseUpNow(b); }
Vector2 Input::mouseScrollDelta() { return State().scroll(); }

bool Input::GetKey(KeyCode k) {
  int i = KeyIndex(k);
  return i && State().KeyHeld(i);
}
bool Input::GetKeyDown(KeyCode k) {
  int i = KeyIndex(k);
  return i && State().KeyDown(i);
}
bool Input::GetKeyUp(KeyCode k) {
  int i = KeyIndex(k);
  return i && State().KeyUp(i);
}
bool Input::anyKey() { return State().AnyHeld(); }
bool Input::anyKeyDown() { return State().AnyDown(); }
const std::string& Input::inputString() { return State().text(); }

float Input::GetAxis(std::string_view name) { return ReadAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return ReadAxis(name, true); }

// ---- injection ----

void InputInjector::FingerDown(long long id, Vector2 px, float pressure) {
  Push(RawEvent::Kind::FingerDown, id, true, px, pressure);
}
void InputInjector::FingerMove(long long id, Vector2 px, float pressure) {
  Push(RawEvent::Kind::FingerMove, id, true, px, pressure);
}
// Without px the zero position is only a filler. hasPosition tells the two apart, since (0, 0) is
// also a real pixel in the bottom-left corner.
void InputInjector::FingerUp(long long id, std::optional<Vector2> px) {
  Push(RawEvent::Kind::FingerUp, id, px.has_value(), px.value_or(Vector2::zero()));
}
void InputInjector::FingerCancel(long long id) { Push(RawEvent::Kind::FingerCancel, id, false, {}); }
void InputInjector::MouseMove(Vector2 px) { Push(RawEvent::Kind::MouseMove, 0, true, px); }
void InputInjector::MouseDown(int button) { Push(RawEvent::Kind::MouseDown, button, false, {}); }
void InputInjector::MouseUp(int button) { Push(RawEvent::Kind::MouseUp, button, false, {}); }
// The scroll amount travels in the position field.
void InputInjector::Scroll(Vector2 delta) { Push(RawEvent::Kind::Scroll, 0, true, delta); }
void InputInjector::KeyDown(KeyCode key) { Push(RawEvent::Kind::KeyDown, static_cast<int>(key), false, {}); }
void InputInjector::KeyUp(KeyCode key) { Push(RawEvent::Kind::KeyUp, static_cast<int>(key), false, {}); }
void InputInjector::Text(std::string_view utf8) {
  if (utf8.empty()) return;
  RawEvent e;
  e.kind = RawEvent::Kind::Text;
  e.text = std::string(utf8);
  State().Queue(std::move(e));
}

}  // namespace engine
