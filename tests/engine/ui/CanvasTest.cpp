// Canvases, the scaler, layout, fades and text links.
#include "UiTestUtil.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"

using namespace engine;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class CanvasTest : public uitest::UiTest {};

// One screen size with the results expected for it. The test matches the height of a 1080 x 1920
// reference, so the scale is height / 1920 and the root rectangle is the screen size divided by
// that scale.
struct ScreenCase {
  int width, height;
  float scale;        // expected scale factor
  float rectWidth;    // expected root rectangle (canvas units)
  float rectHeight;
};
// Combines the shared UI fixture with a test parameter, so that each screen size gets a fresh
// harness and canvas.
class ScalerSizes : public uitest::UiTest, public ::testing::WithParamInterface<ScreenCase> {};

// Checks the scale from both sides: the root rectangle in canvas units, and a badge whose corners
// are measured in screen pixels.
TEST_P(ScalerSizes, RootRectangleIsTheScreenOverTheScale) {
  auto& scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 1;
  // A 100 x 100 badge in the top-right corner.
  GameObject* badge = MakeRect(root(), "Badge", {0, 0}, {100, 100});
  auto& brt = static_cast<RectTransform&>(badge->transform());
  // Anchors and pivot all sit at the top-right, so an anchored position of zero puts the badge's
  // own top-right corner on the canvas's corner, whatever the canvas size.
  brt.SetAnchorMin({1, 1});
  brt.SetAnchorMax({1, 1});
  brt.SetPivot({1, 1});
  brt.SetAnchoredPosition({0, 0});

  const ScreenCase& c = GetParam();
  // The size has to change before the step, since the scaler reads the screen during the frame.
  Screen::SetSize(c.width, c.height);
  h.Step();
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  Rect r = canvas->rectTransform()->rect();
  EXPECT_NEAR(r.width, c.rectWidth, 0.05f);
  EXPECT_NEAR(r.height, c.rectHeight, 0.05f);
  Vector3 corners[4];
  brt.GetWorldCorners(corners);  // overlay world units are screen pixels
  // Corner 2 is the top-right and corner 0 the bottom-left.
  EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 0.05f);
  EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 0.05f);
  // The badge's 100 units become 100 x scale pixels. On 1080 x 2340 the scale is 1.21875, so the
  // left edge is at 1080 - 121.875 = 958.125.
  EXPECT_NEAR(corners[0].x, static_cast<float>(c.width) - 100 * c.scale, 0.05f);
  EXPECT_NEAR(corners[0].y, static_cast<float>(c.height) - 100 * c.scale, 0.05f);
}

// The reference size itself, a smaller screen of the same shape, and a taller one. In the last the
// height stays 1920 units and the width shrinks to 1080 / 1.21875, about 886.
INSTANTIATE_TEST_SUITE_P(Screens, ScalerSizes,
                         ::testing::Values(ScreenCase{1080, 1920, 1.0f, 1080, 1920},
                                           ScreenCase{720, 1280, 720.0f / 1080, 1080, 1920},
                                           ScreenCase{1080, 2340, 2340.0f / 1920, 1080 * 1920.0f / 2340, 1920}));

TEST_F(CanvasTest, ScalerMatchesWidthOrHeightOrBoth) {
  auto& scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  scaler.matchWidthOrHeight = 0;
  EXPECT_NEAR(scaler.ComputeScaleFactor(540, 1920, 0), 0.5f, 1e-5f);
  scaler.matchWidthOrHeight = 0.5f;  // the geometric mean of the two ratios
  // The square root of 0.5 x 1 is about 0.707; a plain average would give 0.75 and fail.
  EXPECT_NEAR(scaler.ComputeScaleFactor(540, 1920, 0), std::sqrt(0.5f), 1e-5f);
  // Expand takes the smaller ratio and Shrink the larger one. The match value is still 0.5 here
  // and must have no influence on either.
  scaler.screenMatchMode = ScreenMatchMode::Expand;
  EXPECT_NEAR(scaler.ComputeScaleFactor(540, 1920, 0), 0.5f, 1e-5f);
  scaler.screenMatchMode = ScreenMatchMode::Shrink;
  EXPECT_NEAR(scaler.ComputeScaleFactor(540, 1920, 0), 1.0f, 1e-5f);
  // With a constant pixel size the screen no longer counts, and the set factor comes back as it
  // is.
  scaler.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(540, 1920, 0), 2.0f);
}

