/*
 * Resets the static game state around a test and makes levels in two ways. Build turns rows of
 * strings into JSON text and sends it through the level loader, so it also exercises parsing;
 * EmptyLevel with Place skips the loader and puts single tiles at exact coordinates. The level
 * configs, player instance and user cache are static, so they are cleared both before and after
 * the test body.
 */
#pragma once
// Set-up of the tile-matching tests: a fresh engine per test with the dispatcher pumping (so the
// shared log reaches the harness), a fresh catalogue and player record, and small board builders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/TapMatchUser.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/TileFactory.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/base/Log.h"
#include "engine/testing/TestHarness.h"
#include "shared/Models/GameUser.h"

namespace tapmatch_test {

using namespace Quorvane::Vessaros::TapMatch::Levels::Model;

class TapMatchTest : public ::testing::Test {
 public:
  TapMatchTest() {
    engine::Logger::SetFilter(engine::LogType::Plain);
    Quorvane::Shared::Utils::ThreadUtil::Initialize();
    h.Step();
    LevelLoader::ResetLevelConfigs();
    Quorvane::Vessaros::TapMatch::Game::Model::TapMatchUser::ClearInstance();
    Quorvane::Vessaros::TapMatch::Game::Model::LevelProgress::Clear();
    Quorvane::Vessaros::Model::GameUser::ClearCache();
  }
  ~TapMatchTest() override {
    LevelLoader::ResetLevelConfigs();
    Quorvane::Vessaros::TapMatch::Game::Model::TapMatchUser::ClearInstance();
    Quorvane::Vessaros::Model::GameUser::ClearCache();
  }

  // Matches by substring and exact log type; a message that holds the text twice still counts
  // once.
  int CountLogs(engine::LogType type, std::string_view text) const {
    int n = 0;
    for (const auto& m : h.logs())
      if (m.type == type && m.message.find(text) != std::string::npos) ++n;
    return n;
  }

  // A level file text from layers of rows (top row first).
  static std::string LevelText(const std::vector<std::vector<std::string>>& layers, int iconsCount = 0) {
    // Rows go in unescaped, so they must not hold quotes or backslashes. One layer of rows "ab"
    // and "cd" with iconsCount 3 gives {"iconsCount":3,"layers":[{"rows":["ab","cd"]}]}; a count
    // of 0 leaves that key out.
    std::string s = "{";
    if (iconsCount) s += "\"iconsCount\":" + std::to_string(iconsCount) + ",";
    s += "\"layers\":[";
    for (size_t l = 0; l < layers.size(); ++l) {
      s += std::string(l ? "," : "") + "{\"rows\":[";
      for (size_t r = 0; r < layers[l].size(); ++r) s += std::string(r ? "," : "") + "\"" + layers[l][r] + "\"";
      s += "]}";
    }
    return s + "]}";
  }

  // Ownership of the initializer passes to the loader, and the caller owns the level returned.
  static std::unique_ptr<Level> Build(const std::vector<std::vector<std::string>>& layers,
                                      std::unique_ptr<LevelInitializer> init = nullptr, int iconsCount = 0) {
    return LevelLoader::BuildLevel("Test/Fixture.json", LevelLoader::LoadLevelJsonString(LevelText(layers, iconsCount)),
                                   std::move(init));
  }

  // An empty level with `layerCount` layers.
  static std::unique_ptr<Level> EmptyLevel(int layerCount) {
    auto level = std::make_unique<Level>();
    for (int i = 0; i < layerCount; ++i)
      level->layers.push_back(std::make_unique<Layer>(level.get(), i));
    return level;
  }

  // The level takes ownership of the tile, so the pointer returned is valid no longer than the
  // level. The layer index is not checked and must name an existing layer.
  static Tile* Place(Level& level, int layer, int x, int y, int icon = 0) {
    Tile* t = level.Adopt(std::make_unique<Tile>());
    t->SetX(x);
    t->SetY(y);
    t->iconNumber = icon;
    t->name = "Tile_L" + std::to_string(layer) + "_Y" + std::to_string(y) + "_X" + std::to_string(x);
    t->SetLayer(level.layers[static_cast<size_t>(layer)].get());
    level.AddToAllTiles(t);
    return t;
  }

  // Listens to the static finish event for the rest of the test only.
  struct FinishListener {
    // OnFinished outlives the test, so a listener left on it could run later with captured
    // references that are gone. The id is kept because removal goes by id.
    explicit FinishListener(std::function<void(Level&)> fn) : id(Level::OnFinished.AddListener(std::move(fn))) {}
    ~FinishListener() { Level::OnFinished.RemoveListener(id); }
    engine::ListenerId id;
  };

  // Constructed before the fixture's constructor body and destroyed after its destructor body, so
  // the resets at both ends run with the engine up.
  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
};

}  // namespace tapmatch_test
