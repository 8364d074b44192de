#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "SceneTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace scenetest;

// Every authored template (a .json object with "components" or "children" at the top) and every
// scene (Scenes/*.json) of the built asset folder loads without an error.
TEST(AuthoredContent, EveryTemplateAndSceneLoads) {
  // The built asset folder: LUDO_ASSETS, else the one of this build tree.
  const char* env = std::getenv("LUDO_ASSETS");
  EngineOptions options;
  options.assetsDir = env && *env ? env : LUDO_BUILD_ASSETS;
  ASSERT_TRUE(std::filesystem::exists(options.assetsDir + "/manifest.txt")) << options.assetsDir;
  std::vector<std::string> templates, scenes;
  {
    Engine listing(options);
    for (const std::string& entry : Resources::List("")) {
      if (entry.size() <= 5 || entry.compare(entry.size() - 5, 5, ".json") != 0) continue;
      const std::string path = entry.substr(0, entry.size() - 5);
      auto text = Resources::Load<TextAsset>(path);
      ASSERT_TRUE(text) << entry;
      const bool isScene = entry.rfind("Scenes/", 0) == 0;
      nlohmann::ordered_json doc;
      try {
        doc = nlohmann::ordered_json::parse(text->text, nullptr, true, true);
      } catch (const nlohmann::json::exception& e) {
        // Other kinds of JSON resource are not this test's business unless they look like objects.
        if (isScene || text->text.find("\"components\"") != std::string::npos ||
            text->text.find("\"children\"") != std::string::npos)
          ADD_FAILURE() << entry << ": " << e.what();
        continue;
      }
      if (!doc.is_object()) continue;
      if (isScene) scenes.push_back(path.substr(7));
      else if (doc.contains("components") || doc.contains("children")) templates.push_back(path);
    }
  }
  for (const std::string& t : templates) {
    Engine engine(options);
    LogRecorder log(LogType::Error);
    try {
      EXPECT_TRUE(Resources::LoadTemplate(t)) << t;
    } catch (const DataError& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(log.lines.empty()) << t << ":\n" << log.All();
  }
  for (const std::string& s : scenes) {
    Engine engine(options);
    LogRecorder log(LogType::Error);
    try {
      ASSERT_TRUE(SceneManager::LoadScene(s)) << s;
      engine.Step(1.0 / 60);
      Scene* loaded = SceneManager::GetSceneByName(s);
      EXPECT_TRUE(loaded && loaded->isLoaded) << s;
    } catch (const DataError& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(log.lines.empty()) << "scene " << s << ":\n" << log.All();
  }
  Layers::ResetToDefaults();
  std::printf("authored content: %zu templates, %zu scenes\n", templates.size(), scenes.size());
}
