/*
 * Drives the frame and owns the objects, scenes, services and routines behind it. Step advances
 * the clock, then runs hooks, pending Starts, component phases and routines in a fixed order, with
 * queued destruction last. Objects live in a slot table and are named by slot and serial, so
 * stored references resolve to null after release; code that calls hooks looks objects up again
 * afterwards. Activated components wait in a side list until MergeNewComponents, which keeps
 * activation from reshaping the update list while a phase walks it.
 */
#include "engine/base/Guarded.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
// Shared by all engines in the process, so an id from one does not match another's object in the
// same slot. Serials start at 1, which leaves 0 to mark a freed slot.
std::atomic<uint32_t> g_serial{0};

}  // namespace

// Slot numbers are process-wide, so one number indexes the service table of every engine.
size_t detail::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void* Engine::Remember(size_t slot, void* service) {
  if (tearingDown_) return service;  // services are going: look each one up again
  // The table grows on demand; entries skipped on the way stay null, meaning nothing is cached
  // there.
  if (serviceTable_.size() <= slot) serviceTable_.resize(slot + 1, nullptr);
  serviceTable_[slot] = service;
  return service;
}

// A function-local static lets other source files register during static initialization, whatever
// order they are initialized in.
static std::vector<void (*)(Engine&)>& Initializers() {
  static std::vector<void (*)(Engine&)> list;
  return list;
}

// The entry owns the coroutine frame through top, while state->resumePoint is the handle that last
// waited. ownerPtr is kept only for comparison, because it can outlive the component; owner is the
// reference that goes null.
struct Engine::RoutineEntry {
  uint64_t id = 0;
  Ref<Component> owner;
  const Component* ownerPtr = nullptr;
  Routine::Handle top;
  std::shared_ptr<RoutineState> state;
};

