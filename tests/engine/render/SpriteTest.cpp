// Sprites: sliced drawing, tint and alpha, flipping, masks, vector art rasterised once.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

// SetUp starts the back end but makes no camera, so each test calls MakeCamera itself before it
// draws.
class Sprites : public rtest::RenderTest {};

// A 30 x 30 px sprite: a 10 px green border around a red middle (ppu 10: 3 x 3 units).
std::shared_ptr<Sprite> FramedSprite() {
  // The texture starts all green and only x and y from 10 to 19 are overpainted, which leaves a 10
  // px frame on each side.
  auto tex = std::make_shared<Texture2D>(30, 30, Color32(0, 255, 0, 255));
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) tex->SetPixel32(x, y, Color32(255, 0, 0, 255));
  tex->Apply();
  // Point sampling keeps the edge between green and red sharp, so tests can probe close to both
  // sides of it without meeting a blend.
  tex->filterMode = FilterMode::Point;
  return Sprite::Create(tex, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 10, Vector4(10, 10, 10, 10));
}

// The samples lie 2 px either side of the line where the border must end. If the border grew with
// the sprite, at width 8 it would be 8/3 units, about 53 px, and the samples 22 px in from the
// left would be green instead of red.
TEST_F(Sprites, SlicedSpriteKeepsItsCornersAtEverySize) {
  MakeCamera();
  auto& r = MakeSprite(FramedSprite(), Vector3(0, 0, 0));
  r.drawMode = SpriteDrawMode::Sliced;
  // The border is 10 sprite px = 1 unit = 20 screen px at both sizes.
  for (Vector2 size : {Vector2(4, 4), Vector2(8, 3)}) {
    r.SetSize(size);
    Frame();
    // For size 8 x 3 the edges fall at x 20 and 180 and y 70 and 130; for 4 x 4 they are 60 and
    // 140 on both axes.
    int left = Px(-size.x / 2), right = Px(size.x / 2), bottom = Px(-size.y / 2), top = Px(size.y / 2);
    // Both sizes run the same checks, so the trace tells which one a failure belongs to.
    SCOPED_TRACE("size " + std::to_string(size.x) + " x " + std::to_string(size.y));
    EXPECT_COLOR(Pixel(left + 2, bottom + 2), Color32(0, 255, 0, 255));    // corner
    EXPECT_COLOR(Pixel(left + 18, top - 18), Color32(0, 255, 0, 255));     // still border
    EXPECT_COLOR(Pixel(left + 22, bottom + 22), Color32(255, 0, 0, 255));  // middle begins after 20 px
    EXPECT_COLOR(Pixel(right - 22, top - 22), Color32(255, 0, 0, 255));
    EXPECT_COLOR(Pixel(right - 18, top - 18), Color32(0, 255, 0, 255));
    EXPECT_COLOR(Pixel(right + 3, Px(0)), Color32(0, 0, 0, 255));          // outside
  }
  // Simple mode ignores the size: the sprite's own 3 units, its middle a third of it.
  r.drawMode = SpriteDrawMode::Simple;
  Frame();
  EXPECT_COLOR(Pixel(Px(1.4f), Px(0)), Color32(0, 255, 0, 255));
  // The size is still 8 x 3 from the last pass and would reach x = 4; black at 1.6 shows that the
  // sprite ends at its own half width of 1.5.
  EXPECT_COLOR(Pixel(Px(1.6f), Px(0)), Color32(0, 0, 0, 255));
  EXPECT_COLOR(Pixel(Px(0), Px(0)), Color32(255, 0, 0, 255));
}

// No frame is drawn here: the bounds must follow a change of mode, size or scale as soon as they
// are read.
TEST_F(Sprites, BoundsFollowTheDrawnSize) {
  MakeCamera();
  auto& r = MakeSprite(FramedSprite(), Vector3(1, 2, 0));
  EXPECT_EQ(r.bounds().size(), Vector3(3, 3, 0));
  r.drawMode = SpriteDrawMode::Sliced;
  r.SetSize(Vector2(5, 1));
  r.transform().SetLocalScale(Vector3(2, 1, 1));
  // The sliced size is multiplied by the scale: 5 * 2 = 10 wide and 1 * 1 = 1 high. The sprite's
  // own 3 x 3 units no longer count.
  EXPECT_EQ(r.bounds().size(), Vector3(10, 1, 0));
  // The pivot is the sprite's middle, so resizing and scaling leave the centre at the object's
  // position.
  EXPECT_EQ(r.bounds().center, Vector3(1, 2, 0));
}

