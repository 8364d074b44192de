// A frame drawn on several threads, band by band, holds the bytes the same frame drawn on one:
// clears of the whole screen and of a camera's viewport, turned, stretched and half-clear sprites,
// in the first frame and in those after it (where stretched pictures are kept at their size).
#include "RenderTestUtil.h"

#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

class FrameThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* main = GameObject::Create("Main");
    main->transform().SetPosition(Vector3(0, 0, -10));
    auto& cam = main->AddComponent<Camera>();
    cam.backgroundColor = Color(0.9f, 0.85f, 0.8f, 1);
    cam.orthographicSize = 6;
    // A second camera over the lower left part, cleared to its own colour first.
    auto* inset = GameObject::Create("Inset");
    inset->transform().SetPosition(Vector3(50, 0, -10));  // looking away from the sprites
    auto& small = inset->AddComponent<Camera>();
    small.rect = Rect(0.1f, 0.05f, 0.5f, 0.4f);
    small.depth = 1;
    small.backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    small.orthographicSize = 3;
    auto tex = std::make_shared<Texture2D>(24, 24, Color32(255, 255, 255, 255));
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const int dx = x - 12, dy = y - 12;
        tex->SetPixel32(x, y, Color32(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 200,
                                      dx * dx + dy * dy > 11 * 11 ? 0 : 255));
      }
    tex->Apply();
    auto sprite = Sprite::Create(tex, Rect(0, 0, 24, 24), {0.5f, 0.5f}, 24);
    Random::InitState(3);
    for (int i = 0; i < 40; ++i) {
      auto* g = GameObject::Create("Sprite");
      g->transform().SetPosition(Vector3(Random::Range(-4.0f, 4.0f), Random::Range(-6.0f, 6.0f), 0));
      if (i % 3 == 0) g->transform().SetEulerAngles(Vector3(0, 0, Random::Range(0.0f, 360.0f)));
      const float scale = i % 3 == 1 ? Random::Range(0.6f, 3.0f) : 1.0f;
      g->transform().SetLocalScale(Vector3(scale, scale * Random::Range(0.7f, 1.3f), 1));
      auto& r = g->AddComponent<SpriteRenderer>();
      r.sprite = sprite;
      r.sortingOrder = i;
      r.color = Color(1, Random::Range(0.5f, 1.0f), 1, i % 4 == 0 ? 0.5f : 1.0f);
    }
  }

  // The pictures of three frames in a row, drawn on `threads` threads.
  std::vector<PixelBuffer> Draw(const char* threads) {
    setenv("LUDO_RENDER_THREADS", threads, 1);
    RenderOptions o;
    o.headless = true;
    o.drawEveryFrame = true;
    o.width = 180;
    o.height = 300;
    std::vector<PixelBuffer> frames;
    if (!RenderSystem::Init(o)) return frames;
    for (int i = 0; i < 3; ++i) {
      engine_.Step(1.0 / 60);
      frames.push_back(RenderSystem::ReadPixels());
    }
    RenderSystem::Shutdown();
    unsetenv("LUDO_RENDER_THREADS");
    return frames;
  }

  Engine engine_;
};

TEST_F(FrameThreads, GiveTheBytesOfOneThread) {
  const std::vector<PixelBuffer> one = Draw("1"), three = Draw("3");
  ASSERT_EQ(one.size(), 3u);
  ASSERT_EQ(three.size(), 3u);
  for (size_t f = 0; f < one.size(); ++f) {
    ASSERT_EQ(one[f].width, three[f].width);
    ASSERT_EQ(one[f].height, three[f].height);
    int differ = 0;
    for (int y = 0; y < one[f].height; ++y)
      for (int x = 0; x < one[f].width; ++x)
        if (!(one[f].At(x, y) == three[f].At(x, y)) && differ++ == 0)
          ADD_FAILURE() << "frame " << f << ", first difference at " << x << "," << y << ": "
                        << rtest::Str(one[f].At(x, y)) << " on one thread, " << rtest::Str(three[f].At(x, y)) << " on three";
    EXPECT_EQ(differ, 0) << "frame " << f;
    // The frames hold the scene: the main background and the inset's own.
    EXPECT_COLOR(one[f].At(2, 298), Color32(230, 217, 204, 255));
    EXPECT_COLOR(one[f].At(20, 17), Color32(26, 51, 77, 255));
  }
  EXPECT_EQ(one[0].pixels, one[2].pixels) << "a still scene drawn again changed";
}

}  // namespace
