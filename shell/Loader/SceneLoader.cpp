/*
 * Opens a queue of scenes one after another and keeps the set of names already open. Awake claims
 * the shared instance and fills both collections, Initialize sets up camera, input and audio, and
 * Load starts LoadNextSceneCo, which calls itself until the queue is empty. LoadSceneCo adds a
 * scene later and restarts the chain when none is running. The coroutines coordinate through
 * sceneNameCurrentlyLoading, which admits one load at a time, and through the component's enabled
 * flag. Awake must come before Initialize, whose searches use ownSceneName.
 */
#include "shell/Loader/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "PeltoFramework/Libreria/PeltoFrameworkScene.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "toolkit/Interfaccia/GameObjectUtil.h"

namespace Quorvane::Shared::Loader {

SceneLoader::SceneLoader(std::vector<std::string> allScenes, std::vector<std::string> initialScenes)
    : gameAllScenes(std::move(allScenes)), gameInitialScenes(std::move(initialScenes)) {}

// Several open scenes can share a name, so this collects every match; an unknown name gives an
// empty list, and the searches built on it then find nothing.
std::vector<engine::Scene*> SceneLoader::ScenesNamed(const std::string& name) {
  std::vector<engine::Scene*> out;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    engine::Scene* s = engine::SceneManager::GetSceneAt(i);
    if (s && s->name() == name) out.push_back(s);
  }
  return out;
}

void SceneLoader::Awake() {
  if (instance && instance.get() != this) {
    // A second loader stops here, before it queues or adds anything, so one queue and one event
    // system remain.
    SetEnabled(false);
    return;
  }
  instance = engine::Ref<SceneLoader>(this);
  if (engine::Scene* s = gameObject().scene()) ownSceneName = s->name();
  // Scenes that are already open count as loaded, the loader's own included, which is what lets
  // the chain skip them.
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    if (engine::Scene* s = engine::SceneManager::GetSceneAt(i)) loadedScenes.insert(s->name());
  scenesToLoad.insert(scenesToLoad.end(), gameInitialScenes.begin(), gameInitialScenes.end());
  if (autoLoad) {
    Initialize();
    Load();
  }
}

void SceneLoader::OnDestroy() {
  // A duplicate loader that is destroyed must not clear the reference to the first one.
  if (instance.get() == this) instance.reset();
}

int SceneLoader::ScaledDragThreshold(int defaultThreshold, float dpi) {
  // The threshold grows with density from a base of 160 dpi and does not drop below the default.
  // With a default of 10, 320 dpi gives 20, while 96 dpi gives 6 and so stays at 10; a reported
  // dpi of 0 also leaves the default.
  return std::max(defaultThreshold, static_cast<int>(std::floor(dpi * defaultThreshold / 160.0f)));
}

void SceneLoader::Initialize() {
  if (initialized) return;
  // Set before the checks, so the second call that Load makes after an explicit Initialize returns
  // at once and adds no second event system.
  initialized = true;
  std::vector<engine::Camera*> cameras = FindComponentsInScene<engine::Camera>(ownSceneName);
  if (cameras.size() != 1) throw std::runtime_error("One and only one camera required");
  mainCamera = engine::Ref<engine::Camera>(cameras[0]);
  // This search has to precede the AddComponent below: the loader's object lies in the searched
  // scene, so its own event system would be reported as an error.
  std::vector<engine::EventSystem*> systems = FindComponentsInScene<engine::EventSystem>(ownSceneName);
  if (!systems.empty()) {
    std::string paths;
    for (size_t i = 0; i < systems.size(); ++i) {
      if (i) paths += ", ";
      paths += Quorvane::Shared::Utils::GameObjectUtil::GetPath(&systems[i]->gameObject());
    }
    throw std::runtime_error("Event system found in scene " + ownSceneName + " at " + paths +
                             " - please remove. It will be added dynamically.");
  }
  auto& es = gameObject().AddComponent<engine::EventSystem>();
  gameObject().AddComponent<engine::StandaloneInputModule>();
  gameObject().AddComponent<engine::AudioListener>();
  es.pixelDragThreshold = ScaledDragThreshold(es.pixelDragThreshold, engine::Screen::dpi());
  // Objects wake only after camera, input and audio listener are in place, first in the loader's
  // scene and then in the others that were open at creation.
  ActivateGameObjectsOnStart(ownSceneName);
  for (const std::string& name : loadedScenes)
    if (name != ownSceneName) ActivateGameObjectsOnStart(name);
}

void SceneLoader::Load() {
  Initialize();
  StartCoroutine(LoadNextSceneCo());
}

