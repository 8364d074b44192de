/*
 * Passes actions between threads through one process-wide state: a locked queue, the main thread's
 * id, the pause flag and a handle to the pump. RunOnMainThread either runs an action inside the
 * call or appends it; the pump's Update takes queued ones from the front. The id is recorded in
 * the pump's Start, so between Initialize and that moment calls made on the main thread are queued
 * as well. Delayed calls take the same route first and then wait in a coroutine owned by the pump.
 */
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/core/ExecutionOrder.h"

#include <pthread.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "PeltoFramework/Base/Log.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Shared::Utils {

namespace {

struct DispatchState {
  std::mutex lock;  // guards `actions`: held for an append, or for a length test and a take
  std::deque<std::function<void()>> actions;
  std::atomic<std::thread::id> mainThread{};
  std::atomic<bool> paused{false};
  engine::Ref<ThreadUtilComponent> pump;  // main thread only
};

// Built on first use, so the static initializer of g_reset and calls from other translation units
// don't depend on initialization order.
DispatchState& S() {
  static DispatchState s;
  return s;
}

// Each engine context starts with no pump and nothing queued.
void ResetForContext(engine::Engine&) {
  DispatchState& s = S();
  {
    std::lock_guard lock(s.lock);
    s.actions.clear();
  }
  // Back to "no thread": calls queue again until the next pump's Start records an id.
  s.mainThread = std::thread::id{};
  s.paused = false;
  s.pump.reset();
}
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);

// A pump already marked for destruction counts as none, so Initialize can replace it before it is
// really gone.
ThreadUtilComponent* LivePump() {
  if (!engine::Engine::CurrentOrNull()) return nullptr;
  ThreadUtilComponent* p = S().pump.get();
  return p && !p->destroyPending() ? p : nullptr;
}

}  // namespace

bool ThreadUtil::isApplicationPaused() { return S().paused; }
std::thread::id ThreadUtil::mainThread() { return S().mainThread; }
bool ThreadUtil::runningOnMainThread() {
  std::thread::id m = S().mainThread;
  return m != std::thread::id{} && m == std::this_thread::get_id();
}

void ThreadUtil::Initialize() {
  if (LivePump()) throw std::runtime_error("Already initialized!");
  engine::GameObject* go = engine::GameObject::Create("ThreadUtil");
  engine::DontDestroyOnLoad(*go);
  S().pump = &go->AddComponent<ThreadUtilComponent>();
}

