#pragma once
// The scene loader of the "Loader" scene: the queue of scenes still to load, loaded one at a time
// and additively beside the loader's own scene, and what must exist exactly once across scenes
// (one camera in the loader's scene, the event system with its input module, added here).
//
// Lifecycle: the first loader created becomes `instance` (a later one disables itself). At
// creation it lists the scenes already open and queues `gameInitialScenes`; Initialize checks the
// camera and event-system rules (configuration errors throw, once: a failed check is not retried),
// adds the event system and activates the ActivateOnStart objects; Load runs the loading chain,
// which skips scenes already open and activates each new scene's ActivateOnStart objects. The
// component is enabled while a chain may run and disabled once the queue is empty.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {
class Camera;
}

namespace Quorvane::Shared::Loader {

// Marks an object that the scene loader activates once its scene is in place.
class ActivateOnStart : public engine::Component {
 public:
  static void Reflect(engine::Reflector<ActivateOnStart>&) {}
};

class SceneLoader : public engine::Component {
 public:
  static inline engine::Ref<SceneLoader> instance;

  std::vector<std::string> gameAllScenes;
  std::vector<std::string> gameInitialScenes;
  bool autoLoad = false;
  std::vector<std::string> scenesToLoad;
  std::string sceneNameCurrentlyLoading;
  engine::Ref<engine::Camera> mainCamera;
  std::set<std::string> loadedScenes;
  std::string ownSceneName;
  bool initialized = false;

  SceneLoader() = default;
  SceneLoader(std::vector<std::string> allScenes, std::vector<std::string> initialScenes);

  bool isLoading() const { return !scenesToLoad.empty() || !sceneNameCurrentlyLoading.empty(); }

  void Initialize();
  void Load();
  engine::Routine LoadSceneCo(std::string sceneName);
  engine::Routine UnloadSceneCo(std::string sceneName);
  virtual void PostProcessScene(const std::string& sceneName);
  void ActivateGameObjectsOnStart(const std::string& sceneName);
  void AllScenesLoaded();

  // Every T on the named scene's roots and their descendants, inactive ones included, root by root.
  template <class T>
  static std::vector<T*> FindComponentsInScene(const std::string& sceneName) {
    std::vector<T*> out;
    for (engine::Scene* s : ScenesNamed(sceneName))
      for (engine::GameObject* root : s->rootObjects())
        for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
    return out;
  }
  // The same over every scene in `loadedScenes`.
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    for (const std::string& name : loadedScenes)
      for (T* t : FindComponentsInScene<T>(name)) out.push_back(t);
    return out;
  }

  // The drag threshold in pixels for a screen of `dpi` dots per inch.
  static int ScaledDragThreshold(int defaultThreshold, float dpi);

  void Awake() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<SceneLoader>& r);

 private:
  static std::vector<engine::Scene*> ScenesNamed(const std::string& name);
  engine::Routine LoadNextSceneCo();
};

// A component that shows or hides its own object (bound in scenes).
class Loader : public engine::Component {
 public:
  void SetActive(bool valore) { gameObject().SetActive(valore); }
  static void Reflect(engine::Reflector<Loader>& r);
};

// A first scene that replaces itself with "Gioco" 0.1 s of real time after it is created.
class PrimissimaScena : public engine::Component {
 public:
  void Awake() override;
  static void Reflect(engine::Reflector<PrimissimaScena>&) {}

 private:
  engine::Routine CaricaCo();
};

}  // namespace Quorvane::Shared::Loader

namespace Quorvane::Vessaros::Loader {

// The product's loader: the scenes "Loader" and "Gioco", both loaded at start-up.
class VessarosSceneLoader : public Quorvane::Shared::Loader::SceneLoader {
 public:
  enum class SceneName : int { Loader = 0, Gioco = 1 };
  static const std::vector<std::string> GAME_ALL_SCENES;

  VessarosSceneLoader();
  static void Reflect(engine::Reflector<VessarosSceneLoader>&) {}
};

}  // namespace Quorvane::Vessaros::Loader
