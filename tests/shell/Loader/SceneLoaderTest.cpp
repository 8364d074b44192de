// The scene loader: the one-camera and no-event-system rules, the drag threshold, the marked
// objects and the additive loading chain.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/EventSystem.h"
#include "shell/Loader/SceneLoader.h"

using namespace Quorvane::Shared::Loader;
using engine::GameObject;

namespace {

// The three results fit threshold * dpi / 160, cut to a whole number and never below the base
// value.
TEST(SceneLoader, DragThresholdFollowsTheScreenDensity) {
  // 10 * 480 / 160 = 30, a dense screen.
  EXPECT_EQ(SceneLoader::ScaledDragThreshold(10, 480), 30);
  // 10 * 120 / 160 = 7.5, but the result stays at the base 10, so a coarse screen doesn't make
  // drags start sooner.
  EXPECT_EQ(SceneLoader::ScaledDragThreshold(10, 120), 10);
  // 10 * 250 / 160 = 15.625, which gives 15: the fraction is dropped, not rounded up.
  EXPECT_EQ(SceneLoader::ScaledDragThreshold(10, 250), 15);
}

TEST(SceneLoader, NeedsExactlyOneCameraAndNoAuthoredEventSystem) {
  {
    engine::TestHarness h;
    auto& loader = GameObject::Create("Loader")->AddComponent<SceneLoader>();
    try {
      loader.Initialize();
      FAIL() << "no camera must be refused";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "One and only one camera required");
    }
    loader.Initialize();  // a failed check is not retried
  }
  {
    engine::TestHarness h;
    // With one camera present the camera rule is met, so the exception below can only come from
    // the event system.
    GameObject::Create("Camera")->AddComponent<engine::Camera>();
    GameObject* ui = GameObject::Create("UI");
    // Nested under "UI" so that the message has to give the whole path, UI/Eventi, and not just
    // the object's name.
    GameObject::Create("Eventi", &ui->transform())->AddComponent<engine::EventSystem>();
    auto& loader = GameObject::Create("Loader")->AddComponent<SceneLoader>();
    try {
      loader.Initialize();
      FAIL() << "an authored event system must be refused";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "Event system found in scene " + loader.ownSceneName +
                                           " at UI/Eventi - please remove. It will be added dynamically.");
    }
  }
}

TEST(SceneLoader, InitializeAddsTheEventSystemAndActivatesMarkedObjects) {
  engine::TestHarness h;
  GameObject::Create("Camera")->AddComponent<engine::Camera>();
  GameObject* marcato = GameObject::Create("Marcato");
  marcato->AddComponent<ActivateOnStart>();
  // Inactive before Initialize, so the loader has to find marked objects that are switched off as
  // well.
  marcato->SetActive(false);
  auto& loader = GameObject::Create("Loader")->AddComponent<SceneLoader>();
  loader.Initialize();
  // The repeated call must add nothing: the count of event systems below stays at 1.
  loader.Initialize();
  EXPECT_EQ(loader.gameObject().GetComponents<engine::EventSystem>().size(), 1u);
  EXPECT_NE(loader.gameObject().GetComponent<engine::StandaloneInputModule>(), nullptr);
  EXPECT_TRUE(marcato->activeSelf());
  EXPECT_NE(loader.mainCamera.get(), nullptr);
}

TEST(SceneLoader, LoadsTheQueueAdditivelyOneAtATime) {
  engine::TestHarness h;
  GameObject::Create("Camera")->AddComponent<engine::Camera>();
  GameObject* g = GameObject::Create("Loader");
  auto& loader = g->AddComponent<SceneLoader>(std::vector<std::string>{"Gioco"}, std::vector<std::string>{"Gioco"});
  EXPECT_EQ(SceneLoader::instance.get(), &loader);
  // Loading is already reported before Load is called, so the wait below can't succeed before the
  // chain has run.
  EXPECT_TRUE(loader.isLoading());
  loader.Load();
  loader.Load();  // a second chain ends at once
  EXPECT_TRUE(h.RunUntil([&] { return !loader.isLoading(); }, 5));
  EXPECT_TRUE(loader.loadedScenes.count("Gioco"));
  EXPECT_NE(engine::SceneManager::GetSceneByName("Gioco"), nullptr);
  EXPECT_EQ(engine::SceneManager::sceneCount(), 2);  // beside the first scene, not in its place
  EXPECT_FALSE(loader.enabled());

  // Added while the first loader still exists. It must switch itself off and leave the shared
  // instance pointing at the first, even though that one is disabled by now.
  auto& secondo = GameObject::Create("Altro")->AddComponent<SceneLoader>();
  EXPECT_FALSE(secondo.enabled());  // a second loader takes no part
  EXPECT_EQ(SceneLoader::instance.get(), &loader);

}

}  // namespace
