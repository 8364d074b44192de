/*
 * Checks that a Rigidbody2D and the Transform of its object agree while the engine steps 2D
 * physics, and that settings changed between steps take hold. Each test makes its own Engine
 * before the objects, which Ball and Box create without being handed it, then advances time with
 * RunFor in seconds or Steps in fixed steps and reads the results back. Many expected heights come
 * from free fall, 0.5 * 9.81 * t * t, or from the geometry of resting shapes, with tolerances for
 * the stepwise integration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Physics2DTestUtil.h"

namespace engine {
namespace {

using testing2d::Ball;
using testing2d::Box;
using testing2d::Steps;

TEST(Physics2DBody, BallComesToRestOnTheFloor) {
  Engine engine;
  // Centred at y -0.5 and 1 high, the floor has its top at 0, so a ball of radius 0.5 rests with
  // its centre at 0.5.
  Box("Floor", {0, -0.5f}, {20, 1});
  GameObject* ball = Ball("Ball", {0, 3});
  engine.RunFor(3.0, testing2d::kStep);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().magnitude(), 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(ball->transform().position().z, 0.0f);
}

TEST(Physics2DBody, WorldZAndTiltOfTheTransformAreKept) {
  Engine engine;
  GameObject* ball = Ball("Ball", {0, 0});
  ball->transform().SetPosition(Vector3(0, 0, 4));
  // With no drag the spin stays at 90 degrees per second, and 50 steps make one second, so the
  // ball turns by 90 degrees.
  ball->GetComponent<Rigidbody2D>()->angularDrag = 0;
  ball->GetComponent<Rigidbody2D>()->SetAngularVelocity(90);
  Steps(engine, 50);
  EXPECT_FLOAT_EQ(ball->transform().position().z, 4.0f);
  EXPECT_NEAR(ball->transform().position().y, -0.5f * 9.81f * 1.0f, 0.15f);
  // Counter-clockwise about z, as the transform sees it.
  EXPECT_NEAR(ball->transform().eulerAngles().z, 90.0f, 1.0f);
}

TEST(Physics2DBody, NegativeGravityScalePullsUp) {
  Engine engine;
  GameObject* ball = Ball("Ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->gravityScale = -1;
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_NEAR(ball->transform().position().y, 0.5f * 9.81f, 0.15f);
  EXPECT_GT(rb->velocity().y, 9.0f);

  rb->gravityScale = 0;  // picked up at the next step
  // Taken before the steps: had the old scale lasted, ten steps (0.2 s) would add about 1.96 to
  // the speed, far beyond the tolerance.
  Vector2 v = rb->velocity();
  Steps(engine, 10);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-3f);
}

TEST(Physics2DBody, BodyTypeSwitchesAtRunTime) {
  Engine engine;
  GameObject* ball = Ball("Ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  Steps(engine, 25);
  float y = ball->transform().position().y;
  ASSERT_LT(y, -0.5f);

  // The ball is still falling at this point, so the switch must also drop the speed it had, not
  // just hold its position.
  rb->bodyType = RigidbodyType2D::Static;
  Steps(engine, 25);
  EXPECT_FLOAT_EQ(ball->transform().position().y, y);
  EXPECT_EQ(rb->velocity(), Vector2::zero());

  rb->SetIsKinematic(true);
  rb->SetVelocity({2, 0});  // acts on the switched body at once
  Steps(engine, 50);
  // Two units per second for one second; a kinematic body feels no gravity, so y stays put.
  EXPECT_NEAR(ball->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, y, 1e-4f);

  rb->bodyType = RigidbodyType2D::Dynamic;
  Steps(engine, 25);
  EXPECT_LT(ball->transform().position().y, y - 0.5f);
}

TEST(Physics2DBody, FrozenPositionXHoldsThatAxisOnly) {
  Engine engine;
  // Turned by -30 degrees, the ramp slopes down to the right, so its contact alone would push a
  // free ball along x.
  Box("Ramp", {0, -2}, {10, 1})->transform().SetEulerAngles(Vector3(0, 0, -30));
  GameObject* ball = Ball("Ball", {0, 1});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->constraints = RigidbodyConstraints2D::FreezePositionX;
  rb->SetVelocity({5, 0});
  for (int i = 0; i < 100; ++i) {
    rb->AddForce({20, 0});
    engine.Step(testing2d::kStep);
  }
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
  // It fell onto the ramp and stays there (the ramp cannot push it sideways).
  EXPECT_LT(ball->transform().position().y, 0.0f);
  // The ramp's half height and the ball's radius add up to 1 across the slope, which is 1 /
  // cos(30) = 1.155 straight up, so the ball settles near y -0.85.
  EXPECT_GT(ball->transform().position().y, -2.0f);

  rb->constraints = RigidbodyConstraints2D::FreezeAll;
  Vector3 p = ball->transform().position();
  rb->SetVelocity({3, 3});
  Steps(engine, 20);
  EXPECT_NEAR(ball->transform().position().x, p.x, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, p.y, 1e-4f);
}

TEST(Physics2DBody, KinematicMovePositionArrivesInTheNextStep) {
  Engine engine;
  GameObject* paddle = Ball("Paddle", {0, 0}, 0.5f, RigidbodyType2D::Kinematic);
  auto* rb = paddle->GetComponent<Rigidbody2D>();
  rb->MovePosition({5, 0});  // farther than Box2D lets a body travel in one step
  engine.Step(testing2d::kStep);
  EXPECT_NEAR(paddle->transform().position().x, 5.0f, 1e-4f);
  // The jump must not leave a speed behind that would carry the paddle on in later steps.
  EXPECT_EQ(rb->velocity(), Vector2::zero());
  rb->MoveRotation(45);
  engine.Step(testing2d::kStep);
  EXPECT_NEAR(rb->rotation(), 45.0f, 1e-3f);
  EXPECT_NEAR(paddle->transform().eulerAngles().z, 45.0f, 1e-2f);
}

TEST(Physics2DBody, TransformMovedByCodeTeleportsTheBody) {
  Engine engine;
  GameObject* ball = Ball("Ball", {0, 0});
  ball->GetComponent<Rigidbody2D>()->gravityScale = 0;
  engine.Step(testing2d::kStep);
  ball->transform().SetPosition(Vector3(7, 3, 0));
  // No step has run since the move, so the query itself has to take in the new transform.
  EXPECT_EQ(Physics2D::OverlapPoint({7, 3}), ball->GetComponent<Collider2D>());
  engine.Step(testing2d::kStep);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->position().x, 7.0f, 1e-5f);
}

TEST(Physics2DBody, LayerCollisionMatrix) {
  Engine engine;
  Box("Floor", {0, -0.5f}, {20, 1})->layer = 9;
  GameObject* ghost = Ball("Ghost", {-2, 2});
  ghost->layer = 8;
  GameObject* solid = Ball("Solid", {2, 2});
  Physics2D::IgnoreLayerCollision(8, 9);
  // Asked in the reverse order of the call above, as a pair of layers has no direction; layer 8
  // against itself is untouched.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  engine.RunFor(1.5, testing2d::kStep);
  EXPECT_LT(ghost->transform().position().y, -2.0f);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);

  // A layer changed at run time is picked up too.
  solid->layer = 8;
  // The ball already rests on the floor here, so the change has to end a standing contact as well
  // as prevent new ones.
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_LT(solid->transform().position().y, -1.0f);
}

TEST(Physics2DBody, IgnoredPairOfCollidersPassesThrough) {
  Engine engine;
  GameObject* floor = Box("Floor", {0, -0.5f}, {20, 1});
  GameObject* ghost = Ball("Ghost", {-2, 1});
  GameObject* solid = Ball("Solid", {2, 1});
  Physics2D::IgnoreCollision(*ghost->GetComponent<Collider2D>(), *floor->GetComponent<Collider2D>());
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(*floor->GetComponent<Collider2D>(), *ghost->GetComponent<Collider2D>()));
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_LT(ghost->transform().position().y, -1.0f);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
}

TEST(Physics2DBody, SleepingAndSimulation) {
  Engine engine;
  Box("Floor", {0, -0.5f}, {20, 1});
  auto* sleeper = Ball("Sleeper", {-2, 0.6f})->GetComponent<Rigidbody2D>();
  auto* insomniac = Ball("Insomniac", {2, 0.6f})->GetComponent<Rigidbody2D>();
  insomniac->sleepMode = RigidbodySleepMode2D::NeverSleep;
  engine.RunFor(2.0, testing2d::kStep);
  EXPECT_TRUE(sleeper->IsSleeping());
  EXPECT_FALSE(insomniac->IsSleeping());
  sleeper->WakeUp();
  EXPECT_TRUE(sleeper->IsAwake());
  sleeper->Sleep();
  EXPECT_TRUE(sleeper->IsSleeping());

  // Not simulated: it hangs where it is and queries do not find it; then it falls again.
  auto* hanging = Ball("Hanging", {6, 3})->GetComponent<Rigidbody2D>();
  hanging->simulated = false;
  engine.RunFor(0.5, testing2d::kStep);
  EXPECT_FLOAT_EQ(hanging->position().y, 3.0f);
  EXPECT_EQ(Physics2D::OverlapPoint({6, 3}), nullptr);
  hanging->simulated = true;
  engine.RunFor(0.5, testing2d::kStep);
  EXPECT_LT(hanging->position().y, 2.0f);
}

TEST(Physics2DBody, ExplicitAndAutomaticMass) {
  Engine engine;
  GameObject* g = Ball("Ball", {0, 0}, 1.0f);
  auto* rb = g->GetComponent<Rigidbody2D>();
  rb->gravityScale = 0;
  rb->mass = 2;
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  // An impulse acts at once, without a step: 4 / 2 = 2.
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
  // A disc's inertia about its centre is m r^2 / 2.
  EXPECT_NEAR(rb->inertia(), 1.0f, 1e-3f);

  rb->useAutoMass = true;
  g->GetComponent<Collider2D>()->density = 2;
  // Brings the body up to date without a step; the mass is then area times density, pi * 1 * 1 *
  // 2.
  Physics2D::SyncTransforms();
  EXPECT_NEAR(rb->mass, 2.0f * Math::PI, 1e-3f);
}

}  // namespace
}  // namespace engine
