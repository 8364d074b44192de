/*
 * Reads a JSON list of timed events into InputScript and replays it through InputInjector and the
 * current Engine. Parsing is strict: the first bad entry raises EntryError, which Parse turns into
 * the error text, leaving the script empty. InputScriptPlayer::Start adds a FrameStart hook that
 * plays the events whose time has come and keeps its place in a State shared with the player. A
 * press is resolved to a screen point only when it plays, through the installed resolver, and its
 * finger is lifted on the next frame's hook call.
 */
#include "engine/input/InputScript.h"
#include "engine/core/ExecutionOrder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/BoundedRead.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"

namespace engine {

namespace {

using json = nlohmann::json;
using Type = InputScriptEvent::Type;

struct Kind {
  const char* name;
  Type type;
};
// Names are compared exactly, so "Down" is an unknown type.
constexpr Kind kKinds[] = {
    {"down", Type::Down},   {"move", Type::Move},       {"up", Type::Up},
    {"cancel", Type::Cancel}, {"key", Type::Key},       {"keyup", Type::KeyUp},
    {"mouse", Type::Mouse}, {"mouseup", Type::MouseUp}, {"mousemove", Type::MouseMove},
    {"pause", Type::Pause}, {"resume", Type::Resume},   {"quit", Type::Quit},
    {"press", Type::Press},
};

// The fields each kind may carry besides "t" and "type".
bool Allowed(Type t, const std::string& field) {
  switch (t) {
    case Type::Down:
    case Type::Move:
    case Type::Up:
    case Type::Cancel: return field == "id" || field == "x" || field == "y";
    case Type::Key:
    case Type::KeyUp: return field == "key";
    case Type::Mouse:
    case Type::MouseUp: return field == "button" || field == "x" || field == "y";
    case Type::MouseMove: return field == "x" || field == "y";
    case Type::Pause:
    case Type::Resume:
    case Type::Quit: return false;
    // A press accepts "id" because its tap is a finger like any other, and a script may need to
    // keep it apart from fingers already down.
    case Type::Press: return field == "path" || field == "method" || field == "id";
  }
  return false;
}

// Being a local static, the resolver exists from the first call on, whichever module calls first.
// It starts empty, and Press treats that as a target that is not on screen.
ScreenPointResolver& Resolver() {
  static ScreenPointResolver r;
  return r;
}

// The authored click listeners of a component: its "onClick" field when that is a plain event.
const Event<>* ClickEvent(Component& c) {
  const TypeInfo* t = c.type();
  if (!t) return nullptr;
  const FieldInfo* f = t->FindField("onClick");
  // The cast below is unchecked, so the field's type must be exactly Event<>. An "onClick" whose
  // event takes arguments is passed over.
  if (!f || f->cppType != std::type_index(typeid(Event<>)) || !f->address) return nullptr;
  return static_cast<const Event<>*>(f->address(&c));
}

// Thrown inside the parser only: becomes the error text.
struct EntryError {
  std::string message;
};

// The index counts from 0 in file order: a third entry lacking its x reads: entry 2, field "x":
// missing.
[[noreturn]] void Fail(size_t index, const std::string& field, const std::string& what) {
  std::string m = "entry " + std::to_string(index);
  if (!field.empty()) m += ", field \"" + Excerpt(field) + "\"";
  throw EntryError{m + ": " + what};
}

// The field must be present. For a missing one at() throws the JSON library's own exception, which
// Parse does not catch.
double Number(const json& entry, size_t index, const char* field) {
  const json& v = entry.at(field);
  if (!v.is_number()) Fail(index, field, "expected a number, found " + std::string(v.type_name()));
  double d = v.get<double>();
  if (!std::isfinite(d)) Fail(index, field, "expected a finite number");
  return d;
}

InputScriptEvent ParseEntry(const json& entry, size_t index) {
  if (!entry.is_object()) Fail(index, "", "expected an object, found " + std::string(entry.type_name()));
  InputScriptEvent ev;

  // The entry is const, and operator[] on a const JSON object requires the key to exist, so
  // contains comes first here and for the optional fields below.
  if (!entry.contains("type")) Fail(index, "type", "missing");
  const json& tv = entry["type"];
  if (!tv.is_string()) Fail(index, "type", "expected a text");
  const std::string typeName = tv.get<std::string>();
  const Kind* kind = nullptr;
  for (const auto& k : kKinds)
    if (typeName == k.name) kind = &k;
  if (!kind) Fail(index, "type", "unknown event type \"" + Excerpt(typeName) + "\"");
  ev.type = kind->type;

  if (!entry.contains("t")) Fail(index, "t", "missing");
  ev.t = Number(entry, index, "t");
  if (ev.t < 0) Fail(index, "t", "must not be negative");

  // Unknown fields are refused rather than ignored; otherwise a misspelt "button" would quietly
  // press the default button 0.
  for (const auto& [field, value] : entry.items()) {
    (void)value;
    if (field != "t" && field != "type" && !Allowed(ev.type, field))
      Fail(index, field, "not a field of a \"" + typeName + "\" event");
  }

  const bool hasX = entry.contains("x"), hasY = entry.contains("y");
  // The message names the absent half: an entry with only x is told that y is missing. After this
  // check hasX stands for both.
  if (hasX != hasY) Fail(index, hasX ? "y" : "x", "missing (x and y go together)");
  if (hasX) {
    ev.hasPosition = true;
    ev.position = Vector2(static_cast<float>(Number(entry, index, "x")), static_cast<float>(Number(entry, index, "y")));
  }
  const bool needsPosition = ev.type == Type::Down || ev.type == Type::Move || ev.type == Type::MouseMove;
  if (needsPosition && !hasX) Fail(index, "x", "missing");

  if (entry.contains("id")) {
    const json& v = entry["id"];
    // A value written 1.0 is a float in JSON and is refused. An unsigned number too large for long
    // long turns negative in the conversion, so it is refused too.
    if (!v.is_number_integer() || v.get<long long>() < 0) Fail(index, "id", "expected a whole number >= 0");
    ev.id = v.get<long long>();
  }
  if (entry.contains("button")) {
    const json& v = entry["button"];
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 2)
      Fail(index, "button", "expected 0, 1 or 2");
    ev.button = v.get<int>();
  }
  if (ev.type == Type::Press) {
    const bool hasPath = entry.contains("path"), hasMethod = entry.contains("method");
    // Equal flags mean both were given or neither, and each case is an error.
    if (hasPath == hasMethod) Fail(index, "path", "a press names either \"path\" or \"method\"");
    const char* field = hasPath ? "path" : "method";
    const json& v = entry[field];
    if (!v.is_string() || v.get<std::string>().empty()) Fail(index, field, "expected a non-empty text");
    (hasPath ? ev.path : ev.method) = v.get<std::string>();
  }
  if (ev.type == Type::Key || ev.type == Type::KeyUp) {
    if (!entry.contains("key")) Fail(index, "key", "missing");
    const json& v = entry["key"];
    if (!v.is_string()) Fail(index, "key", "expected a key name");
    auto k = KeyCodeFromName(v.get<std::string>());
    if (!k || *k == KeyCode::None) Fail(index, "key", "unknown key \"" + Excerpt(v.get<std::string>()) + "\"");
    ev.key = *k;
  }
  return ev;
}

// Taps the press's target: a finger down now, up at the next frame. False when it was skipped.
bool Press(const InputScriptEvent& e) {
  const std::string what = e.path.empty() ? "the button calling " + e.method : "\"" + e.path + "\"";
  GameObject* target = FindInputScriptPressTarget(e);
  // One empty optional covers every reason to skip: no target, no resolver, no point from the
  // resolver, or a point outside the screen.
  std::optional<Vector2> at;
  if (target && Resolver()) at = Resolver()(*target);
  // The edges count as inside: on an 800 by 600 screen (800, 600) is tapped and (801, 600) is
  // skipped.
  if (at && (at->x < 0 || at->y < 0 || at->x > Screen::width() || at->y > Screen::height())) at.reset();
  if (!at) {
    LogWarning("InputScript: press at t=" + std::to_string(e.t) + " skipped: " + what + " is not on screen");
    return false;
  }
  InputInjector::FingerDown(e.id, *at);
  return true;
}

// Carries out every kind except Press. Finger, mouse and key events are queued through the
// injector, while pause, resume and quit act on the engine at once.
void Play(const InputScriptEvent& e) {
  switch (e.type) {
    case Type::Press: break;  // the player handles it (it owes a release)
    case Type::Down: InputInjector::FingerDown(e.id, e.position); break;
    case Type::Move: InputInjector::FingerMove(e.id, e.position); break;
    case Type::Up:
      InputInjector::FingerUp(e.id, e.hasPosition ? std::optional<Vector2>(e.position) : std::nullopt);
      break;
    case Type::Cancel: InputInjector::FingerCancel(e.id); break;
    case Type::Key: InputInjector::KeyDown(e.key); break;
    case Type::KeyUp: InputInjector::KeyUp(e.key); break;
    case Type::Mouse:
    case Type::MouseUp:
      // The move is queued ahead of the button, so the press or release happens at the new
      // position.
      if (e.hasPosition) InputInjector::MouseMove(e.position);
      if (e.type == Type::Mouse)
        InputInjector::MouseDown(e.button);
      else
        InputInjector::MouseUp(e.button);
      break;
    case Type::MouseMove: InputInjector::MouseMove(e.position); break;
    case Type::Pause: Engine::Current().SetApplicationPaused(true); break;
    case Type::Resume: Engine::Current().SetApplicationPaused(false); break;
    case Type::Quit: Engine::Current().Quit(); break;
  }
}

}  // namespace

