#pragma once
// The engine context: every piece of engine state (object table, clocks, routines, scenes,
// module services, the random generator's seed) lives in one Engine. Tests create one afresh;
// the application creates one in main(). Exactly one context is current at a time.
//
// Frame order (Step):
//   1. platform events, queued work from other threads, HTTP and log pumps   (Phase::FrameStart)
//   2. pending Start calls
//   3. physics steps, each: FixedUpdate in execution order, Phase::FixedStep hooks (physics
//      worlds push moved transforms, step, report contacts), WaitForFixedUpdate routines
//   4. input read and latched                                                 (Phase::Input)
//   5. pending Start calls, then Update in execution order
//   6. routines waiting for a frame, for time or for a condition
//   7. animation                                                              (Phase::Animation)
//   8. LateUpdate in execution order, then Phase::LateFrame hooks
//   9. rendering                                                              (Phase::Render)
//  10. end-of-frame routines, deferred destruction, delayed destruction timers
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Scene;

namespace detail {
// A small number per service type, for the engine's direct lookup table.
size_t NextServiceSlot();
template <class S>
size_t ServiceSlot() {
  static const size_t slot = NextServiceSlot();
  return slot;
}
}  // namespace detail

enum class Phase { FrameStart, FixedStep, Input, Animation, LateFrame, Render, FrameEnd };

struct EngineOptions {
  bool headless = true;             // virtual clocks, no window, no audio device
  uint32_t seed = 0x5EED;           // the process-wide random generator
  double startUtcSeconds = 1767225600.0;  // virtual calendar start (2026-01-01T00:00:00Z)
  std::string dataDir;              // private files and preferences ("" = the user's data dir)
  std::string assetsDir;            // built asset folder ("" = LUDO_ASSETS or next to the binary)
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Modules that must start with every context (input polling, ...) register a function here
  // from a static initialiser; each new context calls them in registration order.
  static void AddContextInitializer(void (*fn)(Engine&));

  static Engine& Current();          // aborts when there is none
  static Engine* CurrentOrNull();
  const EngineOptions& options() const { return options_; }

  // Runs one frame that took `realSeconds` of real time.
  void Step(double realSeconds);
  // Runs frames of `frameSeconds` until `done()` is true or `maxSeconds` of real time passed;
  // returns whether done() became true.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds, double frameSeconds = 1.0 / 60);
  void RunFor(double seconds, double frameSeconds = 1.0 / 60);

  // Module services: one instance of S per context, created on first use, destroyed with the
  // context (in reverse order of creation).
  // Looked up through a table indexed by a number per type (the queries of every frame ask for
  // their module's service many times), with the map as the source of truth.
  template <class S>
  S& Service() {
    const size_t slot = detail::ServiceSlot<S>();
    if (slot < serviceTable_.size() && serviceTable_[slot]) return *static_cast<S*>(serviceTable_[slot]);
    auto it = services_.find(typeid(S));
    if (it != services_.end()) return *static_cast<S*>(Remember(slot, it->second.get()));
    auto holder = std::shared_ptr<void>(new S(), [](void* p) { delete static_cast<S*>(p); });
    S* raw = static_cast<S*>(holder.get());
    services_.emplace(typeid(S), holder);
    serviceOrder_.push_back(holder);
    return *static_cast<S*>(Remember(slot, raw));
  }
  template <class S>
  S* FindService() {
    const size_t slot = detail::ServiceSlot<S>();
    if (slot < serviceTable_.size() && serviceTable_[slot]) return static_cast<S*>(serviceTable_[slot]);
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(Remember(slot, it->second.get()));
  }

  // Frame hooks for engine modules; lower order first. Returns an id for RemoveHook.
  uint64_t AddHook(Phase phase, int order, std::function<void()> fn);
  void RemoveHook(uint64_t id);
  // Called once per destroyed object tree with its objects (root first), after every OnDestroy
  // of the tree and before any of its components is freed. Not called when the context itself
  // is torn down. Returns an id for RemoveDestroyWatcher.
  uint64_t AddDestroyWatcher(std::function<void(std::span<GameObject* const>)> fn);
  void RemoveDestroyWatcher(uint64_t id);

