// Clips and controllers as resources: *.anim.json and *.controller.json found by path.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/anim/Anim.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"

using namespace engine;

namespace {

// Runs a real Engine on a small assets folder in the temporary directory. The process id in its
// name keeps test processes running at the same time apart.
class AnimResources : public ::testing::Test {
 protected:
  // The files are written before the Engine is built, so they are in place when it is given the
  // folder.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("anim_res_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Resources" / "Rana");
    Write("Resources/Rana/Salto.anim.json",
          R"({"wrapMode": "Once", "curves": [{"path": "", "type": "Transform", "property": "localPosition.y",
              "keys": [[0, 0, 0, 0], [0.5, 2, 0, 0]]}], "events": [{"time": 0.5, "function": "Atterra"}]})");
    // The controller names its clip by resource path, without folder prefix or file extension.
    Write("Resources/Rana/Rana.controller.json",
          R"({"parameters": [{"name": "Salta", "type": "Trigger"}],
              "layers": [{"states": [{"name": "Ferma", "transitions": [{"to": "Salto", "duration": 0,
                  "conditions": [{"mode": "If", "parameter": "Salta"}]}]},
                {"name": "Salto", "clip": "Rana/Salto"}]}]})");
    // Well-formed JSON that names a clip for which no file exists.
    Write("Resources/Rana/Rotto.controller.json", R"({"layers": [{"states": [{"name": "A", "clip": "Rana/Niente"}]}]})");
    Write("manifest.txt", "Rana/Salto.anim.json\nRana/Rana.controller.json\nRana/Rotto.controller.json\n");
    EngineOptions o;
    o.assetsDir = dir_.string();
    engine_ = std::make_unique<Engine>(o);
  }
  // The Engine goes first, so it is gone before its files are deleted.
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(AnimResources, ControllerLoadsWithItsClipsAndPlays) {
  auto ctrl = Resources::Load<AnimatorController>("Rana/Rana");
  ASSERT_NE(ctrl, nullptr);
  ASSERT_EQ(ctrl->layers.size(), 1u);
  ASSERT_NE(ctrl->layers[0].states[1].motion, nullptr);
  EXPECT_EQ(ctrl->layers[0].states[1].motion->name, "Salto");
  EXPECT_EQ(ctrl->layers[0].states[1].motion.get(), Resources::Load<AnimationClip>("Rana/Salto").get());  // cached
  GameObject* frog = GameObject::Create("Rana");
  Animator& a = frog->AddComponent<Animator>();
  a.runtimeAnimatorController = ctrl;
  a.SetTrigger("Salta");
  // Half of the half-second jump: with zero tangents the curve from 0 to 2 passes its midpoint, 1,
  // there.
  engine_->RunFor(0.25);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Salto"));
  EXPECT_NEAR(frog->transform().localPosition().y, 1.0f, 0.1f);
}

TEST_F(AnimResources, BrokenControllerIsAnErrorNotACrash) {
  EXPECT_EQ(Resources::Load<AnimatorController>("Rana/Rotto"), nullptr);
  // This controller does not exist at all, unlike the broken one above; both give null.
  EXPECT_EQ(Resources::Load<AnimatorController>("Rana/Nessuno"), nullptr);
}

}  // namespace