Object* ResolveObject(ObjectId id) {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->Resolve(id) : nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), mainQueueMutex_(std::make_unique<std::mutex>()) {
  // Engines nest: the destructor puts this one back, so they must be destroyed in the reverse
  // order of their creation.
  previous_ = g_current;
  g_current = this;
  Logger::SetMainThread();
  Random::InitState(options_.seed);
  time_.utcNow = options_.startUtcSeconds;
  if (!options_.headless) {
    // The system clock is read only here. Afterwards Step adds the time it is given, so a headless
    // run starts from the configured time and advances repeatably.
    time_.utcNow = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  slots_.reserve(1024);
  slots_.emplace_back();  // slot 0 is never used
  scenes_.push_back(std::make_unique<Scene>("Main"));
  activeScene_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
  dontDestroyScene_ = scenes_.back().get();
  // Runs last, so initializers find this engine current and both scenes in place.
  for (auto fn : Initializers()) fn(*this);
}

void Engine::AddContextInitializer(void (*fn)(Engine&)) { Initializers().push_back(fn); }

Engine::~Engine() {
  quitting_ = true;
  tearingDown_ = true;
  // Live objects first (their OnDestroy may use services), then templates, then services.
  for (auto& s : scenes_) {
    // Works on a copy, because destroying a root removes it from the scene's own list, and a hook
    // may take another root with it.
    auto roots = s->rootObjects();
    for (GameObject* g : roots)
      if (IsAlive(g)) DestroyNow(g);
  }
  for (auto& r : routines_)
    if (r->top) r->top.destroy();
  routines_.clear();
  for (auto& slot : slots_) {
    if (auto* c = dynamic_cast<Component*>(slot.object.get())) c->updateIndex_ = -1;
  }
  updateList_.clear();
  newComponents_.clear();
  // Templates and anything left: components before their objects.
  for (auto& slot : slots_)
    if (dynamic_cast<Component*>(slot.object.get())) slot.object.reset();
  for (auto& slot : slots_) slot.object.reset();
  slots_.clear();
  hooks_.clear();
  serviceTable_.clear();
  while (!serviceOrder_.empty()) {
    // Services go newest first. The local reference holds the service until both containers have
    // dropped it, so if this is the last reference, its destructor runs when neither lists it any
    // more.
    auto keep = serviceOrder_.back();
    serviceOrder_.pop_back();
    for (auto it = services_.begin(); it != services_.end(); ++it)
      if (it->second == keep) {
        services_.erase(it);
        break;
      }
    keep.reset();
  }
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fprintf(stderr, "engine: no engine context exists\n");
    std::abort();
  }
  return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

// ---- object table ----

void Engine::Register(Object* o) {
  // Takes ownership of the object. If slot 7 held serial 40 and is reused with serial 41, the old
  // id {7, 40} no longer matches in Resolve and gives null.
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  uint32_t serial = ++g_serial;
  slots_[slot].object.reset(o);
  slots_[slot].serial = serial;
  o->id_ = {slot, serial};
}

Object* Engine::Resolve(ObjectId id) const {
  if (id.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.slot];
  return s.serial == id.serial ? s.object.get() : nullptr;
}

void Engine::ReleaseObject(Object* o) {
  ObjectId id = o->id();
  if (auto* c = dynamic_cast<Component*>(o)) {
    // Entries are nulled, not erased, so the index of a phase that is running stays valid. The
    // dirty flag makes the next merge compact the list.
    if (c->updateIndex_ >= 0 && c->updateIndex_ < static_cast<int32_t>(updateList_.size()) &&
        updateList_[c->updateIndex_] == c)
      updateList_[c->updateIndex_] = nullptr;
    std::replace(newComponents_.begin(), newComponents_.end(), c, static_cast<Component*>(nullptr));
    updateListDirty_ = true;
  }
  if (id.slot < slots_.size() && slots_[id.slot].serial == id.serial) {
    // The serial is cleared and the object moved out before it is deleted, so references already
    // resolve to null inside its destructor, and the table may grow there without disturbing the
    // deletion.
    slots_[id.slot].serial = 0;
    auto owned = std::move(slots_[id.slot].object);
    freeSlots_.push_back(id.slot);
    owned.reset();
  }
}

// ---- lifecycle bookkeeping ----

void Engine::OnComponentActivated(Component& c) {
  // The flag stays set while a component is disabled, so enabling it again does not list it twice.
  // It can be queued for Start twice, which FlushStarts filters out.
  if (!c.inUpdateList_) {
    c.inUpdateList_ = true;
    newComponents_.push_back(&c);
  }
  if (!c.started_) pendingStart_.push_back(Ref<Component>(&c));
}

void Engine::MergeNewComponents() {
  if (newComponents_.empty() && !updateListDirty_) return;
  std::erase(updateList_, nullptr);
  std::erase(newComponents_, nullptr);
  // Creation order breaks ties, which makes the order fully defined. Only the new components are
  // sorted, then merged in: orders 0 and 10 joined by 5 become 0, 5, 10 with indices 0, 1, 2.
  auto less = [](const Component* a, const Component* b) {
    if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
    return a->creationIndex_ < b->creationIndex_;
  };
  std::sort(newComponents_.begin(), newComponents_.end(), less);
  size_t mid = updateList_.size();
  updateList_.insert(updateList_.end(), newComponents_.begin(), newComponents_.end());
  newComponents_.clear();
  std::inplace_merge(updateList_.begin(), updateList_.begin() + static_cast<std::ptrdiff_t>(mid), updateList_.end(), less);
  for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateIndex_ = static_cast<int32_t>(i);
  updateListDirty_ = false;
}

void Engine::FlushStarts() {
  // Start may create objects whose Starts join the list: loop until it is empty.
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      Component* x = a.get();
      Component* y = b.get();
      // Dead references sort to the end, which keeps the comparison consistent for the sort.
      if (!x || !y) return x != nullptr && y == nullptr;
      if (x->executionOrder_ != y->executionOrder_) return x->executionOrder_ < y->executionOrder_;
      return x->creationIndex_ < y->creationIndex_;
    });
    for (auto& r : batch) {
      Component* c = r.get();
      // A component that is inactive now is dropped from the queue; OnComponentActivated queues it
      // again later, because started_ is still false.
      if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
      // Set before the call, so a Start that throws is not run again.
      c->started_ = true;
      RunningOwnerScope scope(c);
      Guarded("Start", [&] { c->Start(); });
    }
  }
}

void Engine::RunPhase(void (Component::*hook)()) {
  const size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    // Checked for each entry at its turn, since an earlier hook in the same pass may have disabled
    // or released it. Testing started_ keeps Update from running before Start.
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    RunningOwnerScope scope(c);
    try {
      (c->*hook)();
    } catch (const std::exception& e) {
      LogException(std::string("Component: ") + e.what());
    } catch (...) {
      LogException("Component: unknown exception");
    }
  }
}

