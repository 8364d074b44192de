/*
 * Checks how a physics material is read from JSON, first straight from text and then as a resource
 * file on disk. The parser either returns a material, with defaults for fields left out, or
 * returns null and explains itself through the error string. The resource test builds a small
 * assets folder with a manifest, starts an engine on it, and expects the same range check to turn
 * a bad file into a null load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/physics3d/PhysicMaterial.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {

// An empty object is valid, while a misspelt field, a wrong type or a value out of range refuses
// the whole text.
TEST(PhysicMaterialTest, ReadsAuthoredJsonAndRefusesBadData) {
  struct Case {
    const char* text;
    bool ok;
    const char* error;  // part of the message
  } cases[] = {
      {R"({"dynamicFriction": 0.2, "staticFriction": 0.3, "bounciness": 0.9})", true, ""},
      {R"({})", true, ""},
      {R"({"bounciness": 1.5})", false, "bounciness"},
      {R"({"dynamicFriction": -1})", false, "dynamicFriction"},
      {R"({"friction": 0.5})", false, "unknown field \"friction\""},
      {R"({"bounciness": "high"})", false, "expected a number"},
      {R"([0.2, 0.3])", false, "JSON object"},
      {R"({"bounciness": 0.5)", false, "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto m = PhysicMaterial::FromJson(c.text, &error);
    EXPECT_EQ(m != nullptr, c.ok) << c.text;
    if (!c.ok) {
      // Matching a fragment leaves the rest of the wording free to change.
      EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
  }
  auto m = PhysicMaterial::FromJson(R"({"dynamicFriction": 0.2, "bounciness": 0.9})");
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->dynamicFriction, 0.2f);
  EXPECT_FLOAT_EQ(m->staticFriction, 0.6f);  // default kept
  EXPECT_FLOAT_EQ(m->bounciness, 0.9f);
}

TEST(PhysicMaterialTest, LoadsAsAResource) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of one another's folder.
  fs::path dir = fs::temp_directory_path() / ("physics3d_assets_" + std::to_string(::getpid()));
  fs::create_directories(dir / "Resources" / "Materiali");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // engine starts.
  std::ofstream(dir / "Resources" / "Materiali" / "Gomma.physicMaterial") << R"({"bounciness": 0.8})";
  std::ofstream(dir / "Resources" / "Materiali" / "Rotto.physicMaterial") << R"({"bounciness": 2})";
  std::ofstream(dir / "manifest.txt") << "Materiali/Gomma.physicMaterial\nMateriali/Rotto.physicMaterial\n";
  {
    // The inner scope ends the material and the engine before their folder is deleted.
    EngineOptions options;
    options.assetsDir = dir.string();
    Engine engine(options);
    auto m = Resources::Load<PhysicMaterial>("Materiali/Gomma");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->bounciness, 0.8f);
    EXPECT_EQ(m->name, "Gomma");
    // The manifest lists this file, so the null comes from its bounciness of 2.
    EXPECT_EQ(Resources::Load<PhysicMaterial>("Materiali/Rotto"), nullptr);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
