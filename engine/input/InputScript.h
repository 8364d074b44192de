#pragma once
// Scripted input: a JSON list of timed events, replayed through InputInjector.
//
//   [ {"t": 0.5, "type": "down", "id": 0, "x": 100, "y": 200},
//     {"t": 0.6, "type": "move", "id": 0, "x": 120, "y": 200},
//     {"t": 0.7, "type": "up", "id": 0},
//     {"t": 1,   "type": "key", "key": "Escape"}, {"t": 1.1, "type": "keyup", "key": "Escape"},
//     {"t": 2,   "type": "mouse", "button": 0, "x": 10, "y": 10}, {"t": 2.1, "type": "mouseup"},
//     {"t": 3,   "type": "pause"}, {"t": 3.5, "type": "resume"}, {"t": 4, "type": "quit"} ]
//
// t: seconds of real time since the player started (>= 0). x, y: pixels from the bottom-left.
// Finger events: down, move (x, y required), up (x, y optional), cancel; id >= 0 (default 0).
// Mouse events: mouse (press), mouseup (release), button 0..2 (default 0), x, y optional (a
// move first); mousemove needs x, y. Keys: key (press), keyup (release), key = a KeyCode name.
// pause/resume set the application's pause state, quit asks the engine to quit.
// Presses: {"t": 1, "type": "press", "path": "Canvas/Menu/Play"} taps the object at that path in
// the loaded scenes; {"t": 1, "type": "press", "method": "MenuStart.PlayPressed"} taps the active
// button (an object with an onClick event) whose authored click calls that method. The tap is a
// finger down at the object's centre on screen and up a frame later (id as for fingers). A press
// whose target is not on screen then (missing, inactive, or outside the screen) is skipped with a
// warning line.
// Events keep their file order among equal times.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct InputScriptEvent {
  enum class Type { Down, Move, Up, Cancel, Key, KeyUp, Mouse, MouseUp, MouseMove, Pause, Resume, Quit, Press };
  double t = 0;
  Type type = Type::Down;
  long long id = 0;
  int button = 0;
  KeyCode key = KeyCode::None;
  bool hasPosition = false;
  Vector2 position;
  std::string path;    // press: the target's path
  std::string method;  // press: the method its authored click calls ("Type.Method")
};

class GameObject;

class InputScript {
 public:
  // The largest script file Load reads; a larger one (or an endless source) is refused.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  // Reads a script file. On failure returns false, leaves `out` empty and sets `error` to a
  // message naming the file and, for a bad entry, its index and field.
  static bool Load(const std::string& path, InputScript& out, std::string& error);
  // The same for script text (`origin` names it in messages).
  static bool Parse(const std::string& text, const std::string& origin, InputScript& out, std::string& error);

  std::vector<InputScriptEvent> events;  // sorted by time
};

// Replays a script in the current engine context from a Phase::FrameStart hook: each frame, every
// event whose time has come is injected, in order. Destroying the player (or Stop) ends the
// replay; the hook then removes itself.
// Where on screen (pixels, y from the bottom) an object is drawn; none when it is not on screen.
// The UI module installs the resolver that knows canvases and cameras.
using ScreenPointResolver = std::function<std::optional<Vector2>(const GameObject&)>;
void SetInputScriptScreenPointResolver(ScreenPointResolver resolver);
// The active object a press names (its path, or the method its authored click calls); null when none.
GameObject* FindInputScriptPressTarget(const InputScriptEvent& press);

class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script);
  ~InputScriptPlayer();
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  void Start();  // times count from now
  void Stop();
  bool finished() const;  // every event was played
  size_t played() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