void SetInputScriptScreenPointResolver(ScreenPointResolver resolver) { Resolver() = std::move(resolver); }

// A path takes precedence over a method. A path that leads to an inactive object gives null, with
// no search for another match.
GameObject* FindInputScriptPressTarget(const InputScriptEvent& press) {
  if (!press.path.empty()) {
    GameObject* g = GameObject::Find(press.path);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* root : AllRootObjects()) {
    root->VisitTree(false, [&](const GameObject& g) {
      for (Component* c : g.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const Event<>* ev = ClickEvent(*c))
          for (const auto& call : ev->persistentCalls)
            if (call.method == press.method) found = const_cast<GameObject*>(&g);
      }
      // Returns false once a match is found, to end the walk. The remaining components of that
      // object are still looked at, but they could only set the same object again.
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

bool InputScript::Parse(const std::string& text, const std::string& origin, InputScript& out, std::string& error) {
  // Cleared before anything can fail. Entries are gathered in a local list and moved to out at the
  // very end, so a failure halfway leaves no partial script.
  out.events.clear();
  // The flags turn exceptions off, so bad text comes back as a discarded value, and allow comments
  // in the script.
  json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) {
    error = "input script " + Excerpt(origin, 256) + ": not valid JSON";
    return false;
  }
  if (!doc.is_array()) {
    error = "input script " + Excerpt(origin, 256) + ": expected a list of events, found " + std::string(doc.type_name());
    return false;
  }
  std::vector<InputScriptEvent> events;
  events.reserve(doc.size());
  try {
    for (size_t i = 0; i < doc.size(); ++i) events.push_back(ParseEntry(doc[i], i));
  } catch (const EntryError& e) {
    error = "input script " + Excerpt(origin, 256) + ": " + e.message;
    return false;
  }
  // Sorting waits until all entries are parsed, so error indices match the file. Stability matters
  // for equal times: a down and an up both at t=1 must keep their order.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.t < b.t; });
  out.events = std::move(events);
  return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  out.events.clear();
  std::string text, why;
  if (!ReadFileBounded(path, kMaxFileBytes, text, why)) {
    error = "input script " + Excerpt(path, 256) + ": " + why;
    return false;
  }
  return Parse(text, path, out, error);
}

// ---- player ----

struct InputScriptPlayer::State {
  // Shared so that the hook can find out whether the player still exists. The player holds the
  // owning pointer and the hook a weak one.
  InputScript script;
  // Index of the next event to play, and so also the number already played.
  size_t next = 0;
  double start = 0;
  std::vector<long long> releases;  // fingers of presses, lifted at the next frame
  bool started = false;
  bool stopped = false;
};

InputScriptPlayer::InputScriptPlayer(InputScript script) : state_(std::make_shared<State>()) {
  state_->script = std::move(script);
}

InputScriptPlayer::~InputScriptPlayer() { Stop(); }

void InputScriptPlayer::Start() {
  // A player starts once: a second call neither restarts the clock nor adds another hook, even
  // after the script has ended.
  if (state_->started) return;
  state_->started = true;
  state_->start = Time::realtimeSinceStartup();
  std::weak_ptr<State> weak = state_;
  // The hook must know its own id to remove itself, but AddHook returns the id only after the
  // lambda is built. The shared box is captured first and filled afterwards.
  auto hook = std::make_shared<uint64_t>(0);
  *hook = Engine::Current().AddHook(Phase::FrameStart, order::kInputScript, [weak, hook] {
    auto s = weak.lock();
    // Lifts come before the end check, so a press that was the last event is still released:
    // played in frame 10, it is lifted in frame 11, and then the hook goes. They also precede new
    // events, so an id can be pressed again in the same frame.
    if (s && !s->releases.empty()) {
      for (long long id : s->releases) InputInjector::FingerUp(id, std::nullopt);
      s->releases.clear();
    }
    if (!s || s->stopped || s->next >= s->script.events.size()) {
      // Done or abandoned: take the hook away (this call finishes on its own copy).
      Engine::Current().RemoveHook(*hook);
      return;
    }
    const double elapsed = Time::realtimeSinceStartup() - s->start;
    auto& evs = s->script.events;
    // The small margin lets an event at 0.5 play when rounding makes elapsed a hair less. A long
    // frame catches up: with frames at 0 and 1 second, events at 0.5, 0.6 and 0.7 all play in the
    // second one, in order.
    while (s->next < evs.size() && evs[s->next].t <= elapsed + 1e-9) {
      const InputScriptEvent& e = evs[s->next];
      if (e.type == Type::Press) {
        if (Press(e)) s->releases.push_back(e.id);
      } else {
        Play(e);
      }
      // A skipped press advances too, so it counts as played and is not tried again.
      ++s->next;
    }
  });
}

// Only sets a flag; the hook sees it at its next call and removes itself. The flag is never
// cleared, so a stopped player cannot resume.
void InputScriptPlayer::Stop() { state_->stopped = true; }

// True at once for an empty script, and true while the last press still waits for its lift. After
// an early Stop it stays false.
bool InputScriptPlayer::finished() const { return state_->next >= state_->script.events.size(); }
size_t InputScriptPlayer::played() const { return state_->next; }

}  // namespace engine
