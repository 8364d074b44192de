#include "app/Startup.h"

#include "engine/core/Reflection.h"

#include "engine/audio/components/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"

namespace app {

void LoadSettings(const std::vector<std::pair<std::string, std::string>>& overrides) {
  engine::Settings::Load(engine::Files::Join(engine::Resources::AssetsDir(), "settings.json"));
  for (auto& [k, v] : overrides) engine::Settings::SetOverride(k, v);
}

void StartServices(bool headless) {
  if (!headless) engine::AudioSystem::Open();
}

void StopServices() { engine::AudioSystem::Close(); }

bool OpenFirstScene(const std::string& name, std::string& error) {
  std::string scene = name;
  if (scene.empty()) scene = engine::Resources::Exists("Scenes/Loader") ? "Loader" : "Avvio";
  if (!engine::Resources::Exists("Scenes/" + scene)) {
    error = "no scene \"" + scene + "\" among the resources";
    return false;
  }
  try {
    if (!engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single)) {
      error = "the scene \"" + scene + "\" could not be loaded (see the log)";
      return false;
    }
  } catch (const engine::DataError& e) {
    error = std::string("the scene \"") + scene + "\" is broken: " + e.what();
    return false;
  }
  return true;
}

}  // namespace app
