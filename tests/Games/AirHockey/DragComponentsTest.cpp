// The two general drag components of the air-hockey namespace on a bare scene: fingers pulling
// 2D bodies on springs, each finger its own body, and the mouse pulling a 3D body.
#include <gtest/gtest.h>

#include "Games/AirHockey/MultiDragRigidbody2DNuovo.h"
#include "Games/AirHockey/NewDragRigidbody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHarness.h"

using Quorvane::Vessaros::AirHockey::MultiDragRigidbody2DNuovo;
using Quorvane::Vessaros::AirHockey::NewDragRigidbody;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class DragComponentsTest : public ::testing::Test {
 protected:
  engine::TestHarness h;
  engine::Camera* cam = nullptr;

  void SetUp() override {
    GameObject* c = GameObject::Create("Main Camera");
    c->tag = "MainCamera";
    c->transform().SetPosition({0, 0, -10});
    cam = &c->AddComponent<engine::Camera>();  // 10 units of half height: 64 pixels a unit
  }
  static Vector2 Pixel(Vector2 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

  engine::Rigidbody2D& Disco(const char* name, Vector2 at, bool kinematic = false) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition({at.x, at.y, 0});
    auto& rb = g->AddComponent<engine::Rigidbody2D>();
    rb.gravityScale = 0;
    rb.drag = 0.25f;
    rb.angularDrag = 0.5f;
    if (kinematic) rb.bodyType = engine::RigidbodyType2D::Kinematic;
    g->AddComponent<engine::CircleCollider2D>().radius = 0.5f;
    return rb;
  }
  static Vector2 Pos(const engine::Rigidbody2D& rb) { return rb.position(); }
};

TEST_F(DragComponentsTest, EachFingerPullsItsOwnBodyAndLetsItGoWithItsDrags) {
  auto& m = GameObject::Create("Drag")->AddComponent<MultiDragRigidbody2DNuovo>();
  auto& a = Disco("A", {-3, -4});
  auto& b = Disco("B", {3, 4});
  auto& c = Disco("C", {0, 0});
  h.Step();
  ASSERT_NE(m.Dragger(0), nullptr);
  ASSERT_NE(m.Dragger(1), nullptr);
  EXPECT_EQ(m.Dragger(0)->name, "Dragger1");
  EXPECT_EQ(m.Dragger(1)->name, "Dragger2");
  EXPECT_EQ(m.Dragger(2), nullptr);

  // Two fingers down at once, one on each body; a third finger (number 2) is not counted.
  h.FingerDown(0, Pixel({-3, -4}));
  h.FingerDown(1, Pixel({3, 4}));
  h.FingerDown(2, Pixel({0, 0}));
  h.Step();
  EXPECT_FLOAT_EQ(a.drag, 1);
  EXPECT_FLOAT_EQ(a.angularDrag, 5);
  EXPECT_FLOAT_EQ(b.drag, 1);
  EXPECT_FLOAT_EQ(c.drag, 0.25f);
  auto* mollaA = m.Dragger(0)->GetComponent<engine::SpringJoint2D>();
  ASSERT_NE(mollaA, nullptr);
  EXPECT_EQ(mollaA->connectedBody.get(), &a);
  EXPECT_FLOAT_EQ(mollaA->distance, 0.2f);
  EXPECT_FLOAT_EQ(mollaA->frequency, 1.8f);

  // Each finger moves its own way; each body follows only its own finger.
  for (int i = 1; i <= 60; ++i) {
    const float k = static_cast<float>(i) / 60;
    h.FingerMove(0, Pixel({-3 - 3 * k, -4}));
    h.FingerMove(1, Pixel({3, 4 + 3 * k}));
    h.FingerMove(2, Pixel({2 * k, 0}));
    h.Step();
  }
  h.RunFor(2);
  EXPECT_NEAR(Pos(a).x, -6, 0.5f);
  EXPECT_NEAR(Pos(a).y, -4, 0.5f);
  EXPECT_NEAR(Pos(b).x, 3, 0.5f);
  EXPECT_NEAR(Pos(b).y, 7, 0.5f);
  EXPECT_NEAR(Pos(c).x, 0, 1e-3f);

  // Lifting a finger gives its body its own drags back and unhooks the spring.
  h.FingerUp(0);
  h.Step(2);
  EXPECT_FLOAT_EQ(a.drag, 0.25f);
  EXPECT_FLOAT_EQ(a.angularDrag, 0.5f);
  EXPECT_EQ(mollaA->connectedBody.get(), nullptr);
  EXPECT_FALSE(mollaA->enabled());
  EXPECT_FLOAT_EQ(b.drag, 1);  // still held
  h.FingerUp(1);
  h.FingerUp(2);
  h.Step(2);
  EXPECT_FLOAT_EQ(b.drag, 0.25f);
  EXPECT_TRUE(h.logs().empty());
}

