/*
 * Draws one red sprite over a blue background, checks a pixel of each, then saves the picture to a
 * PNG file.
 */
#include "RenderTestUtil.h"

using namespace engine;

namespace {
class Smoke : public rtest::RenderTest {};

TEST_F(Smoke, DrawsASpriteOverTheBackground) {
  MakeCamera(Color(0, 0, 1, 1));
  MakeSprite(rtest::SolidSprite(Color32(255, 0, 0, 255)), Vector3(0, 0, 0));
  Frame();
  EXPECT_COLOR(Pixel(100, 100), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(10, 10), Color32(0, 0, 255, 255));
  RenderSystem::SaveScreenshot("/tmp/render_smoke.png");
}
}  // namespace
