// A window shows the picture a headless run draws: one scene drawn through a window and headless
// agree pixel by pixel within the pixel tests' tolerance, and the window's picture is read back
// through the renderer the window shows its frames with. Test programs open windows on SDL's
// dummy video driver (software); under Xvfb with SDL_VIDEODRIVER=x11 (a test of its own) the
// window is a real one, shown through the accelerated renderer SDL picks there.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

class WindowPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cam = GameObject::Create("Cam");
    cam->transform().SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>().backgroundColor = Color(0.2f, 0.3f, 0.8f, 1);
    Sprite("Plain", Vector3(-1.5f, 2.5f, 0), 0, Color(1, 0, 0, 1));
    Sprite("Turned", Vector3(1.5f, 0, 0), 35, Color(0.1f, 0.9f, 0.2f, 1));
    Sprite("Glass", Vector3(0.5f, 0.5f, 0), 0, Color(1, 1, 1, 0.5f));
    RenderSystem::AddDrawSource(0, [](DrawContext& ctx) {
      ctx.DrawText(Font::Default().get(), 18, "Ludo 42", Vector2(10, 40), Color(1, 1, 0.6f, 1));
    });
  }

  void Sprite(const char* name, Vector3 pos, float degrees, const Color& tint) {
    auto* g = GameObject::Create(name);
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles(Vector3(0, 0, degrees));
    g->transform().SetLocalScale(Vector3(2.5f, 2.5f, 1));
    auto& r = g->AddComponent<SpriteRenderer>();
    r.sprite = rtest::SolidSprite(Color32(255, 255, 255, 255));
    r.color = tint;
  }

  PixelBuffer Draw(bool headless) {
    RenderOptions o;
    o.headless = headless;
    o.width = 160;
    o.height = 240;
    o.highDpi = false;
    o.resizable = false;
    o.vsync = false;
    PixelBuffer px;
    if (!RenderSystem::Init(o)) return px;
    if (!headless) {
      EXPECT_NE(RenderSystem::nativeWindow(), nullptr);
    }
    engine_.Step(1.0 / 60);
    px = RenderSystem::ReadPixels();
    RenderSystem::Shutdown();
    return px;
  }

  Engine engine_;
};

TEST_F(WindowPicture, IsTheHeadlessPicture) {
  const PixelBuffer window = Draw(false);
  ASSERT_FALSE(window.empty()) << "no window could be opened";
  const PixelBuffer headless = Draw(true);
  ASSERT_EQ(window.width, headless.width);
  ASSERT_EQ(window.height, headless.height);
  int differ = 0;
  for (int y = 0; y < window.height; ++y)
    for (int x = 0; x < window.width; ++x)
      if (!rtest::Near(window.At(x, y), headless.At(x, y))) {
        if (differ++ == 0)
          ADD_FAILURE() << "first difference at " << x << "," << y << ": window " << rtest::Str(window.At(x, y))
                        << ", headless " << rtest::Str(headless.At(x, y));
      }
  EXPECT_EQ(differ, 0);
  // The picture is the scene, not an empty frame: the background, the red and the turned green
  // sprites, and the half-clear white one over the background.
  EXPECT_COLOR(window.At(3, 3), Color32(51, 77, 204, 255));
  EXPECT_COLOR(window.At(62, 150), Color32(255, 0, 0, 255));
  EXPECT_COLOR(window.At(98, 106), Color32(25, 230, 51, 255));
  EXPECT_COLOR(window.At(90, 138), Color32(153, 166, 230, 255));
}

}  // namespace