void Engine::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
  MergeNewComponents();
  const size_t n = updateList_.size();
  // The second bound matters when the callback causes a merge that shortens the list. Disabled
  // components are visited too, so callbacks test activity themselves.
  for (size_t i = 0; i < n && i < updateList_.size(); ++i)
    if (Component* c = updateList_[i]) fn(*c);
}

// ---- hooks and the main-thread queue ----

uint64_t Engine::AddHook(Phase phase, int order, std::function<void()> fn) {
  uint64_t id = nextHookId_++;
  HookEntry h{id, phase, order, std::move(fn)};
  // Inserting at the upper bound keeps hooks with equal phase and order in the order they were
  // added.
  auto it = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const HookEntry& a, const HookEntry& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    return a.order < b.order;
  });
  hooks_.insert(it, std::move(h));
  return id;
}

uint64_t Engine::AddDestroyWatcher(std::function<void(std::span<GameObject* const>)> fn) {
  uint64_t id = nextHookId_++;
  destroyWatchers_.push_back({id, std::move(fn)});
  return id;
}

void Engine::RemoveDestroyWatcher(uint64_t id) {
  for (auto& w : destroyWatchers_)
    if (w.id == id) w.fn = nullptr;
}

void Engine::RemoveHook(uint64_t id) {
  // Emptied here and erased at the end of RunHooks, so a hook can remove itself without shifting
  // the entries being walked.
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(Phase p) {
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != p || !hooks_[i].fn) continue;
    // The copy keeps the callable alive if it removes its own entry while running.
    auto fn = hooks_[i].fn;
    Guarded("engine hook", fn);
  }
  std::erase_if(hooks_, [](const HookEntry& h) { return !h.fn; });
}

void Engine::PostToMainThread(std::function<void()> fn) {
  std::lock_guard lock(*mainQueueMutex_);
  mainQueue_.push_back(std::move(fn));
}

void Engine::PumpMainThreadQueue() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(*mainQueueMutex_);
    // Work runs after the lock is released, so it may post more work without deadlock; that work
    // waits for the next pump.
    batch.swap(mainQueue_);
  }
  for (auto& f : batch) Guarded("main-thread work", f);
}

// ---- application events ----

void Engine::SetApplicationPaused(bool paused) {
  paused_ = paused;
  ForEachLiveComponent([&](Component& c) {
    RunningOwnerScope scope(&c);
    if (c.isActiveAndEnabled()) Guarded("OnApplicationPause", [&] { c.OnApplicationPause(paused); });
  });
}

void Engine::SetApplicationFocus(bool focused) {
  ForEachLiveComponent([&](Component& c) {
    RunningOwnerScope scope(&c);
    if (c.isActiveAndEnabled()) Guarded("OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
  });
}

void Engine::Quit() {
  if (quitRequested_) return;
  quitting_ = true;
  ForEachLiveComponent([&](Component& c) {
    RunningOwnerScope scope(&c);
    if (c.isActiveAndEnabled()) Guarded("OnApplicationQuit", [&] { c.OnApplicationQuit(); });
  });
  quitRequested_ = true;
}

// ---- scenes ----

Scene& Engine::activeScene() { return *activeScene_; }
void Engine::SetActiveScene(Scene& s) { activeScene_ = &s; }
Scene& Engine::dontDestroyScene() { return *dontDestroyScene_; }

Scene& Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  return *scenes_.back();
}

void Engine::UnloadScene(Scene& s) {
  if (&s == dontDestroyScene_) return;
  auto roots = s.rootObjects();
  for (GameObject* g : roots)
    if (IsAlive(g)) DestroyNow(g);
  s.isLoaded = false;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() != &s) continue;
    // Cleared before the scene is deleted so that no stale pointer remains. The code below then
    // picks the first other ordinary scene, or makes a new "Main" if none is left.
    if (activeScene_ == &s) activeScene_ = nullptr;
    scenes_.erase(it);
    break;
  }
  if (!activeScene_) {
    for (auto& sc : scenes_)
      if (sc.get() != dontDestroyScene_) {
        activeScene_ = sc.get();
        break;
      }
    if (!activeScene_) {
      scenes_.insert(scenes_.begin(), std::make_unique<Scene>("Main"));
      activeScene_ = scenes_.front().get();
    }
  }
}

// ---- destruction ----

