// Bodies moved by code: kinematic moves reach the solver as velocities (and push with them),
// nothing is pressed through a wall, a body switched to dynamic keeps only what code set, and a
// dynamic child follows its moving parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "Physics2DTestUtil.h"

namespace engine {
namespace {

using testing2d::Ball;
using testing2d::Box;
using testing2d::ContactLog;
using testing2d::Steps;

Rigidbody2D& Body(GameObject* g) { return *g->GetComponent<Rigidbody2D>(); }

// A weightless puck as air hockey has it: small, light, continuous.
Rigidbody2D& Puck(Vector2 at) {
  Rigidbody2D& rb = Body(Ball("Puck", at, 0.45f));
  rb.gravityScale = 0;
  rb.mass = 0.4f;
  rb.drag = 0.35f;
  rb.collisionDetectionMode = CollisionDetectionMode2D::Continuous;
  rb.sleepMode = RigidbodySleepMode2D::NeverSleep;
  return rb;
}

// How code moves a kinematic paddle to `to` for the coming step.
struct WayToMove {
  const char* name;
  std::function<void(Rigidbody2D&, Vector2 to)> move;
};

void PrintTo(const WayToMove& w, std::ostream* os) { *os << w.name; }

const WayToMove kWays[] = {
    {"MovePosition", [](Rigidbody2D& rb, Vector2 to) { rb.MovePosition(to); }},
    {"Transform", [](Rigidbody2D& rb, Vector2 to) { rb.transform().SetPosition(Vector3(to.x, to.y, 0)); }},
    {"Parent",
     [](Rigidbody2D& rb, Vector2 to) {
       // The paddle sits at its parent's origin; the parent is moved, as a tween would.
       Transform* p = rb.transform().parent();
       p->SetPosition(Vector3(to.x, to.y, 0));
     }},
};

GameObject* Paddle(const WayToMove& way, Vector2 at, float radius = 0.8f) {
  GameObject* paddle = Ball("Paddle", at, radius, RigidbodyType2D::Kinematic);
  if (std::string(way.name) == "Parent") {
    GameObject* hand = GameObject::Create("Hand");
    hand->transform().SetPosition(Vector3(at.x, at.y, 0));
    paddle->transform().SetParent(&hand->transform(), true);
  }
  return paddle;
}

class KinematicMove : public ::testing::TestWithParam<WayToMove> {};

// A paddle driven at 20 units a second into a resting ball hits it at that speed: the ball flies
// off faster than the paddle, and both contact sides see the paddle's speed.
TEST_P(KinematicMove, ReachesTheSolverAsAVelocity) {
  const WayToMove& way = GetParam();
  Engine engine;
  Rigidbody2D& ball = Puck({3, 0});
  ContactLog& log = ball.gameObject().AddComponent<ContactLog>();
  Rigidbody2D& paddle = Body(Paddle(way, {0, 0}));
  Steps(engine, 1);
  for (int i = 1; i <= 10; ++i) {
    way.move(paddle, {0.4f * static_cast<float>(i), 0});
    engine.Step(testing2d::kStep);
    EXPECT_NEAR(paddle.position().x, 0.4f * static_cast<float>(i), 1e-4f) << "the paddle arrives exactly";
    EXPECT_NEAR(paddle.transform().position().x, 0.4f * static_cast<float>(i), 1e-4f);
  }
  EXPECT_EQ(paddle.velocity(), Vector2::zero()) << "a paddle moved by code keeps the velocity code set";
  ASSERT_FALSE(log.collisions.empty());
  EXPECT_NEAR(log.collisions.front().relativeVelocity.magnitude(), 20.0f, 0.5f);
  EXPECT_NEAR(ball.velocity().x, 20.0f, 0.5f) << "pushed along at the paddle's own speed";
  EXPECT_GT(ball.position().x, paddle.position().x + 1.2f);
}

// A teleport places the body and pushes nothing on the way.
TEST(Physics2DKinematic, SetPositionIsATeleport) {
  Engine engine;
  Rigidbody2D& ball = Puck({3, 0});
  Rigidbody2D& paddle = Body(Ball("Paddle", {0, 0}, 0.8f, RigidbodyType2D::Kinematic));
  Steps(engine, 1);
  paddle.SetPosition({6, 0});
  Steps(engine, 5);
  EXPECT_FLOAT_EQ(paddle.position().x, 6);
  EXPECT_NEAR(ball.position().x, 3, 1e-4f);
  EXPECT_EQ(ball.velocity(), Vector2::zero());
}

// Box2D lets a body travel 2 units in one step: a move of 9 units is made in sub-steps, so the
// ball in the way is hit (and its contact reported, though it bounced off within the step), not
// jumped over.
TEST_P(KinematicMove, LongerThanOneStepAllowsStillPushes) {
  const WayToMove& way = GetParam();
  Engine engine;
  Rigidbody2D& ball = Puck({4, 0});
  auto bouncy = std::make_shared<PhysicsMaterial2D>();
  bouncy->bounciness = 1;
  ball.GetComponent<Collider2D>()->sharedMaterial = bouncy;
  ContactLog& log = ball.gameObject().AddComponent<ContactLog>();
  Rigidbody2D& paddle = Body(Paddle(way, {0, 0}));
  Steps(engine, 1);
  way.move(paddle, {9, 0});
  engine.Step(testing2d::kStep);
  EXPECT_NEAR(paddle.position().x, 9, 1e-4f);
  EXPECT_GT(ball.position().x, 9.5f) << "the ball went ahead of the paddle";
  EXPECT_GT(ball.velocity().x, 100.0f);
  EXPECT_EQ(log.Count("CollisionEnter"), 1);
  Steps(engine, 2);
  EXPECT_EQ(log.Count("CollisionExit"), 1) << "a contact that ended within the step ends at the next";
}

INSTANTIATE_TEST_SUITE_P(Ways, KinematicMove, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<WayToMove>& i) { return std::string(i.param.name); });

// A paddle driven at 60 units a second into a puck held against a wall, as a finger drags it:
// at every step the puck stays on the table side of the wall, straight on or off centre.
TEST(Physics2DKinematic, APaddleDrivenAt60IntoAPuckAgainstAWallNeverPressesItThrough) {
  struct Case {
    float offset;  // of the puck from the paddle's line
    float stop;    // where the paddle's centre stops (its radius from the wall, or in the wall)
  } cases[] = {{0, 4.2f}, {0.1f, 4.2f}, {0.5f, 4.2f}, {0, 6}, {0.3f, 6}, {1.0f, 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << k.offset << " stop " << k.stop);
    Engine engine;
    Box("Wall", {5.5f, 0}, {1, 22});  // its inner face at x = 5
    Rigidbody2D& puck = Puck({4.54f, k.offset});
    Rigidbody2D& paddle = Body(Ball("Paddle", {0, 0}, 0.8f, RigidbodyType2D::Kinematic));
    paddle.collisionDetectionMode = CollisionDetectionMode2D::Continuous;
    float farthest = -100;
    for (int i = 0; i < 60; ++i) {
      paddle.MovePosition({std::min(k.stop, paddle.position().x + 60 * 0.02f), 0});
      engine.Step(testing2d::kStep);
      farthest = std::max(farthest, puck.position().x);
    }
    EXPECT_LE(farthest, 5 - 0.45f + 0.02f) << "the puck was pressed into the wall";
  }
  // Into a square corner, along the diagonal and off it.
  for (float skew : {0.0f, 0.15f}) {
    SCOPED_TRACE(::testing::Message() << "corner, skew " << skew);
    Engine engine;
    Box("Wall", {5.5f, 0}, {1, 22});
    Box("Top", {0, 5.5f}, {22, 1});
    Rigidbody2D& puck = Puck({4.552f, 4.552f});  // touching both walls
    Rigidbody2D& paddle = Body(Ball("Paddle", {0, 0}, 0.8f, RigidbodyType2D::Kinematic));
    const Vector2 way = Vector2{1, 1 - skew}.normalized();
    float farthest = -100;
    for (int i = 0; i < 60; ++i) {
      const Vector2 to = paddle.position() + way * (60 * 0.02f);
      paddle.MovePosition({std::min(4.2f, to.x), std::min(4.2f, to.y)});
      engine.Step(testing2d::kStep);
      farthest = std::max({farthest, puck.position().x, puck.position().y});
    }
    EXPECT_LE(farthest, 5 - 0.45f + 0.02f) << "the puck was pressed out of the corner";
  }
}

// Box2D sweeps a dynamic body only against static and kinematic bodies unless it is a bullet: a
// small body moving more than half its size in a step is swept against dynamic bodies too,
// whatever its authored mode.
TEST(Physics2DKinematic, AFastSmallBodyCollidesContinuouslyWhateverItsMode) {
  Engine engine;
  Rigidbody2D& board = Box("Plank", {6, 0}, {0.2f, 4})->AddComponent<Rigidbody2D>();
  board.gravityScale = 0;
  board.mass = 50;
  Rigidbody2D& shot = Body(Ball("Shot", {0, 0.3f}, 0.1f));
  shot.gravityScale = 0;
  ASSERT_EQ(shot.collisionDetectionMode, CollisionDetectionMode2D::Discrete);
  shot.SetVelocity({100, 0});  // 2 units a step, the most Box2D lets a body travel
  Steps(engine, 10);
  EXPECT_LT(shot.position().x, board.position().x - 0.18f) << "it went through the plank";
  EXPECT_GT(board.velocity().x, 0.0f) << "the plank was hit";
}

// ---- switching to dynamic ----

TEST(Physics2DKinematic, ABodySwitchedToDynamicKeepsOnlyTheVelocityCodeSet) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody2D&, int step)> drive;  // while kinematic, every step
    Vector2 after;  // its velocity once dynamic
  } cases[] = {
      {"MovePosition", [](Rigidbody2D& rb, int i) { rb.MovePosition({0.3f * static_cast<float>(i), 0}); }, {0, 0}},
      {"Transform", [](Rigidbody2D& rb, int i) { rb.transform().SetPosition(Vector3(0.3f * static_cast<float>(i), 0, 0)); },
       {0, 0}},
      {"Velocity", [](Rigidbody2D& rb, int i) { if (i == 1) rb.SetVelocity({15, 0}); }, {15, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Engine engine;
    Rigidbody2D& rb = Body(Ball("Body", {0, 0}, 0.5f, RigidbodyType2D::Kinematic));
    rb.gravityScale = 0;
    rb.angularDrag = 0;
    for (int i = 1; i <= 10; ++i) {
      k.drive(rb, i);
      engine.Step(testing2d::kStep);
    }
    const float x = rb.position().x;
    ASSERT_GT(x, 2.5f) << "it moved while kinematic";
    rb.SetIsKinematic(false);
    EXPECT_EQ(rb.velocity(), k.after);
    Steps(engine, 10);
    EXPECT_NEAR(rb.position().x, x + k.after.x * 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(rb.angularVelocity(), 0);
  }
}

// ---- a moving parent ----

// A dynamic body on a child of a turning arm goes round with it at every step, and the world's
// view of it (queries) agrees with the transform.
TEST(Physics2DKinematic, ADynamicChildFollowsItsMovingParent) {
  Engine engine;
  GameObject* arm = GameObject::Create("Arm");
  GameObject* hand = GameObject::Create("Hand");
  hand->transform().SetParent(&arm->transform(), false);
  hand->transform().SetLocalPosition(Vector3(3, 0, 0));
  GameObject* ball = Ball("Ball", {0, 0}, 0.4f);
  Rigidbody2D& rb = Body(ball);
  rb.gravityScale = 0;
  ball->transform().SetParent(&hand->transform(), false);
  ball->transform().SetLocalPosition(Vector3::zero());
  for (int i = 1; i <= 45; ++i) {
    arm->transform().SetLocalEulerAngles(Vector3(0, 0, -2.0f * static_cast<float>(i)));
    engine.Step(1.0 / 60);
    const Vector3 want = hand->transform().position();
    ASSERT_NEAR(ball->transform().position().x, want.x, 1e-3f) << "frame " << i;
    ASSERT_NEAR(ball->transform().position().y, want.y, 1e-3f) << "frame " << i;
  }
  EXPECT_LT(hand->transform().position().y, -2.9f) << "a quarter turn round";
  EXPECT_EQ(Physics2D::OverlapPoint({0, -3}), ball->GetComponent<Collider2D>());
}

}  // namespace
}  // namespace engine
