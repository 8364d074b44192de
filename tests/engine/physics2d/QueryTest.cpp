/*
 * Asks the 2D world questions with rays, swept shapes, overlap tests and depth rays, and compares
 * the answers with distances worked out by hand from simple boxes and discs. Scenes are built
 * straight after the engine and are mostly queried without a single step, so a query has to see
 * objects that were only just created or moved. Rays and casts answer nearest first, while
 * overlaps put the lowest depth first. The layer mask, the trigger switch and the buffer's size
 * each narrow the result.
 */
#include <gtest/gtest.h>

#include <array>

#include "Physics2DTestUtil.h"

namespace engine {
namespace {

using testing2d::Ball;
using testing2d::Box;

// Boxes of size 1 along +x: "Near" at x = 2 (layer 0), "Middle" at 4 (layer 8), "Far" at 6
// (layer 9, a trigger), and "Hidden" at 1 on the Ignore Raycast layer.
class RayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Box("Near", {2, 0}, {1, 1});
    Box("Middle", {4, 0}, {1, 1})->layer = 8;
    Box("Far", {6, 0}, {1, 1}, true)->layer = 9;
    Box("Hidden", {1, 0}, {0.5f, 0.5f})->layer = 2;
  }
  // As a member it is constructed before SetUp runs, so the engine exists when the boxes are
  // created.
  Engine engine;
};

// One ray from the origin along +x. Because of that start and direction, hitDistance is also the x
// of the hit point.
struct RayCase {
  const char* name;
  int mask;
  float distance;
  const char* expected;  // nullptr: no hit
  float hitDistance;
};

TEST_F(RayScene, RaycastHonoursTheLayerMask) {
  // A box of size 1 is met at its near face, half a unit before its centre: 2 - 0.5 = 1.5 for
  // "Near". "Hidden" is half as wide, so 1 - 0.25 = 0.75, and only the mask with every layer finds
  // it. The short rays end before the face they would need: 5.0 against 5.5, and 1.0 against 1.5.
  const RayCase cases[] = {
      {"default layers", Physics2D::DefaultRaycastLayers, Math::Infinity, "Near", 1.5f},
      {"every layer", Physics2D::AllLayers, Math::Infinity, "Hidden", 0.75f},
      {"without layer 0", Physics2D::DefaultRaycastLayers & ~1, Math::Infinity, "Middle", 3.5f},
      {"only layer 9", 1 << 9, Math::Infinity, "Far", 5.5f},
      {"only layer 9, short", 1 << 9, 5.0f, nullptr, 0},
      {"no layer", 0, Math::Infinity, nullptr, 0},
      {"too short", Physics2D::DefaultRaycastLayers, 1.0f, nullptr, 0},
  };
  for (const RayCase& c : cases) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, c.distance, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit) << c.name;
      continue;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit.collider->gameObject().name, c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f) << c.name;
    EXPECT_NEAR(hit.point.x, c.hitDistance, 1e-4f) << c.name;
    // The normal points back towards the ray's start, out of the face that was hit.
    EXPECT_EQ(hit.normal, Vector2(-1, 0)) << c.name;
    EXPECT_EQ(hit.transform, &hit.collider->transform()) << c.name;
    if (std::isfinite(c.distance)) {
      EXPECT_NEAR(hit.fraction, c.hitDistance / c.distance, 1e-4f) << c.name;
    }
  }
}

TEST_F(RayScene, AllHitsNearestFirstAndTriggersOnRequest) {
  auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
  // "Hidden" is not among them, since the default mask leaves its layer out.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject().name, "Near");
  EXPECT_EQ(all[1].collider->gameObject().name, "Middle");
  EXPECT_EQ(all[2].collider->gameObject().name, "Far");

  std::array<RaycastHit2D, 2> buffer;
  // The result is the number of entries written. A full buffer keeps the nearest hits and drops
  // the farther ones.
  EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, buffer), 2);
  EXPECT_EQ(buffer[1].collider->gameObject().name, "Middle");

  // With the switch off, a trigger is passed over even when the mask names its layer alone.
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, Math::Infinity, 1 << 9));
  Physics2D::SetQueriesHitTriggers(true);

  EXPECT_EQ(Physics2D::Linecast({0, 0}, {4, 0}).collider->gameObject().name, "Near");
  // The segment ends at 1.4, just short of the face at 1.5.
  EXPECT_FALSE(Physics2D::LinecastCheck({0, 0}, {1.4f, 0}));
  // A direction of zero length gives no hit.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
}

