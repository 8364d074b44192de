#pragma once
// The main-thread dispatcher of the shared app layer.
//
// Actions handed over from any thread run on the main thread: at once when the caller already is
// on it, otherwise from a locked queue that the pump component drains each frame, 15 actions at
// most. Until the pump's first frame every call is queued, those made on the main thread too.
// The pump lives on its own object "ThreadUtil" that survives scene changes; it also runs the
// delayed calls and routines started here and records whether the application is paused.
// Each engine context starts with an empty queue and no pump.
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Shared::Utils {

class ThreadUtil {
 public:
  static constexpr int MAX_ACTIONS_PER_UPDATE = 16;  // the pump runs one fewer a frame
  static constexpr int ACTIONS_ERROR_THRESHOLD = 128;

  // True while the application is paused (written by the pump component).
  static bool isApplicationPaused();
  // The main thread; the default id until the pump's first frame.
  static std::thread::id mainThread();
  static bool runningOnMainThread();

  // Creates the pump object. Throws "Already initialized!" while a pump lives.
  static void Initialize();

  // Throws "cannot run null!" for an empty action. On the main thread (after the pump started)
  // the action runs inside the call, its exception logged through Log::Exception; on any other
  // thread it is queued.
  static void RunOnMainThread(std::function<void()> action);
  // The same, bound to `owner` (its handle taken now): dropped when the owner is gone by then.
  static void RunOnMainThread(const engine::Object* owner, std::function<void()> action);

  // Runs `action` after `seconds` of game time (a time scale of 0 holds it), from a routine of the
  // pump; `callback`, when set, receives the routine's handle. Asked from a component's code on
  // the main thread, the action is bound to that component: dropped when it is gone by then.
  static void CallLater(float seconds, std::function<void()> action,
                        std::function<void(engine::RoutineHandle)> callback = nullptr);
  static void CallLater(const engine::Object* owner, float seconds, std::function<void()> action);
  static engine::Routine CallLaterCo(float seconds, std::function<void()> action);

  // Starts a routine on the pump. Throws "Not initialized!" when there is no pump.
  static engine::RoutineHandle StartCoroutine(engine::Routine routine);

  // Runs `action` on a new background thread of that name; its exception goes to Log::Exception.
  static void Run(const std::string& threadName, std::function<void()> action);

  // Actions waiting in the queue now.
  static size_t queuedActions();
};

// The pump: drains the queue each frame, before every other component's Update.
class ThreadUtilComponent : public engine::Component {
 public:
  bool errorLogged = false;

  ThreadUtilComponent() = default;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  static void Reflect(engine::Reflector<ThreadUtilComponent>& r);
};

}  // namespace Quorvane::Shared::Utils
