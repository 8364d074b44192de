/*
 * Checks the scene queries: rays, lines, swept spheres, overlap tests and penetration. The scenes
 * are built from boxes and balls whose faces lie at round distances, so the expected hits can be
 * worked out by hand. One fixture lays four colliders along a line for the ray tests, and the
 * remaining tests build their own. Many queries run without any step before them, so they also
 * show that a query sees the scene as it stands at the call.
 */
#include "tests/engine/physics3d/Scene3D.h"

namespace engine::test3d {
namespace {

using PhysicsTest = Scene3D;

// Along +z from the origin: a trigger at 2, an "Ignore Raycast" box at 3, a ball (layer 8) at 5
// and a crate (layer 9) at 10.
class RayLane : public Scene3D {
 protected:
  // With half sizes of 0.5, the near faces lie at z = 1.5, 2.5, 4.5 and 9.5, the distances the
  // tests expect. Gravity is off for the ball because it has a body and would drop out of the lane
  // if a test stepped.
  void SetUp() override {
    GameObject* gate = Box("Gate", Vector3(0, 0, 2), Vector3(1, 1, 1), false);
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* hidden = Box("Hidden", Vector3(0, 0, 3), Vector3(1, 1, 1), false);
    hidden->layer = 2;
    GameObject* ball = Ball("Ball", Vector3(0, 0, 5), 0.5f, true);
    ball->layer = 8;
    ball->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* crate = Box("Crate", Vector3(0, 0, 10), Vector3(1, 1, 1), false);
    crate->layer = 9;
  }
};

// The rows peel the lane from the front: ignoring triggers removes the gate, and the default mask
// passes over the hidden box, which leaves the ball at 4.5. The limits 4.0 and 4.6 lie on either
// side of that distance, and a mask of 0 matches no layer.
TEST_F(RayLane, RaycastHonoursMaskTriggersAndDistance) {
  struct Case {
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    float distance;
  } cases[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, Math::Infinity, "Gate", 1.5f},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, Math::Infinity, "Ball", 4.5f},
      {Physics::AllLayers, QueryTriggerInteraction::Ignore, Math::Infinity, "Hidden", 2.5f},
      {1 << 9, QueryTriggerInteraction::UseGlobal, Math::Infinity, "Crate", 9.5f},
      {(1 << 8) | (1 << 9), QueryTriggerInteraction::Collide, 4.0f, nullptr, 0},
      {(1 << 8) | (1 << 9), QueryTriggerInteraction::Collide, 4.6f, "Ball", 4.5f},
      {0, QueryTriggerInteraction::Collide, Math::Infinity, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit, c.maxDistance, c.mask, c.triggers);
    // A wrong answer ends the test here, because the checks below read the collider of the hit.
    ASSERT_EQ(got, c.expected != nullptr) << c.mask << " " << c.maxDistance;
    // The overload without a hit result must agree with the one that fills it.
    EXPECT_EQ(Physics::Raycast(Ray(Vector3(0, 0, 0), Vector3::forward()), c.maxDistance, c.mask, c.triggers), got);
    if (!got) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin along +z, so the z of the point equals the distance.
    EXPECT_EQ(hit.point, Vector3(0, 0, c.distance));
    EXPECT_EQ(hit.normal, Vector3::back());
  }
  // The ball's hit names its body and the body's transform.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit, Math::Infinity, 1 << 8));
  EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody());
  EXPECT_NE(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &hit.rigidbody->transform());
  // Without triggers by default.
  Physics::SetQueriesHitTriggers(false);
  // This call leaves mask and triggers at their defaults: the gate drops out through the global
  // setting and the hidden box through its layer.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ball");
}

TEST_F(RayLane, RaycastAllListsEveryColliderNearestFirst) {
  // All layers are asked for, so the hidden box is listed, and the gate too while triggers count
  // by default.
  std::vector<RaycastHit> hits = Physics::RaycastAll(Vector3(0, 0, 0), Vector3::forward(), Math::Infinity, Physics::AllLayers);
  std::vector<std::string> names;
  for (const RaycastHit& h : hits) names.push_back(h.collider->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"Gate", "Hidden", "Ball", "Crate"}));
  EXPECT_NEAR(hits[2].distance, 4.5f, 1e-3f);
  EXPECT_TRUE(Physics::RaycastAll(Vector3(0, 0, 0), Vector3::back()).empty());
}