TEST_F(RayScene, DepthRangeAndStartingInside) {
  // At z = 5 "Near" is outside the depth range of -1 to 1 passed below, so the ray goes on to the
  // next box.
  GameObject::Find("Near")->transform().SetPosition(Vector3(2, 0, 5));
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, Math::Infinity, Physics2D::DefaultRaycastLayers, -1, 1)
                .collider->gameObject()
                .name,
            "Middle");
  // A ray that starts inside a collider hits it at once, unless switched off.
  RaycastHit2D inside = Physics2D::Raycast({4, 0}, {1, 0});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.collider->gameObject().name, "Middle");
  EXPECT_FLOAT_EQ(inside.distance, 0.0f);
  // Now the collider around the start is skipped altogether, and the ray from x = 4 goes on to the
  // face at 5.5.
  Physics2D::SetQueriesStartInColliders(false);
  EXPECT_EQ(Physics2D::Raycast({4, 0}, {1, 0}).collider->gameObject().name, "Far");
}

TEST(Physics2DQueries, QueriesOfOneFrameSeeWhatMovedBetweenThem) {
  Engine engine;
  engine.Step(0.001);  // inside a frame from here on: no physics step runs
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = testing2d::Box("Child", {0, 0}, {1, 1});
  child->transform().SetParent(&parent->transform());
  GameObject* still = testing2d::Box("Still", {0, 3}, {1, 1});
  // This first query makes the world take in the new objects; the ones after it must notice later
  // moves without a step between them.
  ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), child->GetComponent<Collider2D>());
  // Moving the parent moves the child's shape for the next query of the same frame.
  parent->transform().SetPosition({5, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), child->GetComponent<Collider2D>());
  child->transform().SetLocalPosition({0, -2, 0});
  EXPECT_EQ(Physics2D::Raycast({5, 5}, {0, -1}).collider, child->GetComponent<Collider2D>());
  // The child is now at (5, -2) with its top at y = -1.5, which is 6.5 below the start at y = 5.
  EXPECT_NEAR(Physics2D::Raycast({5, 5}, {0, -1}).distance, 6.5f, 1e-4f);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), still->GetComponent<Collider2D>());
  // A shape edited on an object that stays put is seen from the next frame's first query.
  still->GetComponent<BoxCollider2D>()->size = {4, 1};
  engine.Step(0.001);
  // At a width of 4 the box reaches x = 2; at the old width it ended at 0.5, so the point at 1.8
  // tells the two apart.
  EXPECT_EQ(Physics2D::OverlapPoint({1.8f, 3}), still->GetComponent<Collider2D>());
}

TEST(Physics2DQueries, CircleCastHitsTheNearestOfTwoShapes) {
  Engine engine;
  Box("Crate", {3, 0}, {1, 1});
  Ball("Disc", {6, 0}, 0.5f, RigidbodyType2D::Static);
  struct Case {
    Vector2 origin, direction;
    const char* expected;
    float distance;
    Vector2 point, normal;
  };
  // The distance is how far the circle's centre travels: it stops at x = 2, one radius before the
  // face at 2.5. In the corner case the centre is 0.3 to the side of the corner, so they touch
  // when it is sqrt(0.25 - 0.09) = 0.4 above, at y = 0.9. That gives 3 - 0.9 = 2.1 and the normal
  // (0.3, 0.4) / 0.5.
  const Case cases[] = {
      {{0, 0}, {1, 0}, "Crate", 2.0f, {2.5f, 0}, {-1, 0}},
      {{10, 0}, {-1, 0}, "Disc", 3.0f, {6.5f, 0}, {1, 0}},
      {{3.8f, 3}, {0, -1}, "Crate", 2.1f, {3.5f, 0.5f}, {0.6f, 0.8f}},  // onto the crate's corner
      {{0, 3}, {1, 0}, nullptr, 0, {}, {}},
  };
  for (const Case& c : cases) {
    RaycastHit2D hit = Physics2D::CircleCast(c.origin, 0.5f, c.direction);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit) << c.expected;
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.01f) << c.expected;
    EXPECT_NEAR((hit.point - c.point).magnitude(), 0.0f, 0.02f) << c.expected;
    EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0f, 0.02f) << c.expected;
    // The centroid is the circle's centre at the moment of the hit, not the point of contact.
    EXPECT_NEAR((hit.centroid - (c.origin + c.direction * hit.distance)).magnitude(), 0.0f, 1e-4f);
  }
  // Overlapping at the start: a hit at distance 0.
  RaycastHit2D start = Physics2D::CircleCast({3.2f, 0}, 0.5f, {1, 0});
  ASSERT_TRUE(start);
  EXPECT_EQ(start.collider->gameObject().name, "Crate");
  EXPECT_FLOAT_EQ(start.distance, 0.0f);

  RaycastHit2D box = Physics2D::BoxCast({0, 0}, {1, 1}, 0, {1, 0});
  ASSERT_TRUE(box);
  EXPECT_NEAR(box.distance, 2.0f, 0.01f);
  // Contact needs 2.0, so a cast of 1.9 stops short.
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 1.9f));
}