// Runs one grid through three stages: automatic columns from the top left, two fixed columns from
// the lower right, and a cell moved by hand.
TEST_F(CanvasTest, GridLayoutPlacesChildrenRowByRow) {
  GameObject* grid = MakeRect(root(), "Grid", {0, 0}, {370, 400});
  auto& g = grid->AddComponent<GridLayoutGroup>();
  g.cellSize = {100, 50};
  g.spacing = {20, 10};
  g.padding.left = 10;
  g.padding.top = 5;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(static_cast<RectTransform*>(&MakeRect(grid->transform(), "C" + std::to_string(i), {0, 0}, {10, 10})->transform()));
  h.Step();
  // Three columns fit: 10 + 3 x 100 + 2 x 20 = 350 of 370.
  auto centre = [&](int i) {
    // The cells' pivots are at their centres, so the local position is the cell's centre measured
    // from the middle of the grid.
    Vector3 p = cells[static_cast<size_t>(i)]->localPosition();
    return Vector2(p.x, p.y);
  };
  // The grid's top-left corner is at (-185, 200) in its own space.
  EXPECT_NEAR(centre(0).x, -185 + 10 + 50, 1e-3f);
  // Down from the top edge by the padding of 5 and half a cell height of 25.
  EXPECT_NEAR(centre(0).y, 200 - 5 - 25, 1e-3f);
  // One column further is a cell plus a gap: 100 + 20 = 120.
  EXPECT_NEAR(centre(1).x, -185 + 10 + 120 + 50, 1e-3f);
  EXPECT_NEAR(centre(2).x, -185 + 10 + 240 + 50, 1e-3f);
  // The fourth cell wraps to the second row: the same x as the first, and 50 + 10 = 60 lower.
  EXPECT_NEAR(centre(3).x, centre(0).x, 1e-3f);
  EXPECT_NEAR(centre(3).y, 200 - 5 - 60 - 25, 1e-3f);
  // The children were made 10 x 10; the grid overrides their size with the cell size.
  EXPECT_EQ(cells[4]->sizeDelta(), Vector2(100, 50));

  // Fixed two columns, started from the lower right.
  g.constraint = GridConstraint::FixedColumnCount;
  g.constraintCount = 2;
  // Filling now runs leftwards and then upwards from that corner.
  g.startCorner = GridCorner::LowerRight;
  // Clears the earlier 10 and 5, so that the corner cell touches the grid's edges.
  g.padding = RectOffset();
  // The block of two columns and three rows is 220 x 170 in a grid of 370 x 400, so the alignment
  // decides where it lies in the spare room.
  g.childAlignment = TextAnchor::LowerRight;
  h.Step();
  EXPECT_NEAR(centre(0).x, 185 - 50, 1e-3f);
  EXPECT_NEAR(centre(0).y, -200 + 25, 1e-3f);
  EXPECT_NEAR(centre(1).x, 185 - 120 - 50, 1e-3f);
  // Cell 4 is in the third row counted from the bottom: two row steps of 60 above cell 0.
  EXPECT_NEAR(centre(4).y, -200 + 25 + 120, 1e-3f);

  // A cell moved by code keeps its place until the layout's inputs change.
  cells[0]->SetLocalPosition(Vector3(0, 0, 0));
  h.Step();
  EXPECT_NEAR(centre(0).x, 0, 1e-3f);
  // Taking a child out of the layout is such a change of inputs, so the grid places the rest again
  // and cell 0 returns to its corner.
  cells[4]->gameObject().SetActive(false);
  h.Step();
  EXPECT_NEAR(centre(0).x, 185 - 50, 1e-3f);
  EXPECT_NEAR(centre(0).y, -200 + 25, 1e-3f);
}