TEST_F(RayLane, LinecastStopsAtItsEnd) {
  RaycastHit hit;
  // The line starts behind the hidden box, which ends at 3.5, and stops 0.1 short of the ball's
  // surface at 4.5; the next one goes 0.1 past it.
  EXPECT_FALSE(Physics::Linecast(Vector3(0, 0, 3.6f), Vector3(0, 0, 4.4f)));
  ASSERT_TRUE(Physics::Linecast(Vector3(0, 0, 3.6f), Vector3(0, 0, 4.6f), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ball");
}

// The origin is inside the room, whose wall lies 2 ahead. The ray must not report that wall on the
// way out, and goes on to the far box at 6 - 0.5 = 5.5.
TEST_F(PhysicsTest, RayStartingInsideAShapeDoesNotHitIt) {
  Box("Room", Vector3(0, 0, 0), Vector3(4, 4, 4), false);
  Box("Far", Vector3(0, 0, 6), Vector3(1, 1, 1), false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Far");
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, QueriesSeeObjectsMovedByCodeAtOnce) {
  GameObject* wall = Box("Wall", Vector3(0, 0, 5), Vector3(1, 1, 1), false);
  // The step puts the wall into the simulation at its old place, so the queries below have to pick
  // up later changes without another step.
  Steps(1);
  wall->transform().SetPosition(Vector3(0, 0, 8));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  wall->GetComponent<BoxCollider>()->size = Vector3(1, 1, 3);  // shape changes too
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit));
  // The box is now 3 deep, so its near face is at 8 - 1.5 = 6.5; doubling the scale below makes it
  // 6 deep and moves the face to 8 - 3 = 5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  wall->transform().SetLocalScale(Vector3(1, 1, 2));  // and the world scale
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

// The sphere at (1.3, 0.9, 1.3) has its centre within the bounding box but 0.84 from the turned
// face. From x = -1.7 the box's edge at -1.41 and the ball's surface at -2 are both within 0.6, so
// that row finds both and the masks then pick one.
TEST_F(PhysicsTest, OverlapSphereCountsRealContactNotBoundingBoxes) {
  // A 2 x 2 x 2 box turned 45 degrees about y: its bounding box reaches (1.41, 1, 1.41), but the
  // point (1, 0, 1) lies 0.41 outside its face.
  Box("Diamond", Vector3(0, 0, 0), Vector3(2, 2, 2), false, Quaternion::Euler(0, 45, 0));
  GameObject* ball = Ball("Ball", Vector3(-2.5f, 0, 0), 0.5f, false);
  ball->layer = 8;
  struct Case {
    Vector3 center;
    float radius;
    int mask;
    std::vector<std::string> expected;
  } cases[] = {
      {Vector3(1, 0, 1), 0.3f, Physics::AllLayers, {}},
      {Vector3(1, 0, 1), 0.5f, Physics::AllLayers, {"Diamond"}},
      {Vector3(1.3f, 0.9f, 1.3f), 0.2f, Physics::AllLayers, {}},
      {Vector3(-1.7f, 0, 0), 0.6f, Physics::AllLayers, {"Diamond", "Ball"}},
      {Vector3(-1.7f, 0, 0), 0.6f, 1 << 8, {"Ball"}},
      {Vector3(-1.7f, 0, 0), 0.6f, ~(1 << 8), {"Diamond"}},
      {Vector3(0, 5, 0), 1.0f, Physics::AllLayers, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (Collider* col : Physics::OverlapSphere(c.center, c.radius, c.mask)) names.push_back(col->gameObject().name);
    // The vectors are compared in order, so the sequence of the results matters here as well.
    EXPECT_EQ(names, c.expected) << c.center.x << "," << c.center.z << " r " << c.radius;
    EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask), !c.expected.empty());
  }
}

TEST_F(PhysicsTest, OverlapBoxHonoursOrientationAndTriggers) {
  GameObject* zone = Ball("Zone", Vector3(0, 0, 0), 0.5f, false);
  zone->GetComponent<SphereCollider>()->isTrigger = true;
  // A thin box 3 long along x, 1.2 away along z: it misses the sphere unless turned onto it.
  Vector3 he(1.5f, 0.1f, 0.1f);
  // The box comes no nearer than z = 1.1, while the sphere ends at 0.5.
  EXPECT_TRUE(Physics::OverlapBox(Vector3(0, 0, 1.2f), he).empty());
  // Turned a quarter about y, its length runs along z from -0.3 to 2.7, through the sphere. It is
  // found although it is a trigger, until the last call asks to ignore triggers.
  auto turned = Physics::OverlapBox(Vector3(0, 0, 1.2f), he, Quaternion::Euler(0, 90, 0));
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_EQ(turned[0]->gameObject().name, "Zone");
  EXPECT_TRUE(Physics::OverlapBox(Vector3(0, 0, 1.2f), he, Quaternion::Euler(0, 90, 0), Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore)
                  .empty());
}

TEST_F(PhysicsTest, SphereCastFindsTheNearestAndSkipsStartingOverlaps) {
  Ball("Near", Vector3(0.8f, 0, 5), 0.5f, false);  // a plain ray along z misses it
  Box("Far", Vector3(0, 0, 9), Vector3(1, 1, 1), false);
  Box("Around", Vector3(0, 0, 0), Vector3(1, 1, 1), false);  // overlapped at the start
  RaycastHit hit;
  // The ray passes the near ball by 0.3 and starts inside the box around the origin, so the far
  // box is what it reports.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::forward(), hit, 20));
  EXPECT_EQ(hit.collider->gameObject().name, "Far");
  // The spheres meet when their centres are 1 apart: at z = 5 - sqrt(1 - 0.8^2) = 4.4, touching at (0.4, 0, 4.7).
  ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3::forward(), hit, 20));
  EXPECT_EQ(hit.collider->gameObject().name, "Near");
  // The distance is how far the centre of the moving sphere travels, not how far away the touching
  // point is.
  EXPECT_NEAR(hit.distance, 4.4f, 0.01f);
  EXPECT_LT((hit.point - Vector3(0.4f, 0, 4.7f)).magnitude(), 0.01f);
  // The normal points from the ball's centre to the touching point: (0.4 - 0.8, 0, 4.7 - 5) / 0.5.
  EXPECT_LT((hit.normal - Vector3(-0.8f, 0, -0.6f)).magnitude(), 0.01f);
  EXPECT_FALSE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3::forward(), hit, 3));
  // With radius 0.2 the radii add up to 0.7, less than the 0.8 between the ball and the path, so
  // the sphere passes and meets the far box at 8.5 - 0.2 = 8.3.
  ASSERT_TRUE(Physics::SphereCast(Ray(Vector3(0, 0, 0), Vector3::forward()), 0.2f, hit, 20));
  EXPECT_EQ(hit.collider->gameObject().name, "Far");
  EXPECT_NEAR(hit.distance, 8.3f, 0.01f);
  EXPECT_LT((hit.normal - Vector3::back()).magnitude(), 0.01f);
  EXPECT_NEAR(hit.distance, 8.3f, 0.02f);
  EXPECT_LT((hit.normal - Vector3::back()).magnitude(), 0.01f);
}

