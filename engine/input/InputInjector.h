#pragma once
// Synthetic input for tests, the headless harness and input scripts. Injected events join the
// same queue as SDL's and go through exactly the same latching (see Input.h).
//
// Finger ids here name a finger the way a device does (any non-negative number, used again
// for its later moves and lift); the Touch it produces carries the lowest free small id, as a
// real finger does. Positions are pixels with y from the bottom.
#include <optional>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputInjector {
 public:
  static void FingerDown(long long id, Vector2 px, float pressure = 1);
  static void FingerMove(long long id, Vector2 px, float pressure = 1);
  // Lifts the finger, at `px` when given (else where it last was).
  static void FingerUp(long long id, std::optional<Vector2> px = std::nullopt);
  static void FingerCancel(long long id);

  static void MouseMove(Vector2 px);
  static void MouseDown(int button);
  static void MouseUp(int button);
  static void Scroll(Vector2 delta);

  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  static void Text(std::string_view utf8);
};

}  // namespace engine
