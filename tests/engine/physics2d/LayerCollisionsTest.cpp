// The layer pairs a template ignores (IgnoreLayerCollisions2D): held while the template's object
// lives, given back when it goes, alongside what code sets.
#include <gtest/gtest.h>

#include <string>

#include "Physics2DTestUtil.h"
#include "engine/physics2d/IgnoreLayerCollisions2D.h"
#include "engine/scene/TemplateLoader.h"

namespace engine {
namespace {

using testing2d::Ball;
using testing2d::Box;
using testing2d::ContactLog;

// A game that ignores balls (layer 8) against the touch area (layer 10) and against each other.
constexpr const char* kGame = R"({
  "name": "Game",
  "components": [{"type": "IgnoreLayerCollisions2D",
                  "pairs": [{"layer1": 8, "layer2": 10}, {"layer1": 8, "layer2": 8}]}]
})";

GameObject* Start(const char* text = kGame) {
  GameObject* tpl = TemplateLoader::Build("Game.json", text);
  GameObject* g = Instantiate(*tpl);
  g->SetActive(true);
  return g;
}

TEST(Physics2DLayerCollisions, ATemplateIgnoresItsPairsWhileItRunsAndGivesThemBackWhenItCloses) {
  Engine engine;
  GameObject* area = Box("Area", {0, 0}, {20, 20}, true);
  area->layer = 10;
  GameObject* a = Ball("A", {-3, 0});
  GameObject* b = Ball("B", {3, 0});
  for (GameObject* g : {a, b}) {
    g->layer = 8;
    g->GetComponent<Rigidbody2D>()->gravityScale = 0;
  }
  auto& log = a->AddComponent<ContactLog>();

  GameObject* game = Start();
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 8));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
  a->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_GT(a->transform().position().x, 2.5f) << "A went through B";
  EXPECT_TRUE(log.lines.empty()) << "no trigger call from the area, no collision with B";

  // The game closes: the pairs are given back and take effect at once.
  Destroy(game);
  engine.Step(testing2d::kStep);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 10));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  a->GetComponent<Rigidbody2D>()->SetPosition({-3, 0});
  a->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_EQ(log.Count("TriggerEnter"), 1);
  EXPECT_EQ(log.Count("CollisionEnter"), 1);
  EXPECT_GT(b->transform().position().x, 3.2f) << "A pushed B";
  EXPECT_LT(a->transform().position().x, b->transform().position().x - 0.95f);
}

// Code and holders never undo each other; a pair is ignored while either says so.
TEST(Physics2DLayerCollisions, CodeAndHoldersKeepTheirOwnPairs) {
  Engine engine;
  Physics2D::IgnoreLayerCollision(8, 10);  // set by code before the game
  GameObject* first = Start();
  GameObject* second = Start();
  first->SetActive(false);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 8)) << "the second holder still holds it";
  Physics2D::IgnoreLayerCollision(8, 8, false);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 8)) << "code cannot switch on a held pair";
  second->SetActive(false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 10)) << "what code set stays";
  first->SetActive(true);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 8)) << "enabled again, it holds again";
  DestroyImmediate(first);
  DestroyImmediate(second);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 8));
}

TEST(Physics2DLayerCollisions, ALayerOutsideTheThirtyTwoIsRefusedWhenTheTemplateLoads) {
  Engine engine;
  for (const char* bad : {R"({"layer1": 8, "layer2": 32})", R"({"layer1": -1, "layer2": 3})"}) {
    const std::string text = std::string(R"({"name": "Game", "components": [{"type": "IgnoreLayerCollisions2D", "pairs": [)") +
                             bad + "]}]}";
    std::string error = "(no error)";
    try {
      TemplateLoader::Build("Game.json", text);
    } catch (const DataError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("Game.json"), std::string::npos) << error;
    EXPECT_NE(error.find("pairs"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