TEST_F(PhysicsTest, ComputePenetrationGivesTheWayOut) {
  GameObject* a = Box("A", Vector3(0, 0, 0), Vector3(1, 1, 1), false);
  GameObject* b = Box("B", Vector3(5, 0, 0), Vector3(1, 1, 1), false);
  Vector3 dir;
  float dist = 0;
  auto* ca = a->GetComponent<Collider>();
  auto* cb = b->GetComponent<Collider>();
  // The poses passed in count, not where the objects stand: b is at x = 5 in the scene but is
  // tested at the origin. Unit boxes 0.8 apart overlap by 0.2, and the direction is the one in
  // which the first collider has to move.
  ASSERT_TRUE(Physics::ComputePenetration(*ca, Vector3(0.8f, 0, 0), Quaternion::identity(), *cb, Vector3(0, 0, 0),
                                          Quaternion::identity(), dir, dist));
  EXPECT_LT((dir - Vector3::right()).magnitude(), 0.01f);
  EXPECT_NEAR(dist, 0.2f, 0.01f);
  EXPECT_FALSE(Physics::ComputePenetration(*ca, Vector3(2, 0, 0), Quaternion::identity(), *cb, Vector3(0, 0, 0),
                                           Quaternion::identity(), dir, dist));
  // A miss resets the distance, which still held 0.2 from the call before.
  EXPECT_EQ(dist, 0.0f);
}

}  // namespace
}  // namespace engine::test3d