TEST_F(Sprites, TintAndAlphaBlendOverTheBackground) {
  MakeCamera(Color(0, 0, 1, 1));
  auto& r = MakeSprite(rtest::SolidSprite(Color32(255, 255, 255, 255)), Vector3(0, 0, 0));
  r.color = Color(1, 0, 0, 0.5f);
  Frame();
  // The white texture takes the tint's colour, and alpha 0.5 mixes it evenly with the blue behind:
  // half of 255 is about 128 in both red and blue.
  EXPECT_COLOR(Pixel(Px(0), Px(0)), Color32(128, 0, 128, 255));
  r.color = Color(0, 1, 0, 1);
  Frame();
  EXPECT_COLOR(Pixel(Px(0), Px(0)), Color32(0, 255, 0, 255));
  r.color = Color(0, 1, 0, 0);  // fully transparent: nothing drawn
  Frame();
  EXPECT_COLOR(Pixel(Px(0), Px(0)), Color32(0, 0, 255, 255));
}

TEST_F(Sprites, MaterialTintMultipliesTheSpriteColour) {
  MakeCamera();
  auto& r = MakeSprite(rtest::SolidSprite(Color32(255, 255, 255, 255)), Vector3(0, 0, 0));
  r.material()->SetColor("_Color", Color(1, 1, 0, 1));
  r.color = Color(1, 0.5f, 1, 1);
  Frame();
  // Texture, material and renderer colours multiply per channel: red 1 * 1, green 1 * 0.5, blue 0
  // * 1. Losing the material tint would leave blue at 255, and losing the renderer's would leave
  // green at 255.
  EXPECT_COLOR(Pixel(Px(0), Px(0)), Color32(255, 128, 0, 255));
}

TEST_F(Sprites, FlipXMirrorsAroundThePivot) {
  MakeCamera();
  // At 10 px per unit the sprite spans x -1 to 1, so the samples at -0.5 and 0.5 are the middles
  // of the red and the blue half. Mirroring about an edge instead of the pivot would move the
  // sprite off them.
  auto tex = std::make_shared<Texture2D>(20, 10, Color32(255, 0, 0, 255));
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) tex->SetPixel32(x, y, Color32(0, 0, 255, 255));
  tex->Apply();
  auto& r = MakeSprite(Sprite::Create(tex, Rect(0, 0, 20, 10), {0.5f, 0.5f}, 10), Vector3(0, 0, 0));
  Frame();
  EXPECT_COLOR(Pixel(Px(-0.5f), Px(0)), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(Px(0.5f), Px(0)), Color32(0, 0, 255, 255));
  r.flipX = true;
  Frame();
  EXPECT_COLOR(Pixel(Px(-0.5f), Px(0)), Color32(0, 0, 255, 255));
  EXPECT_COLOR(Pixel(Px(0.5f), Px(0)), Color32(255, 0, 0, 255));
  r.flipY = true;  // a horizontal split does not change under a vertical flip
  Frame();
  EXPECT_COLOR(Pixel(Px(-0.5f), Px(0)), Color32(0, 0, 255, 255));
}

// The two sprites span x -4.5 to -0.5 and 0.5 to 4.5, so they never overlap and each sample sees
// one of them or the background.
TEST_F(Sprites, MaskShowsSpritesOnlyInsideOrOutsideIt) {
  MakeCamera();
  auto big = rtest::SolidSprite(Color32(255, 0, 0, 255), 10, 2.5f);  // 4 x 4 units
  auto& inside = MakeSprite(big, Vector3(-2.5f, 0, 0), 0, "Inside");
  auto& outside = MakeSprite(big, Vector3(2.5f, 0, 0), 0, "Outside");
  inside.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  outside.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  // No mask yet: inside-only shows nothing, outside-only shows everything.
  Frame();
  EXPECT_COLOR(Pixel(Px(-2.5f), Px(0)), Color32(0, 0, 0, 255));
  EXPECT_COLOR(Pixel(Px(2.5f), Px(0)), Color32(255, 0, 0, 255));
  // A 2 x 2 mask across the middle of both sprites' rows (x -3 .. 3, y -1 .. 1 covers both).
  auto* m = GameObject::Create("Mask");
  // 10 px at about 1.67 px per unit make 6 units; the y scale of 1/3 below brings the height to 2,
  // which gives the 6 x 2 area the samples rely on.
  m->AddComponent<SpriteMask>().sprite = rtest::SolidSprite(Color32(255, 255, 255, 255), 10, 10.0f / 3.0f * 0.5f);
  m->transform().SetLocalScale(Vector3(1, 1.0f / 3.0f, 1));
  Frame();
  EXPECT_COLOR(Pixel(Px(-2.5f), Px(0)), Color32(255, 0, 0, 255));  // inside the mask
  EXPECT_COLOR(Pixel(Px(-2.5f), Px(1.5f)), Color32(0, 0, 0, 255)); // above it
  EXPECT_COLOR(Pixel(Px(2.5f), Px(0)), Color32(0, 0, 0, 255));     // the outside sprite is cut there
  // y = 1.5 is above the mask's edge at 1 but still within the sprite's half height of 2, so the
  // outside sprite shows here.
  EXPECT_COLOR(Pixel(Px(2.5f), Px(1.5f)), Color32(255, 0, 0, 255));
}

