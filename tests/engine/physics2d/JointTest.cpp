#include <gtest/gtest.h>

#include "Physics2DTestUtil.h"

namespace engine {
namespace {

using testing2d::Ball;
using testing2d::Box;
using testing2d::Steps;

TEST(Physics2DJoints, HingeMotorReachesItsSpeedAndStopsAtItsLimit) {
  Engine engine;
  GameObject* bar = Box("Bar", {1, 2}, {2, 0.2f});
  auto& rb = bar->AddComponent<Rigidbody2D>();
  auto& hinge = bar->AddComponent<HingeJoint2D>();
  hinge.useMotor = true;
  hinge.motor.motorSpeed = 90;
  hinge.motor.maxMotorTorque = 1000;
  engine.RunFor(0.5, testing2d::kStep);
  EXPECT_NEAR(hinge.jointSpeed(), 90.0f, 1.0f);
  // The motor turns the world relative to the bar: the bar itself turns clockwise.
  EXPECT_NEAR(rb.angularVelocity(), -90.0f, 1.0f);
  EXPECT_NEAR((rb.position() - Vector2(1, 2)).magnitude(), 0.0f, 0.01f);  // pinned at its anchor
  EXPECT_NEAR(hinge.connectedAnchor.x, 1.0f, 1e-5f);  // configured to the anchor's world point

  hinge.useLimits = true;
  hinge.limits.min = -30;
  hinge.limits.max = 60;
  engine.RunFor(2.0, testing2d::kStep);
  EXPECT_NEAR(hinge.jointAngle(), 60.0f, 1.0f);
  EXPECT_NEAR(hinge.jointSpeed(), 0.0f, 1.0f);
  EXPECT_NEAR(bar->transform().eulerAngles().z, 300.0f, 1.0f);

  hinge.motor.motorSpeed = -90;
  engine.RunFor(2.0, testing2d::kStep);
  EXPECT_NEAR(hinge.jointAngle(), -30.0f, 1.0f);

  // Disabled, the joint lets go; enabled again, it holds where the bar is then.
  hinge.SetEnabled(false);
  engine.RunFor(0.5, testing2d::kStep);
  EXPECT_FALSE(hinge.isJointActive());
  float y = rb.position().y;
  EXPECT_LT(y, 1.0f);
  hinge.useMotor = false;
  hinge.autoConfigureConnectedAnchor = true;
  hinge.SetEnabled(true);
  engine.RunFor(0.5, testing2d::kStep);
  EXPECT_TRUE(hinge.isJointActive());
  EXPECT_NEAR(rb.position().y, y, 0.05f);
}

TEST(Physics2DJoints, TargetJointDragsTheBodyToTheTarget) {
  Engine engine;
  GameObject* ball = Ball("Ball", {0, 0});
  auto& target = ball->AddComponent<TargetJoint2D>();
  engine.Step(testing2d::kStep);
  EXPECT_NEAR(target.target().magnitude(), 0.0f, 0.01f);  // started at the anchor
  target.SetTarget({3, 2});
  EXPECT_FALSE(target.autoConfigureTarget);
  engine.RunFor(2.0, testing2d::kStep);
  EXPECT_NEAR((ball->GetComponent<Rigidbody2D>()->position() - Vector2(3, 2)).magnitude(), 0.0f, 0.05f);
  target.maxForce = 1;  // too weak to hold the ball up
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_LT(ball->GetComponent<Rigidbody2D>()->position().y, 0.0f);
}

TEST(Physics2DJoints, DistanceRopeAndSpring) {
  Engine engine;
  // A rod: the ball swings at distance 2 from the world point (0, 5).
  GameObject* rodBall = Ball("Rod", {0, 3});
  auto& rod = rodBall->AddComponent<DistanceJoint2D>();
  rod.connectedAnchor = {0, 5};
  rodBall->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
  // A rope 2 long from (10, 5): the ball falls from (10, 4) until it is taut.
  GameObject* ropeBall = Ball("Rope", {10, 4});
  auto& rope = ropeBall->AddComponent<DistanceJoint2D>();
  rope.connectedAnchor = {10, 5};
  rope.autoConfigureDistance = false;
  rope.distance = 2;
  rope.maxDistanceOnly = true;
  // A spring of rest length 1 from (20, 5): it sags by m g / k.
  GameObject* springBall = Ball("Spring", {20, 4});
  auto& spring = springBall->AddComponent<SpringJoint2D>();
  spring.connectedAnchor = {20, 5};
  spring.frequency = 2;
  spring.dampingRatio = 1;
  engine.RunFor(3.0, testing2d::kStep);
  EXPECT_NEAR(rod.distance, 2.0f, 1e-4f);
  EXPECT_NEAR((rodBall->GetComponent<Rigidbody2D>()->position() - Vector2(0, 5)).magnitude(), 2.0f, 0.02f);
  EXPECT_NEAR(ropeBall->GetComponent<Rigidbody2D>()->position().y, 3.0f, 0.02f);
  float k = 1.0f * (2 * Math::PI * 2) * (2 * Math::PI * 2);
  EXPECT_NEAR(springBall->GetComponent<Rigidbody2D>()->position().y, 4.0f - 9.81f / k, 0.02f);
}

TEST(Physics2DJoints, SliderHoldsTheBodyOnItsLine) {
  Engine engine;
  GameObject* block = Box("Block", {0, 1}, {1, 1});
  auto& rb = block->AddComponent<Rigidbody2D>();
  auto& slider = block->AddComponent<SliderJoint2D>();
  slider.angle = 0;
  slider.useLimits = true;
  slider.limits.min = -1;
  slider.limits.max = 1;
  rb.SetVelocity({5, 0});
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_NEAR(rb.position().y, 1.0f, 0.01f);  // gravity cannot pull it off the line
  EXPECT_NEAR(rb.position().x, 1.0f, 0.02f);  // stopped by the limit
  EXPECT_NEAR(std::fabs(slider.jointTranslation()), 1.0f, 0.02f);
}

TEST(Physics2DJoints, WheelAndFixedJoints) {
  Engine engine;
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<EdgeCollider2D>().points = {{-50, 0}, {50, 0}};
  // A cart: the wheel joint sits on the chassis and drives the wheel (clockwise rolls right).
  GameObject* chassis = Box("Chassis", {0, 1.2f}, {1.5f, 0.3f});
  chassis->AddComponent<Rigidbody2D>().constraints = RigidbodyConstraints2D::FreezeRotation;  // one wheel only
  GameObject* wheel = Ball("Wheel", {0, 0.5f}, 0.5f);
  auto& axle = chassis->AddComponent<WheelJoint2D>();
  axle.connectedBody = wheel->GetComponent<Rigidbody2D>();
  axle.anchor = {0, -0.7f};
  axle.useMotor = true;
  axle.motor.motorSpeed = -360;
  axle.motor.maxMotorTorque = 50;
  // Two boxes welded side by side keep their offset through a fall.
  GameObject* left = Box("Left", {10, 3}, {1, 1});
  left->AddComponent<Rigidbody2D>();
  GameObject* right = Box("Right", {11, 3}, {1, 1});
  right->AddComponent<Rigidbody2D>();
  left->AddComponent<FixedJoint2D>().connectedBody = right->GetComponent<Rigidbody2D>();
  engine.RunFor(2.0, testing2d::kStep);
  EXPECT_TRUE(axle.isJointActive());
  EXPECT_GT(chassis->transform().position().x, 1.0f);
  EXPECT_LT(axle.jointSpeed(), -100.0f);
  EXPECT_GT(chassis->transform().position().y, wheel->transform().position().y);
  Vector2 offset = right->GetComponent<Rigidbody2D>()->position() - left->GetComponent<Rigidbody2D>()->position();
  EXPECT_NEAR(offset.x, 1.0f, 0.02f);
  EXPECT_NEAR(offset.y, 0.0f, 0.02f);
  EXPECT_NEAR(left->transform().position().y, 0.5f, 0.03f);
}

TEST(Physics2DJoints, BreakForceDestroysTheJoint) {
  Engine engine;
  GameObject* ball = Ball("Ball", {0, 3});
  auto& rod = ball->AddComponent<DistanceJoint2D>();
  rod.connectedAnchor = {0, 5};
  rod.breakForce = 5;  // less than the ball's weight
  Ref<DistanceJoint2D> ref(&rod);
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_FALSE(ref);
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

TEST(Physics2DJoints, JointWithoutABodyStaysInert) {
  Engine engine;
  GameObject* g = Box("Loose", {0, 0}, {1, 1});
  auto& hinge = g->AddComponent<HingeJoint2D>();
  Steps(engine, 5);
  EXPECT_FALSE(hinge.isJointActive());
  g->AddComponent<Rigidbody2D>();
  Steps(engine, 1);
  EXPECT_TRUE(hinge.isJointActive());
}

}  // namespace
}  // namespace engine
