#pragma once
// Scenes from authored files: Scenes/<Name>.json among the resources,
//   {"name": "Gioco", "objects": [object, ...]}        (objects as in TemplateLoader.h)
// In a scene, {"ref": "A/B"} starts with a root object's name.
//
// Timing: scene changes take effect at the end of a frame (from a frame hook), never inside the
// caller, so a button that loads the next scene is not destroyed under its own handler. Between
// frames (tests, start-up) they take effect at the end of the next frame.
// - LoadScene reads and checks the file at once (a broken file throws DataError; a missing one
//   logs an error naming it and returns nullptr) and returns the new scene, listed but not yet
//   loaded (isLoaded false). At the end of the frame a Single load first unloads every other
//   scene except DontDestroyOnLoad, then makes the new scene active; then the scene's objects are
//   activated together, so every Awake/OnEnable of the scene runs before any Start.
// - LoadSceneAsync builds the objects at the end of a later frame (progress 0.9, the scene listed
//   with isLoaded false) and activates them then, or at the end of the first frame in which
//   allowSceneActivation is true (progress 1, done). A missing scene logs an error at the call and
//   completes on a later frame with no scene; a broken one logs its DataError and does the same.
// - UnloadSceneAsync destroys the scene's objects at the end of the frame; the operation is done
//   then.
// Events: sceneLoaded after the scene's objects ran Awake/OnEnable; sceneUnloaded after its
// objects were destroyed; activeSceneChanged(previous or nullptr when it was unloaded, next).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  // 0 while waiting, 0.9 once built and held back, 1 when done.
  float progress() const { return progress_; }
  bool allowSceneActivation = true;
  int priority = 0;  // among operations due in the same frame, higher first
  // The scene it loaded, while that scene exists; nullptr for a missing scene and for unloads.
  Scene* scene() const;

 private:
  friend struct SceneManagerState;
  bool done_ = false;
  float progress_ = 0;
  Scene* scene_ = nullptr;
  uint64_t sceneSerial_ = 0;
};

class SceneManager {
 public:
  static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // nullptr and a warning for a scene that is not loaded (or DontDestroyOnLoad).
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  static Scene& GetActiveScene();
  // False (and nothing changes) for a scene that is not loaded, or DontDestroyOnLoad.
  static bool SetActiveScene(Scene& scene);
  // The first listed scene of that name (DontDestroyOnLoad excluded); nullptr when none.
  static Scene* GetSceneByName(const std::string& name);
  // Listed scenes, loaded or being loaded, DontDestroyOnLoad excluded.
  static int sceneCount();
  static Scene* GetSceneAt(int index);

  static Event<Scene&, LoadSceneMode>& sceneLoaded();
  static Event<Scene&>& sceneUnloaded();
  static Event<Scene*, Scene&>& activeSceneChanged();
};

}  // namespace engine