// The group stacks the rows while the fitter sizes the list to their sum; both act on the same
// object and must agree after one frame.
TEST_F(CanvasTest, VerticalLayoutStacksChildrenAndFitterSizesToThem) {
  GameObject* list = MakeRect(root(), "List", {0, 0}, {200, 10});
  auto& v = list->AddComponent<VerticalLayoutGroup>();
  v.spacing = 10;
  v.childForceExpandHeight = false;
  auto& fit = list->AddComponent<ContentSizeFitter>();
  fit.verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) {
    GameObject* row = MakeRect(list->transform(), "R" + std::to_string(i), {0, 0}, {10, 10});
    auto& le = row->AddComponent<LayoutElement>();
    // The preferred height replaces the row's own 10, so the list grows from 10 to 3 x 40 + 2 x 10
    // = 140.
    le.preferredHeightValue = 40;
  }
  h.Step();
  auto& lrt = static_cast<RectTransform&>(list->transform());
  EXPECT_NEAR(lrt.rect().height, 3 * 40 + 2 * 10, 1e-3f);
  auto& r2 = static_cast<RectTransform&>(*list->transform().GetChild(2));
  // The rows were made 10 wide and are stretched to the list's width.
  EXPECT_NEAR(r2.rect().width, 200, 1e-3f);
  // Two rows of 40 and two gaps of 10 lie above the third row, and its centre is another 20 down.
  EXPECT_NEAR(r2.localPosition().y, lrt.rect().yMax() - 100 - 20, 1e-3f);
}