// The fill is white so that a renderer's tint appears as its own colour.
const char* kCircleSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="50" cy="50" r="48" fill="#ffffff"/></svg>)";

// Two renderers share one sprite at different scales, and one scale changes on each frame. A
// raster made per renderer or per scale would push the count above 1.
TEST_F(Sprites, VectorSpriteIsRasterisedOncePerDensity) {
  MakeCamera();
  std::string err;
  auto svg = Sprite::FromSvg(kCircleSvg, "Cerchio", 100, {}, {0.5f, 0.5f}, &err);
  ASSERT_TRUE(svg) << err;
  EXPECT_EQ(svg->size(), Vector2(1, 1));
  // The counter belongs to the class, not to this sprite, so the test compares differences from a
  // value taken before the first frame.
  uint64_t before = Sprite::rasterizationCount();
  auto& small = MakeSprite(svg, Vector3(-2, 0, 0));
  auto& large = MakeSprite(svg, Vector3(2, 0, 0));
  large.transform().SetLocalScale(Vector3(3, 3, 1));
  small.color = Color(1, 0, 0, 1);
  for (int i = 0; i < 5; ++i) {
    large.transform().SetLocalScale(Vector3(3.0f + 0.1f * static_cast<float>(i), 3, 1));  // a scale tween
    Frame();
  }
  EXPECT_EQ(Sprite::rasterizationCount() - before, 1u);
  EXPECT_COLOR(Pixel(Px(-2), Px(0)), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(Px(2), Px(0)), Color32(255, 255, 255, 255));
  EXPECT_COLOR(Pixel(Px(2) + 25, Px(0)), Color32(255, 255, 255, 255));  // 1.25 units right of centre, inside 1.5
  // A new density rasterises again, once.
  Sprite::SetRasterDensity(2.0f);
  Frame();
  Frame();
  // The count still runs from the same baseline: one raster for the first density and one for the
  // new one, with the second frame reusing it.
  EXPECT_EQ(Sprite::rasterizationCount() - before, 2u);
  Sprite::SetRasterDensity(0.1f);
}

// No engine or back end is set up: bad input must be refused with an empty result and a message,
// without either of them.
TEST(SpriteFiles, SvgWithoutSizeIsRefused) {
  std::string err;
  EXPECT_FALSE(Sprite::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", "x", 100, {}, {0.5f, 0.5f}, &err));
  // The message is read before the next call because the calls below share the same string.
  EXPECT_NE(err.find("size"), std::string::npos);
  EXPECT_FALSE(Sprite::FromSvg("not svg", "x", 100, {}, {0.5f, 0.5f}, &err));
  EXPECT_FALSE(LoadSpriteFile("/nonexistent/file.png", &err));
  EXPECT_NE(err.find("/nonexistent/file.png"), std::string::npos);
}

TEST(SpriteFiles, SvgRootCarriesBorderPivotAndScale) {
  // The root has no width or height, so the viewBox alone gives the 200 x 100 size; border, pivot
  // and scale come from the data attributes.
  auto s = Sprite::FromSvg(R"(<svg viewBox="0 0 200 100" data-border="20 10 20 10" data-pivot="0.5 0" data-ppu="200"></svg>)",
                           "Pannello");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->border(), Vector4(20, 10, 20, 10));
  EXPECT_EQ(s->normalizedPivot(), Vector2(0.5f, 0));
  // 200 / 200 = 1 unit wide and 100 / 200 = 0.5 high.
  EXPECT_EQ(s->size(), Vector2(1, 0.5f));
  // The pivot is at the bottom middle, so the centre lies half the height, 0.25, above it.
  EXPECT_EQ(s->bounds().center, Vector3(0, 0.25f, 0));
}

}  // namespace