void Engine::ScheduleDestroy(Object* o, float delaySeconds) {
  if (!o || !IsAlive(o)) return;
  if (delaySeconds > 0) {
    // Uses scaled time and stores the id, so an object that dies earlier is simply skipped. A
    // delay of 0.5 set at time 2.0 falls due at 2.5.
    delayedDestroy_.push_back({o->id(), time_.time + delaySeconds});
    return;
  }
  // Repeated requests in one frame leave a single queue entry.
  if (o->destroyPending_) return;
  o->destroyPending_ = true;
  destroyQueue_.push_back(o->id());
}

void Engine::RunDeferredDestruction() {
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (time_.time + 1e-9 >= delayedDestroy_[i].at) {
      // Objects that fall due join the queue drained below, so they go in this same pass.
      if (Object* o = Resolve(delayedDestroy_[i].id)) ScheduleDestroy(o, 0);
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more: loop until the queue is empty.
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (ObjectId id : batch)
      if (Object* o = Resolve(id)) DestroyNow(o);
  }
}

void Engine::DestroyNow(Object* o) {
  if (!o || !IsAlive(o)) return;
  if (auto* g = dynamic_cast<GameObject*>(o)) {
    DestroyObjectTree(*g);
    return;
  }
  auto* c = dynamic_cast<Component*>(o);
  if (!c) {
    ReleaseObject(o);
    return;
  }
  if (dynamic_cast<Transform*>(c) && IsAlive(&c->gameObject())) {
    LogError("Destroying the Transform of an object is not permitted; destroy the GameObject instead.");
    return;
  }
  {
    RunningOwnerScope scope(c);
    if (c->enableReported_) {
      c->enableReported_ = false;
      Guarded("OnDisable", [&] { c->OnDisable(); });
    }
    StopRoutinesOf(*c);
    if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
  }
  // OnDisable or OnDestroy may already have led to this component's release; touching it after
  // that would use freed memory.
  if (!IsAlive(c)) return;
  std::erase(c->go_->components_, c);
  ReleaseObject(c);
}

// Works in whole-tree passes: every OnDisable, then every OnDestroy, then watchers, then release.
// An OnDestroy can therefore still reach parents and children. References are resolved again in
// each pass because hooks may destroy parts of the tree.
void Engine::DestroyObjectTree(GameObject& root) {
  // Gather the tree (pre-order) while it is intact.
  std::vector<Ref<GameObject>> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyPending_ = true;
    tree.push_back(Ref<GameObject>(g));
    auto& kids = g->transform().children();
    // Children are pushed in reverse so that they pop in order: for A and B, B is pushed first,
    // and A with its whole subtree is gathered before B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (auto& r : tree) {
    GameObject* g = r.get();
    if (!g) continue;
    bool wasActive = g->activeInHierarchy_;
    // Cleared before the hooks, so isActiveAndEnabled is already false inside OnDisable and new
    // routines on this object are refused.
    g->activeInHierarchy_ = false;
    auto comps = g->components_;
    for (Component* c : comps) {
      if (!IsAlive(c)) continue;
      if (wasActive && c->enableReported_) {
        c->enableReported_ = false;
        RunningOwnerScope scope(c);
        Guarded("OnDisable", [&] { c->OnDisable(); });
      }
      StopRoutinesOf(*c);
    }
  }
  for (auto& r : tree) {
    GameObject* g = r.get();
    if (!g) continue;
    auto comps = g->components_;
    for (Component* c : comps)
      if (IsAlive(c) && c->awoken_) {
        RunningOwnerScope scope(c);
        Guarded("OnDestroy", [&] { c->OnDestroy(); });
      }
  }
  // Watchers hear of the dying objects while every component of the tree is still alive.
  if (!tearingDown_ && !destroyWatchers_.empty()) {
    dyingScratch_.clear();
    for (auto& r : tree)
      if (GameObject* g = r.get()) dyingScratch_.push_back(g);
    if (!dyingScratch_.empty()) {
      std::vector<GameObject*> dying;
      dying.swap(dyingScratch_);  // a watcher may destroy more objects
      for (size_t i = 0; i < destroyWatchers_.size(); ++i) {
        if (!destroyWatchers_[i].fn) continue;
        auto fn = destroyWatchers_[i].fn;
        Guarded("destroy watcher", [&] { fn(std::span<GameObject* const>(dying)); });
      }
      // Hands the larger buffer back for the next destruction, which saves an allocation.
      if (dyingScratch_.capacity() < dying.capacity()) dyingScratch_.swap(dying);
      std::erase_if(destroyWatchers_, [](const DestroyWatcher& w) { return !w.fn; });
    }
  }
  if (GameObject* g = tree.front().get()) {
    // Only the root is detached from outside; the rest of the tree hangs below it.
    g->transform().Unlink();
    if (g->scene_) g->scene_->RemoveRoot(g);
    g->scene_ = nullptr;
  }
  // Reversed pre-order releases children before their parents, and each object's components before
  // the object itself.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* g = it->get();
    if (!g) continue;
    auto comps = g->components_;
    g->components_.clear();
    for (auto c = comps.rbegin(); c != comps.rend(); ++c)
      if (IsAlive(*c)) ReleaseObject(*c);
    g->transform_ = nullptr;
    ReleaseObject(g);
  }
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component& owner, Routine r) {
  if (!r.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || !IsAlive(&owner)) {
    LogWarning("Coroutine couldn't be started because the the game object '" + owner.gameObject().name +
               "' is inactive!");
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->owner = Ref<Component>(&owner);
  e->ownerPtr = &owner;
  e->top = r.release();
  e->state = std::make_shared<RoutineState>();
  e->top.promise().state = e->state;
  e->state->resumePoint = e->top;
  // Stays valid if the routine starts others and routines_ grows, because each entry has its own
  // heap allocation.
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  ResumeRoutine(*raw);
  return RoutineHandle{raw->id};
}

void Engine::ResumeRoutine(RoutineEntry& r) {
  RoutineState& st = *r.state;
  // Resuming a coroutine that is already running is undefined, so a nested attempt returns here.
  if (st.stopped || st.done || st.running) return;
  RunningOwnerScope scope(r.owner.id());
  st.running = true;
  // The old wait is cleared first, because the next await fills these fields in during resume.
  st.wait = WaitKind::None;
  st.predicate = nullptr;
  std::coroutine_handle<> h = st.resumePoint;
  h.resume();
  st.running = false;
  if (r.top.done()) {
    st.done = true;
    // The promise holds what the routine threw. It is logged here, and the routine counts as done.
    if (auto ex = r.top.promise().exception) {
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& e) {
        LogException(std::string("Coroutine: ") + e.what());
      } catch (...) {
        LogException("Coroutine: unknown exception");
      }
    }
  }
}