  // Work from other threads: queued under a lock, run at the start of the next frame on the
  // main thread. In headless runs this is the deterministic runner: work runs in the order it
  // was posted.
  void PostToMainThread(std::function<void()> fn);

  // Application events (also injected by the headless harness and input scripts).
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);
  void Quit();  // OnApplicationQuit to every live component; quitRequested() becomes true
  bool quitRequested() const { return quitRequested_; }
  bool applicationPaused() const { return paused_; }
  bool isQuitting() const { return quitting_; }

  // Scenes.
  Scene& activeScene();
  void SetActiveScene(Scene& s);
  Scene& dontDestroyScene();
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene& CreateScene(std::string name);
  void UnloadScene(Scene& s);  // destroys its objects at once

  // Every live component that ran Awake (for module passes such as rendering and overlay).
  void ForEachLiveComponent(const std::function<void(Component&)>& fn);

  // ---- internals used by GameObject, Component and the routines ----
  struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.0f / 3;
    double accumulator = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    double utcNow = 0;
  };
  TimeState& timeState() { return time_; }

  void Register(Object* o);         // gives the object its slot and serial
  Object* Resolve(ObjectId id) const;
  void ScheduleDestroy(Object* o, float delaySeconds);
  void DestroyNow(Object* o);
  void OnComponentActivated(Component& c);  // after Awake/OnEnable: queue Start and Update
  void StopRoutinesOf(const Component& c);
  RoutineHandle StartRoutine(Component& owner, Routine r);
  void StopRoutine(RoutineHandle h);
  // Whether the routine was started and has neither ended nor been stopped.
  bool IsRoutineRunning(RoutineHandle h) const;
  uint64_t NextCreationIndex() { return ++creationCounter_; }
  bool inTemplateBuild = false;     // objects created now are templates

 private:
  struct RoutineEntry;
  struct Slot {
    std::unique_ptr<Object> object;
    uint32_t serial = 0;
  };
  struct HookEntry {
    uint64_t id;
    Phase phase;
    int order;
    std::function<void()> fn;
  };

  void RunHooks(Phase p);
  void FlushStarts();
  void MergeNewComponents();
  void RunPhase(void (Component::*hook)());
  void ResumeRoutines(WaitKind which);
  void ResumeRoutine(RoutineEntry& r);
  void RunDeferredDestruction();
  void DestroyObjectTree(GameObject& g);
  void ReleaseObject(Object* o);
  void PumpMainThreadQueue();
  void* Remember(size_t slot, void* service);

  EngineOptions options_;
  TimeState time_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Component*> updateList_;    // sorted by (execution order, creation)
  std::vector<Component*> newComponents_; // joined to updateList_ before the next pass
  std::vector<Ref<Component>> pendingStart_;
  std::vector<ObjectId> destroyQueue_;
  struct DelayedDestroy {
    ObjectId id;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<HookEntry> hooks_;
  uint64_t nextHookId_ = 1;
  struct DestroyWatcher {
    uint64_t id;
    std::function<void(std::span<GameObject* const>)> fn;
  };
  std::vector<DestroyWatcher> destroyWatchers_;
  std::vector<GameObject*> dyingScratch_;
  bool tearingDown_ = false;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  std::vector<void*> serviceTable_;  // by service slot; emptied before services are destroyed
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* dontDestroyScene_ = nullptr;
  std::vector<std::function<void()>> mainQueue_;
  std::unique_ptr<std::mutex> mainQueueMutex_;
  uint64_t creationCounter_ = 0;
  bool paused_ = false, quitting_ = false, quitRequested_ = false;
  bool updateListDirty_ = false;
  bool inRoutinePass_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
