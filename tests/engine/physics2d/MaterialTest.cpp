/*
 * Checks a physics material along its whole path: parsed from JSON, looked up as an asset, put on
 * a collider and felt in a bounce. The parsing test needs no engine and pins the defaults and the
 * error texts. The bounce test keeps one ball and floor and changes the material between drops, so
 * each stage starts from where the last one left the ball. The asset test writes real files to a
 * temporary folder, starts an engine on it and follows a template from its JSON to two independent
 * copies.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Physics2DTestUtil.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateLoader.h"

namespace engine {
namespace {

using testing2d::Ball;
using testing2d::Box;

// A key left out takes its default, so an empty object is a valid material with friction 0.4 and
// no bounce.
TEST(Physics2DMaterial, ReadsItsJsonAndRefusesBrokenFiles) {
  auto m = PhysicsMaterial2D::FromJson(R"({"friction": 0.1, "bounciness": 0.9})");
  ASSERT_TRUE(m);
  EXPECT_FLOAT_EQ(m->friction, 0.1f);
  EXPECT_FLOAT_EQ(m->bounciness, 0.9f);
  auto d = PhysicsMaterial2D::FromJson("{}");
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->friction, 0.4f);
  EXPECT_FLOAT_EQ(d->bounciness, 0.0f);

  // The message is searched for inside the error, so the parser may add text around it but must
  // keep these words. The last entry is a misspelt key: it has to be refused, or the author would
  // silently get the default friction.
  const struct {
    const char* text;
    const char* message;
  } broken[] = {
      {"not json", "not valid JSON"},
      {"[1, 2]", "expected an object"},
      {R"({"friction": "high"})", "\"friction\" must be a number"},
      {R"({"bounciness": -0.5})", "\"bounciness\" must not be negative"},
      {R"({"frictoin": 1})", "unknown key \"frictoin\""},
  };
  for (const auto& b : broken) {
    std::string error;
    EXPECT_EQ(PhysicsMaterial2D::FromJson(b.text, &error), nullptr) << b.text;
    EXPECT_NE(error.find(b.message), std::string::npos) << b.text << " -> " << error;
  }
}

// Peak height of the ball over the next `seconds`.
float Peak(Engine& engine, GameObject* ball, double seconds) {
  // Starts below any height the ball can have, so the first step replaces it.
  float peak = -1e9f;
  for (int i = 0; i < static_cast<int>(seconds / testing2d::kStep); ++i) {
    engine.Step(testing2d::kStep);
    peak = std::max(peak, ball->transform().position().y);
  }
  return peak;
}

// The rebound keeps 0.9 of the speed, and height goes with the square of speed, hence 0.81: 0.5 +
// 0.81 * 2.5 = 2.525 for the ball's centre.
TEST(Physics2DMaterial, BouncinessChangedAtRunTimeIsUsed) {
  Engine engine;
  Box("Floor", {0, -0.5f}, {20, 1});
  GameObject* ball = Ball("Ball", {0, 3});
  auto rubber = std::make_shared<PhysicsMaterial2D>();
  rubber->bounciness = 0.9f;
  ball->GetComponent<Collider2D>()->sharedMaterial = rubber;
  // Dropped from rest, the ball moves upwards only after it has hit the floor, so Peak measures
  // the rebound and not the starting height of 3.
  engine.RunUntil([&] { return ball->GetComponent<Rigidbody2D>()->velocity().y > 1; }, 2.0, testing2d::kStep);
  // Bounced back to about 0.81 of the drop (2.5 above the resting height).
  EXPECT_NEAR(Peak(engine, ball, 0.9), 0.5f + 0.81f * 2.5f, 0.25f);

  // Only the shared object is edited and the collider is not touched, so the new value must be
  // picked up at the next contact.
  rubber->bounciness = 0;
  engine.RunUntil([&] { return ball->GetComponent<Rigidbody2D>()->velocity().y < -1; }, 2.0, testing2d::kStep);
  engine.RunFor(1.0, testing2d::kStep);
  // With no bounce left, the ball rests with its centre one radius above the floor's top at y = 0.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);

  // Swapping the material works the same way.
  auto bouncy = std::make_shared<PhysicsMaterial2D>();
  bouncy->bounciness = 1;
  ball->GetComponent<Collider2D>()->sharedMaterial = bouncy;
  ball->transform().SetPosition(Vector3(0, 3, 0));
  engine.RunUntil([&] { return ball->GetComponent<Rigidbody2D>()->velocity().y > 1; }, 2.0, testing2d::kStep);
  // 2.6 lies above the 2.525 that the first material would give, so a pass shows that the new one
  // is in use.
  EXPECT_GT(Peak(engine, ball, 0.9), 2.6f);
}

// A throwaway assets folder with a manifest, removed again by the destructor. This object's
// address is part of the folder's name, so two that live at once in a process don't share one.
class TempAssets {
 public:
  TempAssets() {
    dir_ = std::filesystem::temp_directory_path() /
           ("physics2d_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir_ / "Resources" / "Mat");
  }
  ~TempAssets() {
    // With an error code, a failed removal is ignored instead of thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The path is relative to Resources, and only its Mat subfolder exists: a stream doesn't create
  // folders. The manifest is rewritten whole with each file, and both streams are temporaries, so
  // the files are closed before the call returns.
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir_ / "Resources" / rel) << text;
    manifest_ += rel + "\n";
    std::ofstream(dir_ / "manifest.txt") << manifest_;
  }
  std::string dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
  std::string manifest_;
};

TEST(Physics2DMaterial, AuthoredTemplateWithAMaterialAsset) {
  // Declared before the engine, so it is destroyed after it and the files outlast their user. The
  // files are also written before the engine starts.
  TempAssets assets;
  assets.Write("Mat/Bouncy.physicsMaterial2D", R"({"friction": 0, "bounciness": 0.75})");
  assets.Write("Mat/Broken.physicsMaterial2D", R"({"friction": -1})");
  EngineOptions options;
  options.assetsDir = assets.dir();
  Engine engine(options);

  auto m = Resources::Load<PhysicsMaterial2D>("Mat/Bouncy");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "Bouncy");
  EXPECT_FLOAT_EQ(m->bounciness, 0.75f);
  EXPECT_EQ(Resources::Load<PhysicsMaterial2D>("Mat/Broken"), nullptr);

  GameObject* tpl = TemplateLoader::Build("Puck.json", R"({
    "name": "Puck", "position": [1, 2, 0], "layer": 3,
    "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": -2, "drag": 0.5,
       "constraints": "FreezeRotation", "collisionDetectionMode": "Continuous"},
      {"type": "CircleCollider2D", "radius": 0.25, "offset": [0.5, 0], "sharedMaterial": {"asset": "Mat/Bouncy"}},
      {"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [0, 1]]], "isTrigger": true},
      {"type": "HingeJoint2D", "useMotor": true, "motor": {"motorSpeed": 45, "maxMotorTorque": 5},
       "limits": {"min": -10, "max": 10}}
    ]})");
  ASSERT_NE(tpl, nullptr);
  GameObject* a = Instantiate(*tpl);
  GameObject* b = Instantiate(*tpl);
  b->transform().SetPosition(Vector3(-5, 0, 0));
  auto* rb = a->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
  EXPECT_FLOAT_EQ(rb->gravityScale, -2.0f);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints2D::FreezeRotation);
  auto* circle = a->GetComponent<CircleCollider2D>();
  EXPECT_FLOAT_EQ(circle->radius, 0.25f);
  // The same pointer, not just equal values: the template's asset reference and Resources::Load
  // share one material.
  EXPECT_EQ(circle->sharedMaterial, m);
  EXPECT_TRUE(a->GetComponent<PolygonCollider2D>()->isTrigger);
  EXPECT_EQ(a->GetComponent<PolygonCollider2D>()->GetPath(0).size(), 3u);
  auto* hinge = a->GetComponent<HingeJoint2D>();
  EXPECT_FLOAT_EQ(hinge->motor.motorSpeed, 45.0f);
  EXPECT_FLOAT_EQ(hinge->limits.min, -10.0f);

  // Each copy is a body of its own.
  a->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  engine.Step(testing2d::kStep);
  EXPECT_EQ(b->GetComponent<Rigidbody2D>()->velocity(), Vector2::zero());
  // After one step the body is at (1.02, 2), so the circle's centre is at (1.52, 2) and the point
  // lies about 0.1 from it, inside the radius of 0.25. The triangle begins at y = 2, above the
  // point, so only the circle can answer.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.9f}, 1 << 3), circle);

  EXPECT_THROW(TemplateLoader::Build("Bad.json", R"({"name": "Bad", "components": [
      {"type": "Rigidbody2D", "bodyType": "Floating"}]})"),
               DataError);
}

}  // namespace
}  // namespace engine