engine::Routine SceneLoader::LoadNextSceneCo() {
  // The chain that is waiting on a scene takes up the rest of the queue itself, so a second one
  // ends here instead of loading in parallel.
  if (!sceneNameCurrentlyLoading.empty()) co_return;
  if (scenesToLoad.empty()) {
    AllScenesLoaded();
    co_return;
  }
  std::string name = scenesToLoad.front();
  // The name leaves the queue before the check below, so an already open scene is dropped and the
  // recursion moves on to the next one.
  scenesToLoad.erase(scenesToLoad.begin());
  if (loadedScenes.count(name)) {
    co_await LoadNextSceneCo();
    co_return;
  }
  sceneNameCurrentlyLoading = name;
  auto op = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
  // A null operation counts as finished, so the chain does not wait on it.
  engine::WaitUntil fatto{[op] { return !op || op->isDone(); }};
  co_await fatto;
  loadedScenes.insert(name);
  // Runs while the name is still marked as loading, so isLoading() stays true until the scene's
  // objects have been activated.
  PostProcessScene(name);
  sceneNameCurrentlyLoading.clear();
  co_await LoadNextSceneCo();
}

// Queues the scene unless it is open or already waiting, then either starts a chain or polls once
// a frame until the queue is empty. A scene being loaded at that moment is in neither list, so it
// is queued again and later skipped by LoadNextSceneCo.
engine::Routine SceneLoader::LoadSceneCo(std::string sceneName) {
  if (!loadedScenes.count(sceneName) &&
      std::find(scenesToLoad.begin(), scenesToLoad.end(), sceneName) == scenesToLoad.end())
    scenesToLoad.push_back(sceneName);
  for (;;) {
    if (scenesToLoad.empty()) {
      AllScenesLoaded();
      co_return;
    }
    // An enabled component means that a chain is running or that Load is still to come, so only a
    // disabled, idle loader is started from here. Enabling it first keeps other waiting callers
    // from starting a chain too.
    if (sceneNameCurrentlyLoading.empty() && !enabled()) {
      SetEnabled(true);
      co_await LoadNextSceneCo();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine SceneLoader::UnloadSceneCo(std::string sceneName) {
  if (!loadedScenes.count(sceneName) || sceneName == ownSceneName) co_return;
  // Forgotten before the unload ends, so FindComponents no longer searches the scene and a new
  // LoadSceneCo request for it is queued.
  loadedScenes.erase(sceneName);
  auto op = engine::SceneManager::UnloadSceneAsync(sceneName);
  engine::WaitUntil fatto{[op] { return !op || op->isDone(); }};
  co_await fatto;
}

void SceneLoader::PostProcessScene(const std::string& sceneName) { ActivateGameObjectsOnStart(sceneName); }

void SceneLoader::ActivateGameObjectsOnStart(const std::string& sceneName) {
  // The search includes inactive objects, without which the ones waiting to be switched on would
  // not be found.
  for (ActivateOnStart* a : FindComponentsInScene<ActivateOnStart>(sceneName)) a->gameObject().SetActive(true);
}

void SceneLoader::AllScenesLoaded() {
  // Disabling hands the queue back: it is the state LoadSceneCo looks for before it starts a new
  // chain.
  if (enabled() && scenesToLoad.empty() && sceneNameCurrentlyLoading.empty()) SetEnabled(false);
}

void SceneLoader::Reflect(engine::Reflector<SceneLoader>& r) {
  ENGINE_FIELDS(r, autoLoad);
  r.Method("Initialize", &SceneLoader::Initialize).Method("Load", &SceneLoader::Load);
}

void Loader::Reflect(engine::Reflector<Loader>& r) { r.Method("SetActive", &Loader::SetActive); }

void PrimissimaScena::Awake() { StartCoroutine(CaricaCo()); }

engine::Routine PrimissimaScena::CaricaCo() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  PeltoFramework::CaricaScenaAsync("Gioco", this, true, false);
}

}  // namespace Quorvane::Shared::Loader

namespace Quorvane::Vessaros::Loader {

// The order matches the values of SceneName, so an enum value can serve as an index here.
const std::vector<std::string> VessarosSceneLoader::GAME_ALL_SCENES{"Loader", "Gioco"};

// Both lists are the same, so Awake queues "Loader" and then "Gioco". With "Loader" already open,
// the chain drops it and loads only "Gioco".
VessarosSceneLoader::VessarosSceneLoader() : SceneLoader(GAME_ALL_SCENES, GAME_ALL_SCENES) {}

}  // namespace Quorvane::Vessaros::Loader

ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Loader::ActivateOnStart, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Loader::SceneLoader, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Loader::Loader, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Loader::PrimissimaScena, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Loader::VessarosSceneLoader, Quorvane::Shared::Loader::SceneLoader)
