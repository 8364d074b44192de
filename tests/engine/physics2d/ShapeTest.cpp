/*
 * Checks 2D collider shapes at two levels. The geometry helpers are called directly on point
 * lists, with no Engine. Whole colliders are then dropped under gravity in a local Engine, created
 * before its objects, and judged by where they settle: surface height plus half the shape's
 * height.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Physics2DTestUtil.h"
#include "engine/physics2d/detail/Shapes2D.h"

namespace engine {
namespace {

using physics2d::ConvexDecompose;
using physics2d::IsConvex;
using physics2d::SignedArea;
using testing2d::Ball;
using testing2d::Box;

// Points run counter-clockwise from (r, 0). Twelve of them exceed the limit of 8 per piece, so
// even that convex outline must be split.
std::vector<Vector2> RegularPolygon(int n, float r) {
  std::vector<Vector2> p;
  for (int i = 0; i < n; ++i) {
    float a = 2 * Math::PI * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

TEST(Physics2DShapes, ConvexPiecesCoverThePolygon) {
  const struct {
    const char* name;
    std::vector<Vector2> path;
  } cases[] = {
      {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"U clockwise", {{-2, 2}, {-1, 2}, {-1, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {-2, 0}}},
      {"12-gon", RegularPolygon(12, 1)},
      {"star", [] {
         std::vector<Vector2> s;
         for (int i = 0; i < 10; ++i) {
           float a = Math::PI * static_cast<float>(i) / 5, r = i % 2 ? 0.4f : 1.0f;
           s.push_back({r * std::cos(a), r * std::sin(a)});
         }
         return s;
       }()},
      {"with repeats and a straight point", {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0.0001f}}},
  };
  for (const auto& c : cases) {
    auto pieces = ConvexDecompose(c.path, 8, 0.005f);
    ASSERT_FALSE(pieces.empty()) << c.name;
    float area = 0;
    for (const auto& p : pieces) {
      EXPECT_TRUE(IsConvex(p)) << c.name;
      EXPECT_LE(p.size(), 8u) << c.name;
      EXPECT_GT(SignedArea(p), 0.0f) << c.name;  // counter-clockwise
      area += SignedArea(p);
    }
    // Lost or doubly covered area shows up in the sum. The clockwise U has a signed area of -6 (4
    // x 2 less a 2 x 1 notch), hence the fabs.
    EXPECT_NEAR(area, std::fabs(SignedArea(c.path)), 1e-3f) << c.name;
  }
  EXPECT_EQ(ConvexDecompose({{0, 0}, {1, 1}, {2, 2}}, 8, 0.005f).size(), 0u);  // no area
  EXPECT_EQ(ConvexDecompose({{0, 0}, {1, 0}, {0, 1}}, 8, 0.005f).size(), 1u);
}

TEST(Physics2DShapes, ConcavePolygonHoldsABallInItsNotch) {
  Engine engine;
  GameObject* cup = GameObject::Create("Cup");
  cup->AddComponent<PolygonCollider2D>().SetPoints(
      {{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {-1, 1}, {-1, 2}, {-2, 2}});
  // The notch is 2 wide with its floor at y = 1, so this ball fits and settles at 1 + 0.4. A
  // convex hull would hold it at 2.4.
  GameObject* ball = Ball("Ball", {0, 4}, 0.4f);
  engine.RunFor(2.0, testing2d::kStep);
  EXPECT_NEAR(ball->transform().position().y, 1.4f, 0.02f);  // in the notch, not on a hull
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1.5f}), ball->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({-1.5f, 1.5f}), cup->GetComponent<Collider2D>());
}

TEST(Physics2DShapes, EdgesCapsulesAndScaledBoxesRestWhereTheyShould) {
  Engine engine;
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<EdgeCollider2D>().points = {{-20, 0}, {0, 0}, {20, 0}};
  GameObject* upright = GameObject::Create("Upright");
  upright->transform().SetPosition(Vector3(-4, 3, 0));
  // Free to rotate, the tall capsule could tip over and rest at half its width instead of half its
  // height.
  upright->AddComponent<Rigidbody2D>().constraints = RigidbodyConstraints2D::FreezeRotation;
  upright->AddComponent<CapsuleCollider2D>().size = {1, 3};
  GameObject* lying = GameObject::Create("Lying");
  lying->transform().SetPosition(Vector3(0, 3, 0));
  lying->AddComponent<Rigidbody2D>();
  auto& cap = lying->AddComponent<CapsuleCollider2D>();
  cap.size = {3, 1};
  cap.direction = CapsuleDirection2D::Horizontal;
  GameObject* crate = Box("Crate", {4, 3}, {1, 1});
  // The scale turns the 1 x 1 box into 2 x 0.5, so it rests at 0.25 and its bounds must report the
  // scaled size.
  crate->transform().SetLocalScale(Vector3(2, 0.5f, 1));
  crate->AddComponent<Rigidbody2D>();
  engine.RunFor(3.0, testing2d::kStep);
  EXPECT_NEAR(upright->transform().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(lying->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.03f);
  Bounds b = crate->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(b.size().x, 2.0f, 0.01f);
  EXPECT_NEAR(b.size().y, 0.5f, 0.01f);
}

}  // namespace
}  // namespace engine
