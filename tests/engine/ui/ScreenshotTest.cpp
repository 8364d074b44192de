// A small panel drawn by the headless back end: image, text, button, mask and group alpha.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/render/Render.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/UI.h"
#include "UiTestUtil.h"

using namespace engine;
using uitest::MakeButton;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

bool Near(Color32 a, Color32 b, int tol = 10) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
std::string Str(Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}
#define EXPECT_PIXEL(x, y, expected)                                                                     \
  do {                                                                                                   \
    Color32 got_ = px.At(x, y);                                                                          \
    EXPECT_TRUE(Near(got_, expected)) << "pixel (" << (x) << ", " << (y) << ") = " << Str(got_)          \
                                      << ", expected " << Str(expected);                                  \
  } while (0)

TEST(UiScreenshot, PanelWithImageTextAndButton) {
  HarnessOptions o;
  o.screenWidth = 200;
  o.screenHeight = 200;
  TestHarness h(o);
  RenderOptions ro;
  ro.headless = true;
  ro.width = 200;
  ro.height = 200;
  ASSERT_TRUE(RenderSystem::Init(ro));
  GameObject* camObject = GameObject::Create("Camera");
  Camera& cam = camObject->AddComponent<Camera>();
  cam.backgroundColor = Color(0, 0, 0, 1);

  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<GraphicRaycaster>();
  Transform& root = canvasObject->transform();
  const Color32 blue(0x1E, 0x88, 0xE5, 255), red(0xE5, 0x39, 0x35, 255), green(0x43, 0xA0, 0x47, 255);
  Image& panel = MakeImage(root, "Panel", {0, 0}, {160, 160}, Color(blue));
  panel.gameObject().AddComponent<RectMask2D>();
  Image& badge = MakeImage(panel.transform(), "Badge", {-40, 40}, {40, 40}, Color(red));
  auto& shadow = badge.gameObject().AddComponent<Shadow>();
  shadow.effectDistance = {6, -6};
  shadow.effectColor = Color(0, 0, 0, 1);
  // Wider than the panel: the part outside the mask is not drawn.
  MakeImage(panel.transform(), "Bar", {0, -10}, {300, 10}, Color(1, 1, 1, 1));
  Text& title = MakeRect(panel.transform(), "Title", {30, 40}, {80, 40})->AddComponent<Text>();
  title.text = "Hi";
  title.fontSize = 30;
  title.fontStyle = FontStyle::Bold;
  title.alignment = TextAnchor::MiddleCenter;
  title.color = Color(1, 1, 1, 1);
  Button& button = MakeButton(panel.transform(), "Button", {0, -50}, {100, 30});
  static_cast<Image*>(button.targetGraphic.get())->color = Color(green);
  // A half-transparent group over the bottom-left corner.
  GameObject* veil = MakeRect(root, "Veil", {-90, -90}, {20, 20});
  veil->AddComponent<CanvasGroup>().alpha = 0.5f;
  MakeImage(veil->transform(), "VeilImage", {0, 0}, {20, 20}, Color(1, 1, 1, 1));

  h.Step(2);
  PixelBuffer px = RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 200);
  // Screen centre (100, 100); the panel spans 20..180.
  EXPECT_PIXEL(30, 170, blue);
  EXPECT_PIXEL(60, 140, red);                      // the badge at (-40, 40)
  EXPECT_PIXEL(83, 117, Color32(0, 0, 0, 255));    // its shadow, 6 right and 6 down
  EXPECT_PIXEL(77, 123, red);                      // the badge covers its own shadow
  EXPECT_PIXEL(100, 50, green);                    // the button at (0, -50)
  EXPECT_PIXEL(100, 90, Color32(255, 255, 255, 255));  // the bar inside the panel
  EXPECT_PIXEL(10, 90, Color32(0, 0, 0, 255));         // the bar clipped outside it
  EXPECT_PIXEL(5, 100, Color32(0, 0, 0, 255));         // outside the panel
  EXPECT_PIXEL(15, 15, Color32(128, 128, 128, 255));   // the veil: white at half alpha on black
  // The title puts bright pixels inside its box (90..170 x 120..160) and none of its own outside.
  int bright = 0;
  for (int y = 120; y < 160; ++y)
    for (int x = 90; x < 170; ++x) {
      Color32 c = px.At(x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++bright;
    }
  EXPECT_GT(bright, 30);
  // The button's colour tint darkens it while pressed.
  h.FingerDown(0, Vector2(100, 50));
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  h.Step(12);
  px = RenderSystem::ReadPixels();
  Color32 pressed = px.At(100, 50);
  EXPECT_LT(pressed.g, green.g - 15) << Str(pressed);
  RenderSystem::Shutdown();
}

}  // namespace

namespace {

// An effect placed inside a screen canvas is drawn there, in the canvas's units, and drawn over
// the graphics that come before it.
TEST(UiScreenshot, AnEffectInsideACanvasIsDrawnWithIt) {
  HarnessOptions o;
  o.screenWidth = 200;
  o.screenHeight = 200;
  TestHarness h(o);
  RenderOptions ro;
  ro.headless = true;
  ro.width = 200;
  ro.height = 200;
  ASSERT_TRUE(RenderSystem::Init(ro));
  GameObject::Create("Camera")->AddComponent<Camera>().backgroundColor = Color(0, 0, 0, 1);
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  canvasObject->AddComponent<Canvas>();
  MakeImage(canvasObject->transform(), "Panel", {0, 0}, {160, 160}, Color(0.1f, 0.1f, 0.1f, 1));
  GameObject* effetto = MakeRect(canvasObject->transform(), "Effect", {40, 40}, {10, 10});
  auto& ps = effetto->AddComponent<ParticleSystem>();
  ps.main.startSize = 30.0f;
  ps.main.startSpeed = 0.0f;
  ps.main.startLifetime = 5.0f;
  ps.main.startColor = Color(1, 0, 0, 1);
  ps.main.playOnAwake = false;
  ps.emission.rateOverTime = 0.0f;
  ps.shape.radius = 0;
  h.Step();
  ps.Emit(1);
  h.Step(2);
  PixelBuffer px = RenderSystem::ReadPixels();
  // The particle sits at the effect's place, (140, 140) on screen, over the dark panel.
  const Color32 c = px.At(140, 140);
  EXPECT_GT(c.r, 150) << Str(c);
  EXPECT_LT(c.g, 80) << Str(c);
  EXPECT_PIXEL(60, 60, Color32(26, 26, 26, 255));
  RenderSystem::Shutdown();
}

}  // namespace
