// Frame cost of the render system on the headless back end.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

// A portrait screen, a size-10 camera and `count` sprites spread over it in a few sorting orders.
struct Scene {
  Engine engine;
  explicit Scene(int count, bool rotated) {
    RenderOptions o;
    o.headless = true;
    RenderSystem::Init(o);
    auto* cam = GameObject::Create("Camera");
    cam->transform().SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>().backgroundColor = Color(0.957f, 0.945f, 0.918f, 1);
    auto tex = std::make_shared<Texture2D>(48, 48, Color32(255, 255, 255, 255));
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        int dx = x - 24, dy = y - 24;
        if (dx * dx + dy * dy > 23 * 23) tex->SetPixel32(x, y, Color32(255, 255, 255, 0));
      }
    auto sprite = Sprite::Create(tex, Rect(0, 0, 48, 48), {0.5f, 0.5f}, 48);
    Random::InitState(7);
    for (int i = 0; i < count; ++i) {
      auto* g = GameObject::Create("Sprite");
      g->transform().SetPosition(Vector3(Random::Range(-5.0f, 5.0f), Random::Range(-9.0f, 9.0f), 0));
      if (rotated) g->transform().SetEulerAngles(Vector3(0, 0, Random::Range(0.0f, 360.0f)));
      auto& r = g->AddComponent<SpriteRenderer>();
      r.sprite = sprite;
      r.sortingOrder = i % 4;
      r.color = Color::HSVToRGB(Random::value(), 0.7f, 0.95f);
    }
    engine.Step(1.0 / 60);
  }
};

void BM_Frame500Sprites(benchmark::State& state) {
  Scene scene(500, false);
  for (auto _ : state) scene.engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Frame500Sprites)->Unit(benchmark::kMillisecond);

void BM_Frame500RotatedSprites(benchmark::State& state) {
  Scene scene(500, true);
  for (auto _ : state) scene.engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Frame500RotatedSprites)->Unit(benchmark::kMillisecond);

}  // namespace
