#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ResourceState.h"
#include "engine/scene/TemplateLoader.h"

namespace engine {

namespace {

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

void MakeLive(GameObject& g) {
  g.SetTemplateFlag(false);
  for (Transform* c : g.transform().children()) MakeLive(c->gameObject());
}

// Builds the scene's objects inert; throws DataError.
TemplateLoader::SceneObjects BuildSceneFile(const std::string& entry, const std::string& name) {
  std::string text, why;
  if (!ReadResourceFile(entry, &text, &why)) throw DataError(entry + ": " + why);
  return TemplateLoader::BuildScene(entry, text, name);
}

}  // namespace

Scene* AsyncOperation::scene() const { return IsListed(scene_) ? scene_ : nullptr; }

struct SceneManagerState {
  enum class Kind { Activate, AsyncLoad, Unload };
  struct Task {
    Kind kind = Kind::Activate;
    uint64_t seq = 0;
    uint64_t frame = 0;  // frame of the request
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr;
    std::vector<Ref<GameObject>> roots;  // built, waiting for activation
    std::shared_ptr<AsyncOperation> op;
    bool built = false;
    bool missing = false;
  };

  Event<Scene&, LoadSceneMode> loaded;
  Event<Scene&> unloaded;
  Event<Scene*, Scene&> activeChanged;
  std::vector<Task> tasks;
  uint64_t nextSeq = 1;

  SceneManagerState() {
    Engine::Current().AddHook(Phase::FrameEnd, 1000, [this] { Process(); });
  }

  Task& Add(Kind kind) {
    Task t;
    t.kind = kind;
    t.seq = nextSeq++;
    t.frame = Engine::Current().timeState().frameCount;
    tasks.push_back(std::move(t));
    return tasks.back();
  }

  static void Finish(AsyncOperation* op, Scene* scene) {
    if (!op) return;
    op->scene_ = scene;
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
            if (t.frame >= now) break;  // a later frame than the request
            if (t.missing || !BuildAsync(t)) {
              Finish(t.op.get(), nullptr);
              finished[i] = true;
              break;
            }
          }
          if (t.op->allowSceneActivation) {
            Activate(t);
            Finish(t.op.get(), IsListed(t.scene) ? t.scene : nullptr);
            finished[i] = true;
          }
          break;
        case Kind::Unload:
          UnloadNow(t.scene, true);
          Finish(t.op.get(), nullptr);
          finished[i] = true;
          break;
      }
    }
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
      auto objs = BuildSceneFile(entry, t.name);
      Scene& s = Engine::Current().CreateScene(t.name);
      s.isLoaded = false;
      t.scene = &s;
      for (GameObject* g : objs.roots) t.roots.emplace_back(g);
    } catch (const DataError& e) {
      LogError(std::string("SceneManager: ") + e.what());
      return false;
    }
    t.built = true;
    t.op->scene_ = t.scene;
    t.op->progress_ = 0.9f;
    return true;
  }

  void Activate(Task& t) {
    Engine& e = Engine::Current();
    Scene* s = t.scene;
    if (!IsListed(s)) {  // unloaded before it was activated
      DestroyRoots(t.roots);
      return;
    }
    Scene* before = &e.activeScene();
    if (t.mode == LoadSceneMode::Single) {
      std::vector<Scene*> others;
      for (auto& sc : e.scenes())
        if (sc.get() != s && sc.get() != &e.dontDestroyScene() && sc->isLoaded) others.push_back(sc.get());
      for (Scene* o : others) UnloadNow(o, false);
    }
    std::vector<GameObject*> roots;
    for (auto& r : t.roots)
      if (GameObject* g = r.get()) roots.push_back(g);
    t.roots.clear();
    for (GameObject* g : roots) {
      MakeLive(*g);
      g->SetSceneRoot(s);
      s->AddRoot(g);
    }
    s->isLoaded = true;
    if (t.mode == LoadSceneMode::Single) {
      e.SetActiveScene(*s);
      if (before != s) activeChanged.Invoke(IsListed(before) ? before : nullptr, *s);
    } else if (before != &e.activeScene()) {
      activeChanged.Invoke(IsListed(before) ? before : nullptr, e.activeScene());
    }
    for (GameObject* g : roots)
      if (IsAlive(g) && g->scene() == s) g->RefreshActive(true);
    if (IsListed(s)) loaded.Invoke(*s, t.mode);
  }

  // Destroys the scene's objects and drops the scene.
  void UnloadNow(Scene* s, bool reportActive) {
    Engine& e = Engine::Current();
    if (!IsListed(s) || s == &e.dontDestroyScene()) return;
    Scene* before = &e.activeScene();
    std::vector<GameObject*> roots = s->rootObjects();
    for (GameObject* g : roots)
      if (IsAlive(g)) DestroyImmediate(g);
    if (!IsListed(s)) return;
    s->isLoaded = false;
    unloaded.Invoke(*s);
    if (!IsListed(s)) return;
    e.UnloadScene(*s);
    if (reportActive && before == s) activeChanged.Invoke(nullptr, e.activeScene());
  }
};

namespace {
SceneManagerState& State() { return Engine::Current().Service<SceneManagerState>(); }
}  // namespace

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  SceneManagerState& st = State();
  bool found = false;
  std::string entry = SceneEntry(name, &found);
  if (!found) {
    MissingScene(name);
    return nullptr;
  }
  auto objs = BuildSceneFile(entry, name);
  Scene& s = Engine::Current().CreateScene(name);
  s.isLoaded = false;
  auto& t = st.Add(SceneManagerState::Kind::Activate);
  t.name = name;
  t.mode = mode;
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
  for (auto& t : st.tasks)
    if (t.kind == SceneManagerState::Kind::Unload && t.scene == &scene) return t.op;
  auto op = std::make_shared<AsyncOperation>();
  auto& t = st.Add(SceneManagerState::Kind::Unload);
  t.name = scene.name();
  t.scene = &scene;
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
    if (n++ == index) return s.get();
  }
  return nullptr;
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return State().loaded; }
Event<Scene&>& SceneManager::sceneUnloaded() { return State().unloaded; }
Event<Scene*, Scene&>& SceneManager::activeSceneChanged() { return State().activeChanged; }

}  // namespace engine