// Follows the renderer's alpha through a fade in game time, a halted one, one in real time and one
// on an inactive object.
TEST_F(CanvasTest, CrossFadeAlphaFadesTheCanvasRendererOverTime) {
  Image& img = MakeImage(root(), "Cover", {0, 0}, {100, 100}, Color(1, 0, 0, 1));
  // The last argument says whether to ignore the time scale; false ties the fade to game time.
  img.CrossFadeAlpha(0, 0.5f, false);
  EXPECT_FLOAT_EQ(img.color.a, 1.0f);  // the colour itself is untouched
  // Half of the 0.5 seconds gives half the alpha, with a margin for where the frames fall.
  h.RunFor(0.25);
  EXPECT_NEAR(img.GetAlpha(), 0.5f, 0.05f);
  // Passes the end of the fade, which must land on 0 exactly and not just near it.
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(img.GetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(img.color.a, 1.0f);

  // Game time: a time scale of 0 holds the fade; real time goes on.
  img.CrossFadeAlpha(1, 0.5f, false);
  Time::SetTimeScale(0);
  h.RunFor(0.3);
  float held = img.GetAlpha();
  // Had the fade run on for 0.3 of its 0.5 seconds, the alpha would be about 0.6.
  EXPECT_LT(held, 0.1f);
  // Starts the fade anew in real time while the scale is still 0.
  img.CrossFadeAlpha(1, 0.5f, true);
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(img.GetAlpha(), 1.0f);
  // The time scale is shared through a static call, so it is put back before the test goes on.
  Time::SetTimeScale(1);

  // An inactive graphic jumps to the end.
  img.gameObject().SetActive(false);
  img.CrossFadeAlpha(0.25f, 1, true);
  EXPECT_FLOAT_EQ(img.GetAlpha(), 0.25f);
}

TEST_F(CanvasTest, CanvasGroupAlphaMultipliesDown) {
  GameObject* panel = MakeRect(root(), "Panel", {0, 0}, {300, 300});
  panel->AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject* inner = MakeRect(panel->transform(), "Inner", {0, 0}, {200, 200});
  auto& g2 = inner->AddComponent<CanvasGroup>();
  g2.alpha = 0.5f;
  Image& img = MakeImage(inner->transform(), "Img", {0, 0}, {100, 100});
  // The product of both groups, 0.5 x 0.5. No frame is stepped before either reading, so the value
  // has to follow the groups at once.
  EXPECT_FLOAT_EQ(img.canvasRenderer()->GetInheritedAlpha(), 0.25f);
  // The outer group drops out and the inner 0.5 is left.
  g2.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(img.canvasRenderer()->GetInheritedAlpha(), 0.5f);
}

TEST_F(CanvasTest, FindLinkAtPointNamesTheLinkUnderThePoint) {
  GameObject* go = MakeRect(root(), "Consent", {0, 0}, {600, 200});
  Text& t = go->AddComponent<Text>();
  t.fontSize = 40;
  t.alignment = TextAnchor::UpperLeft;
  // One id is written in quotes and the other without, and both forms must be understood.
  t.text = "Read the <link=\"t\">terms</link> and the <link=p>privacy policy</link>.";
  // Without glyphs there is nothing to point at, so the test stops here.
  ASSERT_GE(t.layout().glyphs.size(), 10u) << "no font";
  ASSERT_EQ(t.linkIds(), (std::vector<std::string>{"t", "p"}));
  // Each link's glyphs, found from the layout, in screen pixels (overlay: world = pixels).
  Vector2 tl = t.blockTopLeft();
  Vector3 origin = go->transform().position();
  // Gives the centre of the first glyph of a link. Glyph rectangles are relative to the text
  // block's top left, so that offset comes first and the object's position second. If no glyph
  // belongs to the link, the point (-1, -1) is off the screen and the lookup finds nothing.
  auto screenOfLink = [&](int link) {
    for (const LaidOutGlyph& g : t.layout().glyphs)
      if (g.link == link) {
        Vector2 c = g.rect.center() + tl;
        return Vector2(origin.x + c.x, origin.y + c.y);
      }
    return Vector2(-1, -1);
  };
  EXPECT_EQ(t.FindLinkAtPoint(screenOfLink(0), nullptr), "t");
  EXPECT_EQ(t.FindLinkAtPoint(screenOfLink(1), nullptr), "p");
  // The index follows the order of the ids, the same number the glyphs carry.
  EXPECT_EQ(t.FindLinkIndexAtPoint(screenOfLink(1), nullptr), 1);
  // Finds the first glyph outside any link; a negative link number marks plain text. It shows that
  // hitting text is not enough to get an id.
  Vector2 first;
  for (const LaidOutGlyph& g : t.layout().glyphs)
    if (g.link < 0) {
      Vector2 c = g.rect.center() + tl;
      first = Vector2(origin.x + c.x, origin.y + c.y);
      break;
    }
  EXPECT_EQ(t.FindLinkAtPoint(first, nullptr), "");
  EXPECT_EQ(t.FindLinkAtPoint(At(0, -150), nullptr), "");  // below the text
}

// Changes settings on one text and reads the layout after each change without stepping a frame, so
// the layout must renew itself when asked.
TEST_F(CanvasTest, TextWrapsTruncatesAndFitsItsRectangle) {
  GameObject* go = MakeRect(root(), "Label", {0, 0}, {200, 60});
  Text& t = go->AddComponent<Text>();
  t.fontSize = 40;
  t.text = "one two three four five";
  ASSERT_FALSE(t.layout().glyphs.empty()) << "no font";
  // Half a unit is left for rounding in the glyph sizes.
  EXPECT_LE(t.layout().size.x, 200.5f);
  EXPECT_EQ(t.layout().lineRects.size(), 1u);  // the rest is truncated away
  t.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_GT(t.layout().lineRects.size(), 2u);
  // The preferred sizes tell what the text would like: the height goes beyond the 60 available,
  // and the width is that of the text without wrapping.
  EXPECT_GT(t.preferredHeight(), 60.0f);
  EXPECT_GT(t.preferredWidth(), 200.0f);
  t.resizeTextForBestFit = true;
  t.resizeTextMinSize = 8;
  // The upper limit is above the current 40, so a result below 40 comes from the rectangle and not
  // from the limit.
  t.resizeTextMaxSize = 60;
  int fit = t.cachedFontSize();
  EXPECT_LT(fit, 40);
  EXPECT_GE(fit, 8);
  EXPECT_LE(t.layout().size.y, 60.5f);
}

}  // namespace
