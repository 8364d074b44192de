/*
 * Queues scene loads and unloads as tasks and carries them out together from a frame-end hook.
 * LoadScene builds its objects inert at the call and leaves activation to the hook; LoadSceneAsync
 * leaves both to it. Process runs the due tasks by priority through BuildAsync, Activate and
 * UnloadNow, and fills in the AsyncOperation the caller holds. Awake, OnDestroy and event
 * listeners run in the middle of these steps and may change scenes, so a scene is held as an
 * address plus a serial and checked again with Same after such calls.
 */
#include "engine/scene/SceneManager.h"
#include "engine/core/ExecutionOrder.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ResourceState.h"
#include "engine/scene/TemplateLoader.h"

namespace engine {

namespace {

// Compares addresses without dereferencing s, so a pointer to a scene that is already gone may be
// passed; null gives false.
bool IsListed(const Scene* s) {
  if (!s) return false;
  for (auto& sc : Engine::Current().scenes())
    if (sc.get() == s) return true;
  return false;
}

std::string SceneEntry(const std::string& name, bool* found) {
  const std::string* e = CurrentResourceState().manifest.Find("Scenes/" + name, ".json");
  *found = e != nullptr;
  return e ? *e : std::string();
}

void MissingScene(const std::string& name) {
  LogError("SceneManager: no scene \"" + name + "\" (Scenes/" + name + ".json is not among the resources)");
}

// Clears the template flag through the whole tree, children included, since the objects were built
// inert.
void MakeLive(GameObject& g) {
  g.SetTemplateFlag(false);
  for (Transform* c : g.transform().children()) MakeLive(c->gameObject());
}

// Builds the scene's objects inert; throws DataError.
TemplateLoader::SceneObjects BuildSceneFile(const std::string& entry, const std::string& name) {
  std::string text, why;
  // A read failure becomes a DataError like a malformed file: LoadScene lets it through to its
  // caller, BuildAsync catches and logs it.
  if (!ReadResourceFile(entry, &text, &why)) throw DataError(entry + ": " + why);
  return TemplateLoader::BuildScene(entry, text, name);
}

}  // namespace

// The frame hook captures this, so the object must keep its address for as long as the hook can
// run.
struct SceneManagerState {
  enum class Kind { Activate, AsyncLoad, Unload };
  struct Task {
    Kind kind = Kind::Activate;
    uint64_t seq = 0;
    uint64_t frame = 0;  // frame of the request
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr;
    // Pairs with scene: the pointer may be used only while Same(scene, sceneSerial) holds.
    uint64_t sceneSerial = 0;
    std::vector<Ref<GameObject>> roots;  // built, waiting for activation
    std::shared_ptr<AsyncOperation> op;
    bool built = false;
    // Set at the call when the manifest has no such scene. The error is logged there, so Process
    // skips BuildAsync, which would log it again.
    bool missing = false;
  };

  Event<Scene&, LoadSceneMode> loaded;
  Event<Scene&> unloaded;
  Event<Scene*, Scene&> activeChanged;
  std::vector<Task> tasks;
  uint64_t nextSeq = 1;
  // Scenes are known by address; a serial per address tells a scene from a later one that
  // happens to reuse the address of an unloaded one.
  std::unordered_map<const Scene*, uint64_t> serials;
  uint64_t nextSerial = 1;

  // Gives a serial on first sight, which covers scenes that were not made through Create.
  uint64_t Serial(const Scene* s) {
    auto it = serials.find(s);
    if (it != serials.end()) return it->second;
    return serials[s] = nextSerial++;
  }
  // Overwrites the address's old serial: if it had 3 and now gets 7, a task or operation still
  // holding 3 no longer matches.
  uint64_t Fresh(const Scene* s) { return serials[s] = nextSerial++; }
  // The listing check comes first, so Serial does not add an entry for an address that is no
  // scene.
  bool Same(const Scene* s, uint64_t serial) { return IsListed(s) && Serial(s) == serial; }
  Scene& Create(const std::string& name, uint64_t* serial) {
    Scene& s = Engine::Current().CreateScene(name);
    // While this is false, a Single load of another scene passes this one over, so pending loads
    // survive it.
    s.isLoaded = false;
    *serial = Fresh(&s);
    return s;
  }

