#pragma once
// Input as the game reads it: fingers, mouse, keys and smoothed axes.
//
// Frame semantics. Events arriving during a frame (from SDL or from InputInjector) are latched
// in the engine's Phase::Input step, after the physics steps and before Update. The Down/Up
// queries then hold for exactly that frame's Update, routines and LateUpdate. A press and its
// release that arrive within one frame are shown in two frames (the release one frame later),
// so every reader sees the held state in between.
//
// Physics steps. A reader inside FixedUpdate (Time::inFixedTimeStep()) has its own view: each
// press or release is seen in exactly one physics step, the first one that runs after it was
// latched, whether later frames run no step or several. The same holds for touches: a finger
// is reported Began in one step and Ended/Canceled in one step.
//
// Install() registers the module's frame hooks in the current engine context; every query and
// the injector do so too on first use. In windowed runs (SDL video initialised by the render
// module) the FrameStart hook polls SDL's events: fingers, mouse, keys, text, quit, window size,
// background/foreground and focus. No other module may call SDL_PollEvent.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
 public:
  static void Install();
  // Touch and mouse never synthesise each other; the phone's back button is trapped (arrives as
  // Escape). Safe to call before SDL_Init (Install calls it too).
  static void ApplySdlHints();

  // Touches of this frame (or of this physics step, inside one), ordered by fingerId.
  static int touchCount();
  static Touch GetTouch(int index);  // an index out of range logs an error and gives a default
  static const std::vector<Touch>& touches();
  static bool touchSupported() { return true; }
  static bool multiTouchEnabled() { return true; }

  // Mouse: buttons 0 (left), 1 (right), 2 (middle); pixels with y from the bottom.
  static bool mousePresent();  // windowed runs; headless runs once a mouse event was injected
  static Vector3 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mouseScrollDelta();

  // Keys.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();      // a key or a mouse button is held
  static bool anyKeyDown();  // a key or a mouse button went down this frame
  // Text typed this frame; Backspace adds '\b', Return adds '\n'.
  static const std::string& inputString();

  // "Horizontal" (LeftArrow/A, RightArrow/D) and "Vertical" (DownArrow/S, UpArrow/W).
  // GetAxis moves toward -1/0/1 at 3 per second (back to 0 at 3 per second) and snaps to 0 when
  // the direction reverses; GetAxisRaw is -1, 0 or 1. An unknown name logs one error (once per
  // name) and gives 0.
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName);
};

}  // namespace engine
