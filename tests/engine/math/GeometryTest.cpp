/*
 * Checks rectangles, axis-aligned boxes, rays and planes against small cases that can be worked
 * out by hand. The tests pin down the boundary rules, which differ between types: a rectangle
 * leaves out its maximum edges, while a box counts its whole surface. They also fix what the ray
 * queries leave in their distance output, on a miss as well as on a hit. The tests are independent
 * of each other; within one test, later checks may build on a shape that earlier calls changed.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Geometry.h"
#include "engine/math/Rect.h"

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Ray2D;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

TEST(Rect, AccessorsAndBuilders) {
  // The arguments are x, y, width and height, so the far corner is (1 + 4, 2 + 6) = (5, 8).
  Rect r(1, 2, 4, 6);
  EXPECT_EQ(r.xMin(), 1.0f);
  EXPECT_EQ(r.xMax(), 5.0f);
  EXPECT_EQ(r.yMin(), 2.0f);
  EXPECT_EQ(r.yMax(), 8.0f);
  EXPECT_EQ(r.center(), Vector2(3, 5));
  EXPECT_EQ(r.size(), Vector2(4, 6));
  EXPECT_EQ(r.min(), Vector2(1, 2));
  EXPECT_EQ(r.max(), Vector2(5, 8));
  EXPECT_EQ(r.position(), Vector2(1, 2));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
  Rect s = r;
  s.SetXMin(0);  // the opposite edge stays
  EXPECT_EQ(s, Rect(0, 2, 5, 6));
  // Setting the centre moves the rectangle and keeps its size: 0 - 5 / 2 = -2.5 and 0 - 6 / 2 =
  // -3.
  s.SetCenter(Vector2(0, 0));
  EXPECT_EQ(s, Rect(-2.5f, -3, 5, 6));
}

TEST(Rect, ContainsIncludesMinExcludesMax) {
  // With maximum edges left out, two rectangles that share an edge never both claim a point on it.
  Rect r(0, 0, 2, 1);
  struct Case {
    Vector2 p;
    bool inside;
  } cases[] = {{{0, 0}, true},    {{1, 0.5f}, true},  {{2, 0.5f}, false}, {{1, 1}, false},
               {{1.999f, 0.999f}, true}, {{-0.001f, 0.5f}, false}, {{2, 1}, false}};
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  // A width of -2 runs from x = 2 down to 0, and no x is both at least 2 and below 0. Passing true
  // accepts such inverted rectangles.
  Rect inverted(2, 1, -2, -1);
  EXPECT_FALSE(inverted.Contains(Vector2(1, 0.5f)));
  EXPECT_TRUE(inverted.Contains(Vector2(1, 0.5f), true));
}

TEST(Rect, OverlapsAndNormalisedPoints) {
  Rect r(0, 0, 2, 2);
  EXPECT_TRUE(r.Overlaps(Rect(1, 1, 2, 2)));
  EXPECT_FALSE(r.Overlaps(Rect(2, 0, 1, 1)));  // touching edges only
  EXPECT_FALSE(r.Overlaps(Rect(5, 5, 1, 1)));
  Rect q(10, 20, 4, 8);
  EXPECT_EQ(Rect::NormalizedToPoint(q, Vector2(0.5f, 0.25f)), Vector2(12, 22));
  // Both directions clamp to the rectangle: (2, -1) is treated as (1, 0), which gives (10 + 4,
  // 20).
  EXPECT_EQ(Rect::NormalizedToPoint(q, Vector2(2, -1)), Vector2(14, 20));
  EXPECT_EQ(Rect::PointToNormalized(q, Vector2(12, 22)), Vector2(0.5f, 0.25f));
  EXPECT_EQ(Rect::PointToNormalized(q, Vector2(0, 100)), Vector2(0, 1));
}

TEST(Bounds, ContainsEncapsulateExpandIntersect) {
  // The second argument is the full size, and the extents are half of it.
  Bounds b(Vector3(0, 0, 0), Vector3(2, 4, 6));
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
  EXPECT_EQ(b.max(), Vector3(1, 2, 3));
  EXPECT_EQ(b.size(), Vector3(2, 4, 6));
  EXPECT_TRUE(b.Contains(Vector3(1, 2, 3)));  // surface counts
  EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));

  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
  EXPECT_EQ(b.max(), Vector3(3, 2, 3));
  // This box spans y from 9 to 11, so only the upper y limit grows.
  b.Encapsulate(Bounds(Vector3(0, 10, 0), Vector3(2, 2, 2)));
  EXPECT_EQ(b.max(), Vector3(3, 11, 3));
  Bounds e(Vector3::zero(), Vector3(2, 2, 2));
  // The amount is added to the full size, so each face moves out by 0.5.
  e.Expand(1.0f);
  EXPECT_EQ(e.size(), Vector3(3, 3, 3));

  Bounds a(Vector3::zero(), Vector3(2, 2, 2));
  // On x, a ends at 1 and this box starts at 1.5 - 0.5 = 1, so the shared face is enough.
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(1.5f, 0, 0), Vector3(1, 1, 1))));
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
  EXPECT_FALSE(a.Intersects(Bounds(Vector3(3.1f, 0, 0), Vector3(2, 2, 2))));
}

TEST(Bounds, ClosestPointDistanceAndRay) {
  Bounds b(Vector3::zero(), Vector3(2, 2, 2));
  EXPECT_EQ(b.ClosestPoint(Vector3(5, 0.5f, -9)), Vector3(1, 0.5f, -1));
  EXPECT_EQ(b.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)), Vector3(0.2f, 0.3f, 0.4f));
  // The nearest point is (1, 1, 0), which leaves offsets of 3 and 4. A point inside has distance
  // 0.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4, 5, 0)), 9.0f + 16.0f);
  EXPECT_EQ(b.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
  float d = -1;
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3::right()), d));
  EXPECT_FLOAT_EQ(d, 4.0f);
  // A ray that starts inside hits at distance 0, not at the face where it leaves.
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero(), Vector3::up()), d));
  EXPECT_FLOAT_EQ(d, 0.0f);
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3::left())));
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(-5, 3, 0), Vector3::right())));
}

TEST(Geometry, RaysAndPlanes) {
  // The direction is normalised on construction, so GetPoint(2) moves 2 units and not 20.
  Ray ray(Vector3(0, 5, 0), Vector3(0, -10, 0));
  EXPECT_EQ(ray.direction, Vector3::down());
  EXPECT_EQ(ray.GetPoint(2), Vector3(0, 3, 0));
  Ray2D ray2(Vector2(1, 1), Vector2(3, 0));
  EXPECT_EQ(ray2.direction, Vector2::right());
  EXPECT_EQ(ray2.GetPoint(2), Vector2(3, 1));

  Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));
  EXPECT_EQ(ground.normal, Vector3::up());
  // The distance is minus the dot product of the normal and a point on the plane, so a plane at y
  // = 1 stores -1 and a point at y = 4 measures 4 - 1 = 3.
  EXPECT_FLOAT_EQ(ground.distance, -1.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(7, 4, 2)), 3.0f);
  EXPECT_TRUE(ground.GetSide(Vector3(0, 2, 0)));
  EXPECT_EQ(ground.ClosestPointOnPlane(Vector3(3, 9, 4)), Vector3(3, 1, 4));

  float enter = 0;
  EXPECT_TRUE(ground.Raycast(ray, enter));
  EXPECT_FLOAT_EQ(enter, 4.0f);
  // A miss still writes the output: the negative distance for a plane behind the ray, 0 for a
  // parallel one. The return value tells a hit from a miss.
  EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::up()), &enter));  // plane behind
  EXPECT_FLOAT_EQ(enter, -4.0f);
  EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::right()), enter));  // parallel
  EXPECT_EQ(enter, 0.0f);

  // The normal follows the cross product of the edges from the first point, z cross x = y, so
  // swapping the last two points would flip it.
  Plane tri(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
  EXPECT_EQ(tri.normal, Vector3::up());
}