  SceneManagerState() {
    Engine::Current().AddHook(Phase::FrameEnd, order::kSceneChanges, [this] { Process(); });
  }

  // The returned reference points into tasks and is valid only until the next task is added or the
  // queue is moved.
  Task& Add(Kind kind) {
    Task t;
    t.kind = kind;
    t.seq = nextSeq++;
    t.frame = Engine::Current().timeState().frameCount;
    tasks.push_back(std::move(t));
    return tasks.back();
  }

  static void Finish(AsyncOperation* op, Scene* scene, uint64_t serial = 0) {
    // Tasks from LoadScene carry no operation.
    if (!op) return;
    op->scene_ = scene;
    op->sceneSerial_ = serial;
    op->progress_ = 1;
    op->done_ = true;
  }

  static void DestroyRoots(std::vector<Ref<GameObject>>& roots) {
    for (auto& r : roots)
      if (GameObject* g = r.get()) DestroyImmediate(g);
    roots.clear();
  }

  void Process() {
    if (tasks.empty()) return;
    const uint64_t now = Engine::Current().timeState().frameCount;
    // Work on the tasks present now; those added meanwhile (from Awake, OnDestroy, listeners)
    // wait for the next frame's end.
    std::vector<Task> current = std::move(tasks);
    tasks.clear();
    std::vector<size_t> order(current.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Higher priority first, ties in request order, and a task without an operation counts as 0:
    // priorities 0, 5, 0 run as 1, 0, 2. Sorting indices leaves current in request order for the
    // requeue below.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      int pa = current[a].op ? current[a].op->priority : 0;
      int pb = current[b].op ? current[b].op->priority : 0;
      return pa > pb;
    });
    std::vector<bool> finished(current.size(), false);
    for (size_t i : order) {
      Task& t = current[i];
      switch (t.kind) {
        case Kind::Activate:
          Activate(t);
          finished[i] = true;
          break;
        case Kind::AsyncLoad:
          if (!t.built) {
            // Leaves the switch with the task unfinished, so it is kept. A request made in frame
            // 10 is passed over at the end of frame 10 and built at the end of 11.
            if (t.frame >= now) break;  // a later frame than the request
            if (t.missing || !BuildAsync(t)) {
              Finish(t.op.get(), nullptr);
              finished[i] = true;
              break;
            }
          }
          // Reached in the same pass as the build, so an unheld load builds and activates at one
          // frame's end. A held one stays queued and is tested again each pass.
          if (t.op->allowSceneActivation) {
            Activate(t);
            // Code run by the activation may have dropped the scene; the operation then completes
            // without one.
            if (Same(t.scene, t.sceneSerial)) Finish(t.op.get(), t.scene, t.sceneSerial);
            else Finish(t.op.get(), nullptr);
            finished[i] = true;
          }
          break;
        case Kind::Unload:
          // A Single load earlier in the pass may have unloaded the scene already; the operation
          // completes all the same.
          if (Same(t.scene, t.sceneSerial)) UnloadNow(t.scene, true);
          Finish(t.op.get(), nullptr);
          finished[i] = true;
          break;
      }
    }
    // Unfinished tasks go ahead of those added during the pass, which keeps the queue in request
    // order.
    std::vector<Task> keep;
    for (size_t i = 0; i < current.size(); ++i)
      if (!finished[i]) keep.push_back(std::move(current[i]));
    for (Task& t : tasks) keep.push_back(std::move(t));
    tasks = std::move(keep);
  }

  bool BuildAsync(Task& t) {
    bool found = false;
    std::string entry = SceneEntry(t.name, &found);
    if (!found) {
      MissingScene(t.name);
      return false;
    }
    try {
      // Built before Create, so a broken file leaves no empty scene listed.
      auto objs = BuildSceneFile(entry, t.name);
      t.scene = &Create(t.name, &t.sceneSerial);
      for (GameObject* g : objs.roots) t.roots.emplace_back(g);
    } catch (const DataError& e) {
      LogError(std::string("SceneManager: ") + e.what());
      return false;
    }
    t.built = true;
    // Lets the caller reach the inert scene through the operation while activation is held back.
    t.op->scene_ = t.scene;
    t.op->sceneSerial_ = t.sceneSerial;
    t.op->progress_ = 0.9f;
    return true;
  }

