// Draw sources (the API other modules draw with), the overlay and frame read-back.
#include "RenderTestUtil.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Screen.h"

using namespace engine;

namespace {

class DrawSources : public rtest::RenderTest {};

// The source with order 5 is added second but runs first, so order 10's blue covers its yellow.
// Within one source the sort key decides instead of the order of calls.
TEST_F(DrawSources, ScreenSourcesDrawAfterCamerasInOrderAndBySortKey) {
  MakeCamera(Color(0, 0, 0, 1));
  MakeSprite(rtest::SolidSprite(Color32(255, 0, 0, 255)), Vector3(0, 0, 0));
  RenderSystem::AddDrawSource(10, [](DrawContext& ctx) { ctx.FillRect(Rect(95, 95, 10, 10), Color(0, 0, 1, 1)); });
  RenderSystem::AddDrawSource(5, [](DrawContext& ctx) {
    // A screen source belongs to no camera, so code shared with per-camera sources must expect
    // null here.
    EXPECT_EQ(ctx.camera(), nullptr);
    ctx.SetSortKey(1);
    ctx.FillRect(Rect(0, 0, 50, 50), Color(0, 1, 0, 1));  // key 1: over the white below
    ctx.SetSortKey(0);
    ctx.FillRect(Rect(0, 0, 50, 50), Color(1, 1, 1, 1));
    ctx.FillRect(Rect(95, 95, 10, 10), Color(1, 1, 0, 1));  // under order 10's blue
  });
  Frame();
  EXPECT_COLOR(Pixel(100, 100), Color32(0, 0, 255, 255));
  EXPECT_COLOR(Pixel(25, 25), Color32(0, 255, 0, 255));
  EXPECT_COLOR(Pixel(Px(0.4f), Px(0.4f)), Color32(255, 0, 0, 255));  // the sprite outside the quads
}

// The callback runs once for each camera and fills an area as large as the whole screen both
// times. Each colour still ends at x = 100, because the camera's viewport cuts it off.
TEST_F(DrawSources, PerCameraSourcesRunForEachCameraInsideItsViewport) {
  Camera& a = MakeCamera(Color(0, 0, 0, 1), 5, "A");
  a.rect = Rect(0, 0, 0.5f, 1);
  Camera& b = MakeCamera(Color(0, 0, 0, 1), 5, "B");
  b.rect = Rect(0.5f, 0, 0.5f, 1);
  // The callback holds a reference to this list, so the list must live as long as frames are drawn
  // with that source.
  std::vector<const Camera*> seen;
  RenderSystem::AddDrawSource(0, [&](DrawContext& ctx) {
    seen.push_back(ctx.camera());
    ctx.FillRect(Rect(0, 0, 200, 200), ctx.camera() == &a ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
  }, DrawSpace::PerCamera);
  Frame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_COLOR(Pixel(50, 100), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(150, 100), Color32(0, 255, 0, 255));  // clipped to each viewport
}

// The two sources add 1 and 100, so the total tells which of them ran: 101 is both, and a further
// 1 is the owned source alone.
TEST_F(DrawSources, SourceBoundToAnOwnerIsDroppedWithIt) {
  auto* owner = GameObject::Create("Canvas");
  int calls = 0;
  RenderSystem::AddDrawSource(0, [&](DrawContext&) { ++calls; }, DrawSpace::Screen, owner);
  DrawSourceId other = RenderSystem::AddDrawSource(0, [&](DrawContext&) { calls += 100; });
  Frame();
  EXPECT_EQ(calls, 101);
  // Removal works at once, unlike the destruction of an owner, which waits for the end of the
  // frame.
  RenderSystem::RemoveDrawSource(other);
  Destroy(owner);
  Frame();  // destroyed at the end of this frame: still called
  EXPECT_EQ(calls, 102);
  Frame();
  Frame();
  EXPECT_EQ(calls, 102);
}

// A half turn about (100, 100) sends x to 200 - x after the shift, so the local corners 10 and 40
// land at 90 and 60. The transform is popped before the clip rectangle is pushed, so the second
// part works in plain screen coordinates.
TEST_F(DrawSources, TransformsAndClipRectangles) {
  RenderSystem::AddDrawSource(0, [](DrawContext& ctx) {
    // Local coordinates turned 180 degrees about the screen centre (as blue's texts are).
    ctx.PushTransform(Matrix4x4::TRS(Vector3(100, 100, 0), Quaternion::Euler(0, 0, 180), Vector3::one()));
    ctx.FillRect(Rect(10, 10, 30, 30), Color(1, 0, 0, 1));  // lands at (60..90, 60..90)
    ctx.PopTransform();
    // Only the overlap is drawn: of the green square from 100 to 200, the part from 150 to 160
    // remains.
    ctx.PushClipRect(Rect(150, 150, 10, 10));
    ctx.FillRect(Rect(100, 100, 100, 100), Color(0, 1, 0, 1));
    ctx.PopClipRect();
  });
  Frame();
  EXPECT_COLOR(Pixel(75, 75), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(125, 125), Color32(0, 0, 0, 255));
  EXPECT_COLOR(Pixel(155, 155), Color32(0, 255, 0, 255));
  EXPECT_COLOR(Pixel(140, 140), Color32(0, 0, 0, 255));
}

TEST_F(DrawSources, SlicedQuadKeepsItsBorderInPixels) {
  // A blue frame 4 pixels wide around a yellow middle, matching the border given to the sprite, so
  // the colour of a screen pixel tells which slice it came from.
  auto tex = std::make_shared<Texture2D>(12, 12, Color32(0, 0, 255, 255));
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) tex->SetPixel32(x, y, Color32(255, 255, 0, 255));
  // Without point filtering blue and yellow would blend near the slice edges.
  tex->filterMode = FilterMode::Point;
  tex->Apply();
  auto s = Sprite::Create(tex, Rect(0, 0, 12, 12), {0.5f, 0.5f}, 100, Vector4(4, 4, 4, 4));
  // The scale of 2 turns the 4 pixel border into 8. The yellow middle therefore runs from 28 to
  // 172 across and from 28 to 72 up, however far the rectangle is stretched.
  RenderSystem::AddDrawSource(0, [&](DrawContext& ctx) { ctx.DrawSliced(*s, Rect(20, 20, 160, 60), Color::white(), 2.0f); });
  Frame();
  EXPECT_COLOR(Pixel(23, 23), Color32(0, 0, 255, 255));     // 8 px border
  EXPECT_COLOR(Pixel(30, 30), Color32(255, 255, 0, 255));
  EXPECT_COLOR(Pixel(176, 76), Color32(0, 0, 255, 255));
  EXPECT_COLOR(Pixel(170, 70), Color32(255, 255, 0, 255));
}

struct FpsLabel : Component {
  void OnOverlay() override {
    Overlay::Label(Rect(0, 0, 100, 40), "60", 30, Color::white(), true);
  }
};

TEST_F(DrawSources, OverlayLabelsDrawLastFromTheTopLeft) {
  RenderSystem::AddDrawSource(0, [](DrawContext& ctx) { ctx.FillRect(Rect(0, 0, 200, 200), Color(0, 0, 1, 1)); });
  GameObject::Create("Fps")->AddComponent<FpsLabel>();
  // Called outside OnOverlay, so it must leave no trace.
  Overlay::Label(Rect(0, 0, 10, 10), "ignored outside the overlay", 20, Color::white());
  Frame();
  // The background is pure blue, so a strong red value marks a pixel of the white text. Rows count
  // from the bottom: a label 40 px high at the top covers rows 160 to 199 and is counted in top,
  // anything lower in bottom.
  int top = 0, bottom = 0;
  PixelBuffer px = RenderSystem::ReadPixels();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (px.At(x, y).r > 200) (y > 150 ? top : bottom)++;
  EXPECT_GT(top, 30);
  EXPECT_EQ(bottom, 0);
}

// The picture goes through a real file and the normal texture loader. The expected bytes are the
// colour times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
TEST_F(DrawSources, ScreenshotIsAPngOfTheLastFrame) {
  MakeCamera(Color(0.2f, 0.4f, 0.6f, 0));
  Frame();
  std::string path = (std::filesystem::temp_directory_path() / "ludo_render_shot.png").string();
  ASSERT_TRUE(RenderSystem::SaveScreenshot(path));
  std::string err;
  auto t = LoadTextureFile(path, &err);
  ASSERT_TRUE(t) << err;
  EXPECT_EQ(t->width(), 200);
  EXPECT_COLOR(t->GetPixel32(5, 5), Color32(51, 102, 153, 255));  // opaque even with a clear background alpha
  std::remove(path.c_str());
  EXPECT_EQ(Screen::width(), 200);
  EXPECT_EQ(RenderSystem::backendName(), "software");
}

// At half scale the world is drawn with fewer pixels and enlarged, so the sprite keeps its place
// and size. Screen sources are drawn at full resolution afterwards; otherwise the one-pixel quad
// would vanish or spread to its neighbours.
TEST_F(DrawSources, RenderScaleDrawsTheWorldSmallerAndTheUiSharp) {
  MakeCamera(Color(0, 0, 0, 1));
  MakeSprite(rtest::SolidSprite(Color32(255, 255, 255, 255)), Vector3(0, 0, 0));
  RenderSystem::SetRenderScale(0.5f);
  EXPECT_FLOAT_EQ(RenderSystem::renderScale(), 0.5f);
  RenderSystem::AddDrawSource(0, [](DrawContext& ctx) { ctx.FillRect(Rect(0, 0, 1, 1), Color(1, 0, 0, 1)); });
  Frame();
  EXPECT_COLOR(Pixel(100, 100), Color32(255, 255, 255, 255));  // same place, same size
  EXPECT_COLOR(Pixel(85, 100), Color32(0, 0, 0, 255));
  EXPECT_COLOR(Pixel(0, 0), Color32(255, 0, 0, 255));           // a one-pixel UI quad survives
  EXPECT_COLOR(Pixel(1, 1), Color32(0, 0, 0, 255));
  // Values that are too small are raised to the lower limit of 0.25 instead of being refused.
  RenderSystem::SetRenderScale(0.01f);
  EXPECT_FLOAT_EQ(RenderSystem::renderScale(), 0.25f);
}

}  // namespace
