// Text: drawing inside the measured box, rich text, world text.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

class Text : public rtest::RenderTest {};

// The bounding box of pixels brighter than `level` on every channel.
struct Box {
  // The box starts inside out, so the first matching pixel sets both ends. With no match it stays
  // that way, which is why tests check count before they use the edges.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};
// All three channels must exceed the level, so faint antialiased edges are left out and only
// near-white ink counts.
Box Bright(const PixelBuffer& px, int level = 128) {
  Box b;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      Color32 c = px.At(x, y);
      if (c.r > level && c.g > level && c.b > level) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
        ++b.count;
      }
    }
  return b;
}

TEST_F(Text, DrawnTextStaysInsideItsMeasuredBox) {
  ASSERT_TRUE(Font::Default());
  Vector2 drawn;
  const Vector2 topLeft(20, 150);
  // The callback runs while Frame draws and writes through a reference, so drawn has a value only
  // after that call.
  RenderSystem::AddDrawSource(0, [&](DrawContext& ctx) {
    drawn = ctx.DrawText(nullptr, 32, "Ciao Üg", topLeft, Color::white(), TextAlignment::Left, false);
  });
  Frame();
  Vector2 measured = MeasureText(nullptr, 32, "Ciao Üg");
  EXPECT_EQ(drawn, measured);
  EXPECT_GT(measured.x, 60);
  EXPECT_LT(measured.x, 180);
  EXPECT_NEAR(measured.y, 32 * 1.164f, 3.0f);  // one line of DejaVu Sans
  Box b = Bright(RenderSystem::ReadPixels());
  ASSERT_GT(b.count, 150);
  EXPECT_GE(b.x0, topLeft.x);
  EXPECT_LE(b.x1, topLeft.x + measured.x);
  // Rows count upwards, so the text hangs down from topLeft: a height of about 37 px puts the ink
  // between rows 113 and 150.
  EXPECT_LE(b.y1, topLeft.y);
  EXPECT_GE(b.y0, topLeft.y - measured.y);
  // The ink nearly fills the box: the text is drawn at the measured size, not smaller.
  EXPECT_GT(b.x1 - b.x0, measured.x * 0.85f);
  // The umlaut on the capital and the tail of the g stretch the ink over most of the line height.
  EXPECT_GT(b.y1 - b.y0, measured.y * 0.6f);
}

TEST_F(Text, BoldIsWiderAndAlignmentPlacesTheBlock) {
  Vector2 plain = MeasureText(nullptr, 30, "Punteggio");
  Vector2 bold = MeasureText(nullptr, 30, "Punteggio", true);
  EXPECT_GT(bold.x, plain.x);
  RenderSystem::AddDrawSource(0, [&](DrawContext& ctx) {
    // With centre alignment the given x is the middle of the block; left alignment would start the
    // ink at 100 and move its middle far to the right.
    ctx.DrawText(nullptr, 30, "Punteggio", Vector2(100, 120), Color::white(), TextAlignment::Center, true);
  });
  Frame();
  Box b = Bright(RenderSystem::ReadPixels());
  ASSERT_GT(b.count, 100);
  EXPECT_NEAR((b.x0 + b.x1) / 2.0, 100, 4);
}

// Layout needs no back end, so this test makes an engine but never calls Init on the render
// system.
TEST(TextLayoutRules, LinesWrapAndRichTextColours) {
  Engine engine;
  TextSettings s;
  s.sizePx = 20;
  // The wrap width is derived from a measured word, so the test does not depend on the font's
  // exact widths. One and a half words cannot hold two, so three words take three lines.
  float one = MeasureText(s, "aaaa").x;
  s.wrapWidth = one * 1.5f;
  TextLayout l = LayoutText(s, "aaaa aaaa aaaa");
  EXPECT_EQ(l.lineRects.size(), 3u);
  EXPECT_LE(l.size.x, s.wrapWidth + 0.5f);
  s.wrapWidth = 0;
  s.richText = true;
  TextLayout r = LayoutText(s, "a<color=#FF0000>b</color><link=p>c</link><nope>");
  // Checked with an assert because the lines below index the first three glyphs.
  ASSERT_GE(r.glyphs.size(), 3u);
  EXPECT_EQ(r.glyphs[0].color, Color::white());
  EXPECT_EQ(r.glyphs[1].color, Color(1, 0, 0, 1));
  ASSERT_EQ(r.links.size(), 1u);
  EXPECT_EQ(r.links[0], "p");
  // A glyph stores the index of its link in the links list, so the c points at entry 0.
  EXPECT_EQ(r.glyphs[2].link, 0);
  // An unknown tag stays as text.
  EXPECT_EQ(r.glyphs.size(), 3u + 6u);
  // Without rich text the tags are text.
  s.richText = false;
  // The eight characters of the tagged string are all measured now; read as tags they would leave
  // a single x.
  EXPECT_GT(MeasureText(s, "<b>x</b>").x, MeasureText(s, "x").x * 3);
}

TEST_F(Text, TextMeshDrawsInTheWorldWithItsAnchor) {
  MakeCamera();
  auto* g = GameObject::Create("Scritta");
  auto& t = g->AddComponent<TextMesh>();
  t.text = "OK";
  t.fontSize = 20;  // 2 units tall: 40 px
  t.anchor = TextAnchor::MiddleCenter;
  t.color = Color(1, 1, 0, 1);
  Frame();
  Box b;
  PixelBuffer px = RenderSystem::ReadPixels();
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      Color32 c = px.At(x, y);
      // The text is yellow, which Bright would reject for its low blue, so this scan looks for
      // high red and green with little blue.
      if (c.r > 128 && c.g > 128 && c.b < 60) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
        ++b.count;
      }
    }
  ASSERT_GT(b.count, 100);
  EXPECT_NEAR((b.x0 + b.x1) / 2.0, 100, 4);
  EXPECT_GT(b.y1 - b.y0, 20);  // capital letters about 0.73 em
  Bounds bounds = t.bounds();
  EXPECT_NEAR(bounds.center.x, 0, 0.1f);
  // World bounds use the line height, not the ink: 2 units times 1.164 is about 2.33.
  EXPECT_NEAR(bounds.size().y, 2 * 1.164f, 0.2f);
}

}  // namespace