  void Activate(Task& t) {
    Engine& e = Engine::Current();
    Scene* s = t.scene;
    if (!Same(s, t.sceneSerial)) {  // unloaded before it was activated
      // The roots join the scene only further down, so unloading it did not reach them and they
      // must be destroyed here.
      DestroyRoots(t.roots);
      return;
    }
    Scene* before = &e.activeScene();
    const uint64_t beforeSerial = Serial(before);
    if (t.mode == LoadSceneMode::Single) {
      // Collected first because UnloadNow changes the engine's scene list and runs callbacks,
      // either of which could upset a loop over it. Each entry is checked again before its turn.
      std::vector<std::pair<Scene*, uint64_t>> others;
      // With Single loads of A and B in one frame, A's activation leaves B alone, as B is not
      // loaded yet; B's activation then unloads A.
      for (auto& sc : e.scenes())
        if (sc.get() != s && sc.get() != &e.dontDestroyScene() && sc->isLoaded) others.emplace_back(sc.get(), Serial(sc.get()));
      for (auto& [o, serial] : others)
        if (Same(o, serial)) UnloadNow(o, false);
      if (!Same(s, t.sceneSerial)) {  // unloaded by a listener meanwhile
        DestroyRoots(t.roots);
        return;
      }
    }
    std::vector<GameObject*> roots;
    for (auto& r : t.roots)
      if (GameObject* g = r.get()) roots.push_back(g);
    t.roots.clear();
    // All roots are attached before any Awake runs, so the first Awake already finds the complete
    // scene.
    for (GameObject* g : roots) {
      MakeLive(*g);
      g->SetSceneRoot(s);
      s->AddRoot(g);
    }
    // Set before the callbacks below, since SetActiveScene refuses a scene that is not loaded.
    s->isLoaded = true;
    // Becomes nullptr when the old active scene was unloaded above, so listeners get no dangling
    // pointer. An Additive load leaves the active scene as it was and raises no event.
    Scene* previous = Same(before, beforeSerial) ? before : nullptr;
    if (t.mode == LoadSceneMode::Single) e.SetActiveScene(*s);
    if (&e.activeScene() != previous) activeChanged.Invoke(previous, e.activeScene());
    // Every root first, then each tree's creation steps: Awake and OnEnable of the whole scene
    // run here, Start on the next frame.
    for (GameObject* g : roots) {
      // An earlier tree's Awake, or a listener, may have destroyed this root.
      if (!IsAlive(g)) continue;
      // A root has a parent here if such code moved it under another object; the parent's state
      // then decides whether it becomes active.
      GameObject* parent = g->parentObject();
      g->RefreshActive(parent ? parent->activeInHierarchy() : true);
    }
    if (Same(s, t.sceneSerial)) loaded.Invoke(*s, t.mode);
  }

  // Destroys the scene's objects and drops the scene.
  void UnloadNow(Scene* s, bool reportActive) {
    Engine& e = Engine::Current();
    if (!IsListed(s) || s == &e.dontDestroyScene()) return;
    const uint64_t serial = Serial(s);
    const bool wasActive = &e.activeScene() == s;
    // Held as handles in a copy, because destroying one root alters the scene's list and its
    // OnDestroy may destroy others.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* g : s->rootObjects()) roots.emplace_back(g);
    for (auto& r : roots)
      if (GameObject* g = r.get()) DestroyImmediate(g);
    // OnDestroy may itself have dropped the scene.
    if (!Same(s, serial)) return;
    s->isLoaded = false;
    // Raised while the scene is still listed, so listeners can read it; they may drop it too,
    // hence the second check.
    unloaded.Invoke(*s);
    if (!Same(s, serial)) return;
    e.UnloadScene(*s);
    // By now s serves only as a key and must not be dereferenced.
    serials.erase(s);
    if (reportActive && wasActive) activeChanged.Invoke(nullptr, e.activeScene());
  }
};