TEST(Physics2DQueries, OverlapsUseTheRealShapes) {
  Engine engine;
  Ball("Disc", {0, 0}, 1.0f, RigidbodyType2D::Static);
  GameObject* crate = Box("Crate", {3, 0}, {1, 1});
  // The lower depth puts the crate ahead of the lid, which covers the same spot at depth 0.
  crate->transform().SetPosition(Vector3(3, 0, -2));
  Box("Lid", {3, 0}, {0.5f, 0.5f}, true);
  // (0.8, 0.8) is inside the disc's bounding box but outside the disc.
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0.8f}), nullptr);
  // (0.6, 0.6) is about 0.85 from the centre, inside the radius of 1.
  EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0.6f})->gameObject().name, "Disc");
  EXPECT_EQ(Physics2D::OverlapCircle({1.4f, 0}, 0.5f)->gameObject().name, "Disc");
  // The circle's near side is at 1.8 - 0.5 = 1.3, beyond the disc's edge at 1; in the line above
  // it reached 0.9.
  EXPECT_EQ(Physics2D::OverlapCircle({1.8f, 0}, 0.5f), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({0.9f, 0.9f}, 0.2f), nullptr);  // inside the bounding boxes only
  // The lowest depth first.
  auto both = Physics2D::OverlapPointAll({3, 0});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->gameObject().name, "Crate");
  EXPECT_EQ(Physics2D::OverlapBox({3, 0}, {0.1f, 0.1f}, 45)->gameObject().name, "Crate");
  // The box spans x from -0.5 to 3.5 and so meets the disc, the crate and the lid.
  EXPECT_EQ(Physics2D::OverlapBoxAll({1.5f, 0}, {4, 0.2f}, 0).size(), 3u);
  EXPECT_EQ(Physics2D::OverlapArea({-5, -5}, {5, 5})->gameObject().name, "Crate");
  std::array<Collider2D*, 1> one{};
  // The circle reaches all three shapes, but the count stops at the buffer's size.
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({2, 0}, 2, one), 1);
  EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0}, 2, 1 << 5).size(), 0u);
  // The box form without allocating: the same colliders as OverlapBoxAll, in its order, cut at the
  // buffer's size; a box turned by 45 degrees meets what its corners reach.
  const auto tutti = Physics2D::OverlapBoxAll({1.5f, 0}, {4, 0.2f}, 0);
  std::array<Collider2D*, 4> quattro{};
  ASSERT_EQ(Physics2D::OverlapBoxNonAlloc({1.5f, 0}, {4, 0.2f}, 0, quattro), 3);
  for (size_t i = 0; i < tutti.size(); ++i) EXPECT_EQ(quattro[i], tutti[i]);
  std::array<Collider2D*, 2> due{};
  EXPECT_EQ(Physics2D::OverlapBoxNonAlloc({1.5f, 0}, {4, 0.2f}, 0, due), 2);
  EXPECT_EQ(due[0], tutti[0]);
  EXPECT_EQ(Physics2D::OverlapBoxNonAlloc({1.5f, 0}, {4, 0.2f}, 0, quattro, 1 << 5), 0) << "by layer";
  // Upright, the box ends at 1.6 - 0.5 = 1.1, above the disc's top at 1. Turned by 45 degrees, its
  // corner comes down to 1.6 - 0.707 = 0.893.
  EXPECT_EQ(Physics2D::OverlapBoxNonAlloc({0, 1.6f}, {1, 1}, 0, quattro), 0);
  EXPECT_EQ(Physics2D::OverlapBoxNonAlloc({0, 1.6f}, {1, 1}, 45, quattro), 1) << "its turned corner reaches the disc";
}

