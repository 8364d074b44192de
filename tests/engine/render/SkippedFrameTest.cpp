// Headless frames whose picture nobody asks for are not drawn, yet what the game reads from
// drawing is the same as when every frame is drawn.
#include <cstdint>
#include <vector>

#include "RenderTestUtil.h"

using namespace engine;

namespace {

struct Watcher : Component {
  std::vector<int>* log = nullptr;
  void OnBecameVisible() override { log->push_back(1); }
  void OnBecameInvisible() override { log->push_back(0); }
};

// Destroys its object during the frame; the object is gone after the frame's end.
struct SelfDestroyer : Component {
  void Update() override { Destroy(&gameObject()); }
};

uint64_t Hash(const std::vector<Color32>& px) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (Color32 c : px)
    for (uint8_t b : {c.r, c.g, c.b, c.a}) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

// Everything a game can read from one run of a small scene: visibility callbacks, sprite and
// text bounds, a render target that is cleared each frame and one that accumulates, and the
// picture at the end.
struct Readings {
  std::vector<int> visibility;
  std::vector<float> bounds;
  std::vector<uint64_t> targets;
  PixelBuffer picture;
  uint64_t picturesDrawn = 0;
};

Readings PlayScene(bool drawEveryFrame) {
  Engine engine;
  RenderOptions o;
  o.headless = true;
  o.drawEveryFrame = drawEveryFrame;
  o.width = 120;
  o.height = 160;
  EXPECT_TRUE(RenderSystem::Init(o));
  Readings r;

  auto* camObject = GameObject::Create("Camera");
  camObject->transform().SetPosition(Vector3(0, 0, -10));
  auto& cam = camObject->AddComponent<Camera>();
  cam.orthographicSize = 4;
  cam.backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);

  auto* mover = GameObject::Create("Mover");
  auto& sprite = mover->AddComponent<SpriteRenderer>();
  sprite.sprite = rtest::SolidSprite(Color32(255, 0, 0, 255));
  mover->AddComponent<Watcher>().log = &r.visibility;

  auto* label = GameObject::Create("Label");
  auto& text = label->AddComponent<TextMesh>();
  text.text = "Punti 0";
  text.anchor = TextAnchor::MiddleCenter;
  text.characterSize = 0.3f;

  // A target camera looking at the mover, and one that paints a brush's path into its target.
  auto* rtObject = GameObject::Create("TargetCamera");
  rtObject->transform().SetPosition(Vector3(0, 0, -10));
  auto& rtCam = rtObject->AddComponent<Camera>();
  rtCam.orthographicSize = 6;
  auto target = std::make_shared<RenderTexture>(24, 24);
  rtCam.targetTexture = target;

  auto* paintObject = GameObject::Create("PaintCamera");
  paintObject->transform().SetPosition(Vector3(100, 0, -10));
  auto& paintCam = paintObject->AddComponent<Camera>();
  paintCam.orthographicSize = 6;
  paintCam.clearFlags = CameraClearFlags::Nothing;
  auto canvas = std::make_shared<RenderTexture>(24, 24);
  canvas->Clear(Color(0, 0, 0, 1));
  paintCam.targetTexture = canvas;
  auto* brush = GameObject::Create("Brush");
  brush->AddComponent<SpriteRenderer>().sprite = rtest::SolidSprite(Color32(0, 255, 0, 255));

  for (int f = 0; f < 40; ++f) {
    // In view, out of view above, back in again.
    const float y = f < 15 ? f * 0.2f : f < 25 ? 20.0f : (f - 25) * 0.1f;
    mover->transform().SetPosition(Vector3(static_cast<float>(f % 5) * 0.4f, y, 0));
    brush->transform().SetPosition(Vector3(100.0f - 5.0f + static_cast<float>(f) * 0.25f, 0, 0));
    text.text = "Punti " + std::to_string(f * 7);
    engine.Step(1.0 / 60);
    for (const Bounds& b : {sprite.bounds(), text.bounds()})
      r.bounds.insert(r.bounds.end(), {b.min().x, b.min().y, b.max().x, b.max().y});
    r.targets.push_back(Hash(target->ReadPixels()));
    r.targets.push_back(Hash(canvas->ReadPixels()));
  }
  r.picture = RenderSystem::ReadPixels();
  r.picturesDrawn = RenderSystem::stats().frames;
  RenderSystem::Shutdown();
  return r;
}

TEST(SkippedFrames, GameReadsTheSameAsWhenEveryFrameIsDrawn) {
  const Readings drawn = PlayScene(true);
  const Readings skipped = PlayScene(false);
  EXPECT_EQ(drawn.picturesDrawn, 40u);
  EXPECT_EQ(skipped.picturesDrawn, 1u) << "only the picture that was read is drawn";
  ASSERT_EQ(drawn.visibility, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(skipped.visibility, drawn.visibility);
  EXPECT_EQ(skipped.bounds, drawn.bounds);
  EXPECT_EQ(skipped.targets, drawn.targets);
  // The picture read after skipped frames is the whole scene, as the drawn run shows it.
  ASSERT_EQ(skipped.picture.width, 120);
  EXPECT_EQ(Hash(skipped.picture.pixels), Hash(drawn.picture.pixels));
  EXPECT_COLOR(skipped.picture.At(2, 2), Color32(26, 51, 77, 255));  // the background, not black
}

// A requested frame is drawn in its own Render phase: what is destroyed at that frame's end is
// still in the picture, as a screenshot of that frame shows it.
TEST(SkippedFrames, RequestedFrameIsDrawnInItsRenderPhase) {
  Engine engine;
  RenderOptions o;
  o.headless = true;
  o.width = 100;
  o.height = 100;
  ASSERT_TRUE(RenderSystem::Init(o));
  auto* camObject = GameObject::Create("Camera");
  camObject->transform().SetPosition(Vector3(0, 0, -10));
  camObject->AddComponent<Camera>().backgroundColor = Color(0, 0, 0, 1);
  auto* doomed = GameObject::Create("Doomed");
  doomed->transform().SetLocalScale(Vector3(4, 4, 1));
  doomed->AddComponent<SpriteRenderer>().sprite = rtest::SolidSprite(Color32(255, 255, 255, 255));
  const ObjectId doomedId = doomed->id();
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);
  const uint64_t before = RenderSystem::stats().frames;
  EXPECT_EQ(before, 0u);

  doomed->AddComponent<SelfDestroyer>();
  RenderSystem::RequestFrame();
  engine.Step(1.0 / 60);
  EXPECT_EQ(RenderSystem::stats().frames, 1u);
  EXPECT_FALSE(ResolveObject(doomedId));
  EXPECT_COLOR(RenderSystem::ReadPixels().At(50, 50), Color32(255, 255, 255, 255));
  EXPECT_EQ(RenderSystem::stats().frames, 1u) << "the picture was current: nothing drawn again";

  // The next frame is not requested: reading it draws the scene as it is now, without the object.
  engine.Step(1.0 / 60);
  EXPECT_EQ(RenderSystem::stats().frames, 1u);
  EXPECT_COLOR(RenderSystem::ReadPixels().At(50, 50), Color32(0, 0, 0, 255));
  EXPECT_EQ(RenderSystem::stats().frames, 2u);
  RenderSystem::Shutdown();
}

}  // namespace