namespace {
SceneManagerState& State() { return Engine::Current().Service<SceneManagerState>(); }
}  // namespace

// Checked at each call, so an operation kept after its scene was unloaded gives nullptr even if a
// new scene took the address.
Scene* AsyncOperation::scene() const { return scene_ && State().Same(scene_, sceneSerial_) ? scene_ : nullptr; }

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  SceneManagerState& st = State();
  bool found = false;
  std::string entry = SceneEntry(name, &found);
  if (!found) {
    MissingScene(name);
    return nullptr;
  }
  // Runs before anything is queued or listed, so a DataError leaves the scene list and the queue
  // unchanged.
  auto objs = BuildSceneFile(entry, name);
  auto& t = st.Add(SceneManagerState::Kind::Activate);
  t.name = name;
  t.mode = mode;
  Scene& s = st.Create(name, &t.sceneSerial);
  t.scene = &s;
  for (GameObject* g : objs.roots) t.roots.emplace_back(g);
  return &s;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  SceneManagerState& st = State();
  auto op = std::make_shared<AsyncOperation>();
  auto& t = st.Add(SceneManagerState::Kind::AsyncLoad);
  t.name = name;
  t.mode = mode;
  t.op = op;
  bool found = false;
  // Only the manifest is checked here; a listed but broken file shows up when BuildAsync reads it.
  SceneEntry(name, &found);
  if (!found) {
    MissingScene(name);
    t.missing = true;
  }
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
  SceneManagerState& st = State();
  Engine& e = Engine::Current();
  if (!IsListed(&scene) || &scene == &e.dontDestroyScene()) {
    LogWarning("SceneManager: cannot unload a scene that is not loaded");
    return nullptr;
  }
  // A repeated request for a scene already due to unload shares the first request's operation.
  for (auto& t : st.tasks)
    if (t.kind == SceneManagerState::Kind::Unload && st.Same(t.scene, t.sceneSerial) && t.scene == &scene) return t.op;
  auto op = std::make_shared<AsyncOperation>();
  auto& t = st.Add(SceneManagerState::Kind::Unload);
  t.name = scene.name();
  t.scene = &scene;
  t.sceneSerial = st.Serial(&scene);
  t.op = op;
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  if (Scene* s = GetSceneByName(name)) return UnloadSceneAsync(*s);
  LogWarning("SceneManager: cannot unload the scene \"" + name + "\": it is not loaded");
  return nullptr;
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

bool SceneManager::SetActiveScene(Scene& scene) {
  Engine& e = Engine::Current();
  if (!IsListed(&scene) || &scene == &e.dontDestroyScene() || !scene.isLoaded) return false;
  Scene* before = &e.activeScene();
  // Already active counts as success, without an event.
  if (before == &scene) return true;
  e.SetActiveScene(scene);
  State().activeChanged.Invoke(before, scene);
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  Engine& e = Engine::Current();
  for (auto& s : e.scenes())
    if (s.get() != &e.dontDestroyScene() && s->name() == name) return s.get();
  return nullptr;
}

int SceneManager::sceneCount() {
  Engine& e = Engine::Current();
  int n = 0;
  for (auto& s : e.scenes()) n += s.get() != &e.dontDestroyScene();
  return n;
}

Scene* SceneManager::GetSceneAt(int index) {
  Engine& e = Engine::Current();
  int n = 0;
  for (auto& s : e.scenes()) {
    if (s.get() == &e.dontDestroyScene()) continue;
    // Counts only the scenes not skipped: with DontDestroyOnLoad, A, B listed, index 1 gives B. A
    // negative or too large index falls through to nullptr.
    if (n++ == index) return s.get();
  }
  return nullptr;
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return State().loaded; }
Event<Scene&>& SceneManager::sceneUnloaded() { return State().unloaded; }
Event<Scene*, Scene&>& SceneManager::activeSceneChanged() { return State().activeChanged; }

}  // namespace engine
