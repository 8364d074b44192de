#pragma once
// Shared set-up of the render tests: a fresh engine context with a small headless back end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Render.h"

namespace rtest {

// A texture of one colour, or split in two halves (left/right).
inline std::shared_ptr<engine::Texture2D> SolidTexture(int w, int h, engine::Color32 c) {
  return std::make_shared<engine::Texture2D>(w, h, c);
}

inline std::shared_ptr<engine::Sprite> SolidSprite(engine::Color32 c, int px = 10, float ppu = 10) {
  return engine::Sprite::Create(SolidTexture(px, px, c), engine::Rect(0, 0, static_cast<float>(px), static_cast<float>(px)),
                                {0.5f, 0.5f}, ppu);
}

inline bool Near(engine::Color32 a, engine::Color32 b, int tol = 8) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string Str(engine::Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

// 200 x 200 pixels; the default camera shows 10 x 10 world units (20 px per unit). These tests
// look at what each frame draws, so every frame's picture is drawn.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RenderOptions o;
    o.headless = true;
    o.drawEveryFrame = true;
    o.width = kSize;
    o.height = kSize;
    ASSERT_TRUE(engine::RenderSystem::Init(o));
  }

  engine::Camera& MakeCamera(const engine::Color& bg = engine::Color(0, 0, 0, 1), float size = 5.0f,
                             const std::string& name = "Camera") {
    auto* g = engine::GameObject::Create(name);
    g->transform().SetPosition(engine::Vector3(0, 0, -10));
    auto& c = g->AddComponent<engine::Camera>();
    c.orthographicSize = size;
    c.backgroundColor = bg;
    return c;
  }

  engine::SpriteRenderer& MakeSprite(const std::shared_ptr<engine::Sprite>& s, engine::Vector3 pos, int order = 0,
                                     const std::string& name = "Sprite") {
    auto* g = engine::GameObject::Create(name);
    g->transform().SetPosition(pos);
    auto& r = g->AddComponent<engine::SpriteRenderer>();
    r.sprite = s;
    r.sortingOrder = order;
    return r;
  }

  void Frame() { engine_.Step(1.0 / 60); }
  engine::Color32 Pixel(int x, int y) { return engine::RenderSystem::ReadPixels().At(x, y); }
  // Screen pixel of a world point under a default camera (20 px per unit, origin at the centre).
  static int Px(float world) { return static_cast<int>(kSize / 2 + world * 20); }

  static constexpr int kSize = 200;
  engine::Engine engine_;
};

}  // namespace rtest

#define EXPECT_COLOR(actual, expected)                                                                          \
  do {                                                                                                          \
    engine::Color32 a_ = (actual), e_ = (expected);                                                             \
    EXPECT_TRUE(rtest::Near(a_, e_)) << #actual << " = " << rtest::Str(a_) << ", expected " << rtest::Str(e_); \
  } while (0)
#define EXPECT_COLOR_TOL(actual, expected, tol)                                                                 \
  do {                                                                                                          \
    engine::Color32 a_ = (actual), e_ = (expected);                                                             \
    EXPECT_TRUE(rtest::Near(a_, e_, tol)) << #actual << " = " << rtest::Str(a_) << ", expected " << rtest::Str(e_); \
  } while (0)