void Engine::StopRoutinesOf(const Component& c) {
  // Only marks the routines, so one may stop itself while running; ResumeRoutines frees them
  // later. The second test rejects a new component that happens to occupy a dead owner's address.
  for (auto& r : routines_)
    if (r->ownerPtr == &c && r->owner.get() == &c) r->state->stopped = true;
}

bool Engine::IsRoutineRunning(RoutineHandle h) const {
  if (!h) return false;
  for (const auto& r : routines_)
    if (r->id == h.id) return !r->state->done && !r->state->stopped && r->owner.get() != nullptr;
  return false;
}

void Engine::StopRoutine(RoutineHandle h) {
  for (auto& r : routines_)
    if (r->id == h.id) r->state->stopped = true;
}

void Engine::ResumeRoutines(WaitKind which) {
  inRoutinePass_ = true;
  // Routines started during this pass lie beyond the fixed count and are not visited until a later
  // pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = *routines_[i];
    RoutineState& st = *r.state;
    if (st.stopped || st.done || st.running) continue;
    Component* owner = r.owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      st.stopped = true;
      continue;
    }
    bool ready = false;
    switch (st.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        // A routine that suspends in frame 10 resumes in frame 11 at the earliest, even if it
        // started in Update, before this frame's pass.
        ready = which == WaitKind::NextFrame && st.waitFrame < time_.frameCount;
        break;
      case WaitKind::GameTime:
        ready = which == WaitKind::NextFrame && st.waitFrame < time_.frameCount && time_.time + 1e-6 >= st.waitUntil;
        break;
      case WaitKind::RealTime:
        ready = which == WaitKind::NextFrame && st.waitFrame < time_.frameCount && time_.realtime + 1e-6 >= st.waitUntil;
        break;
      case WaitKind::Until:
        if (which == WaitKind::NextFrame && st.waitFrame < time_.frameCount) {
          bool ok = false;
          // A predicate that throws counts as not ready and is asked again next frame.
          Guarded("WaitUntil", [&] { ok = st.predicate && st.predicate(); });
          ready = ok;
        }
        break;
      case WaitKind::EndOfFrame:
        ready = which == WaitKind::EndOfFrame;
        break;
      case WaitKind::FixedUpdate:
        ready = which == WaitKind::FixedUpdate;
        break;
    }
    if (ready) ResumeRoutine(r);
  }
  inRoutinePass_ = false;
  // Free the frames of finished and stopped routines (all suspended now).
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
    // Destroying a coroutine that is not suspended is undefined, so a running one is kept for a
    // later pass.
    if (r->state->running || (!r->state->done && !r->state->stopped)) return false;
    if (r->top) r->top.destroy();
    r->top = {};
    return true;
  });
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState& st = *h.promise().state;
  Engine::TimeState& t = Engine::Current().timeState();
  st.resumePoint = h;
  st.wait = kind;
  st.waitFrame = t.frameCount;
  st.predicate = predicate;
  // Stored as an absolute time: waiting 1.5 seconds from time 4.0 ends at 5.5. The real-time kind
  // ignores the time scale and the clamp on long frames.
  if (kind == WaitKind::GameTime) st.waitUntil = t.time + seconds;
  if (kind == WaitKind::RealTime) st.waitUntil = t.realtime + seconds;
}