// These rays run through depth: each box is a flat shape lying in the plane of its own z, and the
// distance is measured along the ray to that plane. From z = -10 it is 9 to the front box at z =
// -1 and 10 to the back one.
TEST(Physics2DQueries, GetRayIntersectionIsOrderedByDepth) {
  Engine engine;
  GameObject* back = Box("Back", {0, 0}, {2, 2});
  GameObject* front = Box("Front", {0.5f, 0}, {2, 2});
  front->transform().SetPosition(Vector3(0.5f, 0, -1));
  back->transform().SetPosition(Vector3(0, 0, 0));

  Ray fromCamera(Vector3(0.2f, 0, -10), Vector3(0, 0, 1));
  auto hits = Physics2D::GetRayIntersectionAll(fromCamera);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "Front");
  EXPECT_NEAR(hits[0].distance, 9.0f, 1e-4f);
  EXPECT_EQ(hits[1].collider->gameObject().name, "Back");
  EXPECT_NEAR(hits[1].distance, 10.0f, 1e-4f);
  EXPECT_EQ(Physics2D::GetRayIntersection(fromCamera).collider->gameObject().name, "Front");

  // From behind, the other way round; off to the side only the one it crosses.
  Ray fromBehind(Vector3(0.2f, 0, 10), Vector3(0, 0, -1));
  // From z = 10 the back box's plane comes first, at 10 against 11.
  EXPECT_EQ(Physics2D::GetRayIntersection(fromBehind).collider->gameObject().name, "Back");
  // x = -0.8 lies within the back box (-1 to 1) but outside the front one (-0.5 to 1.5).
  Ray side(Vector3(-0.8f, 0, -10), Vector3(0, 0, 1));
  auto one = Physics2D::GetRayIntersectionAll(side);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].collider->gameObject().name, "Back");
  // A slanted ray meets each plane at a different point.
  Ray slanted(Vector3(-1.5f, 0, -10), Vector3(0.2f, 0, 1));
  // At z = -1 the ray has moved 9 * 0.2 = 1.8 sideways, to x = 0.3, inside the front box. Its
  // starting x of -1.5 is outside both.
  EXPECT_EQ(Physics2D::GetRayIntersection(slanted).collider->gameObject().name, "Front");
  EXPECT_FALSE(Physics2D::GetRayIntersection(fromCamera, 5.0f));
  EXPECT_EQ(Physics2D::GetRayIntersection(fromCamera, Math::Infinity, 1 << 3).collider, nullptr);
}

TEST(Physics2DQueries, ColliderCastSkipsItsOwnBody) {
  Engine engine;
  GameObject* car = Box("Car", {0, 0}, {1, 1});
  car->AddComponent<Rigidbody2D>().gravityScale = 0;
  GameObject* bumper = Box("Bumper", {0.8f, 0}, {0.5f, 0.5f});
  // The bumper has no Rigidbody2D of its own, so under the car its collider counts as part of the
  // car's body. It lies right in the path of the cast and would otherwise be the first hit.
  bumper->transform().SetParent(&car->transform());
  Box("Wall", {4, 0}, {1, 4});
  std::array<RaycastHit2D, 4> hits;
  int n = car->GetComponent<Collider2D>()->Cast({1, 0}, hits);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(hits[0].collider->gameObject().name, "Wall");
  // From the car's front at 0.5 to the wall's face at 3.5.
  EXPECT_NEAR(hits[0].distance, 3.0f, 0.01f);
  EXPECT_TRUE(car->GetComponent<Collider2D>()->OverlapPoint({0.4f, 0.4f}));
  Bounds b = bumper->GetComponent<Collider2D>()->bounds();
  // World bounds: the centre at 0.8, less and plus half the width of 0.5.
  EXPECT_NEAR(b.min().x, 0.55f, 1e-4f);
  EXPECT_NEAR(b.max().x, 1.05f, 1e-4f);
}

}  // namespace
}  // namespace engine
