// Render targets: a camera drawing into a texture that is read back.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

class RenderTargets : public rtest::RenderTest {};

TEST_F(RenderTargets, CameraDrawsIntoItsTargetAndThePixelsAreReadBack) {
  Camera& screenCam = MakeCamera(Color(0, 0, 1, 1), 5, "Screen");
  Camera& rtCam = MakeCamera(Color(0, 0, 0, 1), 5, "Target");
  auto rt = std::make_shared<RenderTexture>(32, 32);
  rtCam.targetTexture = rt;
  rtCam.transform().SetPosition(Vector3(50, 0, -10));
  MakeSprite(rtest::SolidSprite(Color32(255, 0, 0, 255)), Vector3(50, 0, 0));  // 1 x 1 of 10 x 10 units
  Frame();
  EXPECT_EQ(rtCam.pixelWidth(), 32);
  EXPECT_COLOR(Color32(rt->GetPixel(16, 16)), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Color32(rt->GetPixel(2, 2)), Color32(0, 0, 0, 255));
  EXPECT_EQ(rt->ReadPixels().size(), 32u * 32u);
  // The screen camera did not see it; a quad showing the target on screen does.
  EXPECT_COLOR(Pixel(100, 100), Color32(0, 0, 255, 255));
  (void)screenCam;
  RenderSystem::AddDrawSource(0, [&](DrawContext& ctx) { ctx.DrawQuad(Rect(0, 0, 64, 64), rt.get(), Rect(0, 0, 1, 1), Color::white()); });
  Frame();
  EXPECT_COLOR(Pixel(32, 32), Color32(255, 0, 0, 255));
  EXPECT_COLOR(Pixel(3, 3), Color32(0, 0, 0, 255));
  // Copy part of it into a CPU texture.
  Texture2D copy(8, 8);
  copy.ReadPixels(*rt, Rect(12, 12, 8, 8), 0, 0);
  EXPECT_COLOR(Color32(copy.GetPixel(4, 4)), Color32(255, 0, 0, 255));
}

TEST_F(RenderTargets, TargetThatIsNeverClearedAccumulates) {
  Camera& cam = MakeCamera(Color(0, 0, 0, 1));
  auto rt = std::make_shared<RenderTexture>(20, 20);
  rt->Clear(Color(0, 0, 0, 1));
  cam.targetTexture = rt;
  cam.clearFlags = CameraClearFlags::Nothing;
  auto& brush = MakeSprite(rtest::SolidSprite(Color32(0, 255, 0, 255)), Vector3(-3, 0, 0));
  Frame();
  brush.transform().SetPosition(Vector3(3, 0, 0));
  Frame();
  // Both places are painted; the middle is not.
  EXPECT_COLOR(Color32(rt->GetPixel(4, 10)), Color32(0, 255, 0, 255));
  EXPECT_COLOR(Color32(rt->GetPixel(16, 10)), Color32(0, 255, 0, 255));
  EXPECT_COLOR(Color32(rt->GetPixel(10, 10)), Color32(0, 0, 0, 255));
}

}  // namespace