TEST_F(DragComponentsTest, KinematicBodiesAndEmptySpaceAreNotTaken) {
  auto& m = GameObject::Create("Drag")->AddComponent<MultiDragRigidbody2DNuovo>();
  m.forzaValoriDrag = true;
  m.dragNormale = 0.75f;
  auto& k = Disco("K", {0, 0}, true);
  auto& d = Disco("D", {4, 0});
  h.Step();
  h.FingerDown(0, Pixel({0, 0}));   // a kinematic body
  h.FingerDown(1, Pixel({-5, 5}));  // nothing there
  h.Step();
  EXPECT_FLOAT_EQ(k.drag, 0.25f);
  EXPECT_EQ(m.Dragger(0)->GetComponent<engine::SpringJoint2D>()->connectedBody.get(), nullptr);
  EXPECT_EQ(m.Dragger(1)->GetComponent<engine::SpringJoint2D>()->connectedBody.get(), nullptr);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  // With forced drag values the body is given them on release, not the ones it had.
  h.FingerDown(0, Pixel({4, 0}));
  h.Step();
  EXPECT_FLOAT_EQ(d.drag, 1);
  h.FingerUp(0);
  h.Step(2);
  EXPECT_FLOAT_EQ(d.drag, 0.75f);
}

TEST_F(DragComponentsTest, ABodyDestroyedWhileHeldEndsTheDrag) {
  auto& m = GameObject::Create("Drag")->AddComponent<MultiDragRigidbody2DNuovo>();
  auto& a = Disco("A", {0, 0});
  h.Step();
  h.FingerDown(0, Pixel({0, 0}));
  h.Step();
  engine::Destroy(&a.gameObject());
  h.FingerMove(0, Pixel({1, 1}));
  h.Step(3);
  h.FingerUp(0);
  h.Step(2);
  EXPECT_EQ(m.Dragger(0)->GetComponent<engine::SpringJoint2D>()->connectedBody.get(), nullptr);
}

TEST_F(DragComponentsTest, TheMousePullsA3DBodyWhileItsButtonIsHeld) {
  engine::Physics::SetGravity({0, 0, 0});
  GameObject* drag = GameObject::Create("Drag");
  auto& nd = drag->AddComponent<NewDragRigidbody>();
  GameObject* box = GameObject::Create("Box");
  auto& rb = box->AddComponent<engine::Rigidbody>();
  box->AddComponent<engine::BoxCollider>();
  h.Step();
  h.MouseDown(0, Pixel({0, 0}));
  h.Step();
  ASSERT_EQ(nd.selezionato(), &rb);
  for (int i = 1; i <= 30; ++i) {
    h.MouseMove(Pixel({0.1f * i, 0}));
    h.Step();
  }
  h.RunFor(1);
  EXPECT_NEAR(rb.position().x, 3, 0.3f);
  EXPECT_NEAR(rb.position().y, 0, 0.1f);
  h.MouseUp(0);
  h.Step();
  EXPECT_EQ(nd.selezionato(), nullptr);
  // A press on empty space selects nothing.
  h.MouseDown(0, Pixel({-4, 6}));
  h.Step();
  EXPECT_EQ(nd.selezionato(), nullptr);
  h.MouseUp(0);
  h.Step();
}

}  // namespace
