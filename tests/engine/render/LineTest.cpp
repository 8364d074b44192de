// Lines and trails.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

// Draws lines and trails through the engine, then checks sampled pixels and stored point counts.
// Each test adds a component to a new object and sets it up; where drawing matters, Frame() must
// run before Pixel() can see the change. Px() turns world coordinates into pixels, 20 to the unit.
class Lines : public rtest::RenderTest {};

TEST_F(Lines, LineBlendsItsEndColoursAlongItsLength) {
  MakeCamera();
  auto* g = GameObject::Create("Linea");
  auto& l = g->AddComponent<LineRenderer>();
  l.SetPositions({Vector3(-4, 0, 0), Vector3(4, 0, 0)});
  l.startWidth = l.endWidth = 1.0f;  // 20 px
  l.startColor = Color(1, 0, 0, 1);
  l.endColor = Color(0, 0, 1, 1);
  Frame();
  EXPECT_COLOR_TOL(Pixel(Px(-3.9f), Px(0)), Color32(255, 0, 0, 255), 12);
  EXPECT_COLOR_TOL(Pixel(Px(3.9f), Px(0)), Color32(0, 0, 255, 255), 12);
  EXPECT_COLOR_TOL(Pixel(Px(0), Px(0)), Color32(128, 0, 128, 255), 12);
  EXPECT_COLOR(Pixel(Px(0), Px(0.4f)), Color32(128, 0, 128, 255));
  EXPECT_COLOR(Pixel(Px(0), Px(0.6f)), Color32(0, 0, 0, 255));  // beyond half the width
  EXPECT_COLOR(Pixel(Px(4.3f), Px(0)), Color32(0, 0, 0, 255));   // beyond the end
  // Width tapering from 1 to 0.2.
  l.endWidth = 0.2f;
  Frame();
  // Here the taper is 7.5/8 done: the width is 1 - 0.8 * 0.9375 = 0.25, so 0.3 off the axis is
  // outside. At x = -3.5 it is 0.95, and 0.3 is inside.
  EXPECT_COLOR(Pixel(Px(3.5f), Px(0.3f)), Color32(0, 0, 0, 255));
  EXPECT_NE(rtest::Str(Pixel(Px(-3.5f), Px(0.3f))), rtest::Str(Color32(0, 0, 0, 255)));
}

TEST_F(Lines, LocalSpacePointsFollowTheObject) {
  MakeCamera();
  auto* g = GameObject::Create("Linea");
  auto& l = g->AddComponent<LineRenderer>();
  l.useWorldSpace = false;
  l.SetPositions({Vector3(0, -1, 0), Vector3(0, 1, 0)});
  l.startWidth = l.endWidth = 0.5f;
  g->transform().SetPosition(Vector3(3, 0, 0));
  Frame();
  EXPECT_COLOR(Pixel(Px(3), Px(0)), Color32(255, 255, 255, 255));
  EXPECT_COLOR(Pixel(Px(0), Px(0)), Color32(0, 0, 0, 255));
  EXPECT_NEAR(l.bounds().center.x, 3, 1e-4f);
}

TEST_F(Lines, PositionsOutOfRangeAreRefused) {
  auto* g = GameObject::Create("Linea");
  auto& l = g->AddComponent<LineRenderer>();
  l.SetPositionCount(3);
  l.SetPosition(3, Vector3(1, 1, 1));
  l.SetPosition(-1, Vector3(1, 1, 1));
  EXPECT_EQ(l.positionCount(), 3);
  EXPECT_EQ(l.GetPosition(7), Vector3::zero());
  l.SetPosition(2, Vector3(1, 2, 3));
  EXPECT_EQ(l.GetPosition(2), Vector3(1, 2, 3));
}

TEST_F(Lines, TrailPointsLiveTheirTimeAndClear) {
  MakeCamera();
  auto* g = GameObject::Create("Cometa");
  auto& t = g->AddComponent<TrailRenderer>();
  t.time = 0.5f;
  t.minVertexDistance = 0.1f;
  t.startWidth = 0.5f;
  t.endWidth = 0.5f;
  for (int i = 0; i < 10; ++i) {
    // Each step of 0.4 exceeds minVertexDistance, so every frame adds a point.
    g->transform().SetPosition(Vector3(-4 + 0.4f * static_cast<float>(i), 0, 0));
    Frame();
  }
  EXPECT_EQ(t.positionCount(), 10);
  EXPECT_COLOR(Pixel(Px(-2), Px(0)), Color32(255, 255, 255, 255));
  engine_.RunFor(0.4);  // standing still: no new points, the oldest (older than 0.5 s) expire
  EXPECT_LT(t.positionCount(), 10);
  EXPECT_GT(t.positionCount(), 0);
  // That makes 0.6 s at rest, longer than any moving point lives.
  engine_.RunFor(0.2);
  EXPECT_LE(t.positionCount(), 1);  // at most the point where it stands
  g->transform().SetPosition(Vector3(0, 2, 0));
  Frame();
  t.Clear();
  EXPECT_EQ(t.positionCount(), 0);
  t.emitting = false;
  // Far enough to add a point, were the trail still emitting.
  g->transform().SetPosition(Vector3(1, 2, 0));
  Frame();
  EXPECT_EQ(t.positionCount(), 0);
}

}  // namespace