// ---- the frame ----

void Engine::Step(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  Engine* prev = g_current;
  g_current = this;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(realSeconds);
  t.realtime += realSeconds;
  t.unscaledTime += realSeconds;
  t.utcNow += realSeconds;
  // Only scaled time is clamped. With a maximum of 0.1 and a scale of 0.5, a 2-second stall gives
  // deltaTime 0.05, while unscaledTime and realtime advance by 2.
  double clamped = std::min<double>(realSeconds, t.maximumDeltaTime);
  t.deltaTime = static_cast<float>(clamped * t.timeScale);
  t.time += t.deltaTime;
  // Moves a fifth of the way to the new value: from 0.020 with a delta of 0.030 it becomes 0.022.
  t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

  RunHooks(Phase::FrameStart);
  PumpMainThreadQueue();
  Logger::PumpThreaded();
  MergeNewComponents();
  FlushStarts();

  // Physics steps on scaled time.
  t.accumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  // The small addend keeps a quotient such as 4.9999999 from rounding down to 4. At least one step
  // is allowed.
  const int maxSteps = std::max(1, static_cast<int>(std::floor(t.maximumDeltaTime / step + 1e-6)));
  int steps = 0;
  // Leftover time carries over: 0.05 with a step of 0.02 runs two steps and keeps 0.01.
  while (step > 0 && t.accumulator + 1e-7 >= step && steps < maxSteps) {
    t.inFixedStep = true;
    t.fixedTime += step;
    MergeNewComponents();
    FlushStarts();
    RunPhase(&Component::FixedUpdate);
    RunHooks(Phase::FixedStep);
    ResumeRoutines(WaitKind::FixedUpdate);
    t.accumulator -= step;
    ++steps;
  }
  // After hitting the cap, at most one step of backlog is kept, so a slow frame does not burden
  // the following ones.
  if (steps == maxSteps && t.accumulator > step) t.accumulator = step;
  // The tolerance in the loop can leave a tiny negative remainder.
  if (t.accumulator < 0) t.accumulator = 0;
  t.inFixedStep = false;

  RunHooks(Phase::Input);
  // Physics and input may have activated components; merging again lets them Start and Update in
  // this frame.
  MergeNewComponents();
  FlushStarts();
  RunPhase(&Component::Update);
  ResumeRoutines(WaitKind::NextFrame);
  RunHooks(Phase::Animation);
  RunPhase(&Component::LateUpdate);
  RunHooks(Phase::LateFrame);
  RunHooks(Phase::Render);
  ResumeRoutines(WaitKind::EndOfFrame);
  RunHooks(Phase::FrameEnd);
  // Runs after rendering, so objects queued for destruction this frame stay usable through its
  // earlier phases.
  RunDeferredDestruction();
  g_current = prev;
}

bool Engine::RunUntil(const std::function<bool()>& done, double maxSeconds, double frameSeconds) {
  double elapsed = 0;
  while (!done()) {
    // The condition is tested once more after the last step: a limit of 1 second with 0.25-second
    // frames allows 4 steps and 5 tests.
    if (elapsed >= maxSeconds - 1e-9) return false;
    Step(frameSeconds);
    elapsed += frameSeconds;
  }
  return true;
}

void Engine::RunFor(double seconds, double frameSeconds) {
  // Rounds to the nearest count, so a quotient of 59.9999 still runs 60 frames.
  int frames = static_cast<int>(std::llround(seconds / frameSeconds));
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

}  // namespace engine