void ThreadUtil::RunOnMainThread(std::function<void()> action) {
  if (!action) throw std::invalid_argument("cannot run null!");
  // An inline action overtakes those still queued: with A waiting from a worker, B asked for here
  // runs first.
  if (runningOnMainThread()) {
    try {
      action();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    return;
  }
  DispatchState& s = S();
  std::lock_guard lock(s.lock);
  s.actions.push_back(std::move(action));
}

void ThreadUtil::RunOnMainThread(const engine::Object* owner, std::function<void()> action) {
  if (!action) throw std::invalid_argument("cannot run null!");
  engine::ObjectId id = owner ? owner->id() : engine::ObjectId{};
  RunOnMainThread([id, action = std::move(action)] {
    if (engine::ResolveObject(id)) action();
  });
}

void ThreadUtil::CallLater(float seconds, std::function<void()> action,
                           std::function<void(engine::RoutineHandle)> callback) {
  // Asked from a component's code on the main thread: bound to that component, like every stored
  // callback, and run as its code.
  const engine::ObjectId owner = engine::Logger::OnMainThread() ? engine::RunningOwner() : engine::ObjectId{};
  // An empty action must stay unwrapped: the wrapper would be non-empty and slip past the null
  // test below.
  if (owner && action) {
    action = [owner, a = std::move(action)] {
      if (!engine::ResolveObject(owner)) return;
      engine::RunningOwnerScope scope(owner);
      a();
    };
  }
  // The delay starts when this lambda runs, so a request from a worker first waits its turn in the
  // queue.
  RunOnMainThread([seconds, action = std::move(action), callback = std::move(callback)] {
    // Thrown inside the dispatched lambda, so it is logged and doesn't reach the caller, unlike
    // the check in the owner overload.
    if (!action) throw std::invalid_argument("cannot run null!");
    engine::RoutineHandle h = StartCoroutine(CallLaterCo(seconds, action));
    if (callback) callback(h);
  });
}

void ThreadUtil::CallLater(const engine::Object* owner, float seconds, std::function<void()> action) {
  if (!action) throw std::invalid_argument("cannot run null!");
  engine::ObjectId id = owner ? owner->id() : engine::ObjectId{};
  // The other overload may add its own binding, so the action can depend on both `owner` and the
  // component that asked.
  CallLater(seconds, [id, action = std::move(action)] {
    if (engine::ResolveObject(id)) action();
  });
}

// `action` is taken by value because the coroutine frame must keep it alive across the wait.
engine::Routine ThreadUtil::CallLaterCo(float seconds, std::function<void()> action) {
  if (seconds > 0) co_await engine::WaitForSeconds{seconds};
  try {
    if (action) action();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

engine::RoutineHandle ThreadUtil::StartCoroutine(engine::Routine routine) {
  ThreadUtilComponent* pump = LivePump();
  if (!pump) throw std::runtime_error("Not initialized!");
  return pump->StartCoroutine(std::move(routine));
}

void ThreadUtil::Run(const std::string& threadName, std::function<void()> action) {
  std::thread t([name = threadName, action = std::move(action)] {
    // Linux allows 15 characters plus the terminator and rejects longer names, so
    // "SaveManagerWorker" becomes "SaveManagerWork".
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    // An exception leaving a thread's function would terminate the process.
    try {
      if (action) action();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  });
  t.detach();
}

size_t ThreadUtil::queuedActions() {
  DispatchState& s = S();
  std::lock_guard lock(s.lock);
  return s.actions.size();
}

// ---- the pump ----

void ThreadUtilComponent::Start() { S().mainThread = std::this_thread::get_id(); }

void ThreadUtilComponent::Update() {
  DispatchState& s = S();
  if (s.mainThread.load() == std::thread::id{}) return;
  bool thresholdPassed = false;
  // At most 15 actions a frame: 40 waiting are spread over three frames as 15, 15 and 10.
  for (int i = 0; i < ThreadUtil::MAX_ACTIONS_PER_UPDATE - 1; ++i) {
    std::function<void()> action;
    {
      // Released before the action runs; an action calling queuedActions() would otherwise lock
      // this non-recursive mutex twice.
      std::lock_guard lock(s.lock);
      if (s.actions.empty()) return;
      if (s.actions.size() > static_cast<size_t>(ThreadUtil::ACTIONS_ERROR_THRESHOLD)) thresholdPassed = true;
      action = std::move(s.actions.front());
      s.actions.pop_front();
    }
    try {
      action();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  // Reached only after a full batch; more than 128 waiting can't run out within 15 takes, so the
  // early return doesn't hide an overrun. Logged once per pump.
  if (thresholdPassed && !errorLogged) {
    errorLogged = true;
    Log::Error("ACTIONS_ERROR_THRESHOLD of " + std::to_string(ThreadUtil::ACTIONS_ERROR_THRESHOLD) + " exceeded!");
  }
}

void ThreadUtilComponent::OnApplicationPause(bool paused) { S().paused = paused; }

void ThreadUtilComponent::OnDestroy() {
  // A replacement pump may already be registered when the old one is destroyed; its handle must
  // stay.
  if (S().pump.get() == this) S().pump.reset();
}

void ThreadUtilComponent::Reflect(engine::Reflector<ThreadUtilComponent>& r) {
  ENGINE_FIELDS(r, errorLogged);
  r.ExecutionOrder(engine::order::kMainThreadPump);
}

ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Utils::ThreadUtilComponent, engine::Component)

}  // namespace Quorvane::Shared::Utils
