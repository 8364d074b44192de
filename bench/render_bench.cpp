// Frame cost of the render system on the headless back end: drawing many sprites, and a whole
// headless frame of the start screen with its picture drawn and not. Counter: heap allocations
// per frame (malloc, calloc and realloc, whoever calls them).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Render.h"
#include "engine/scene/SceneManager.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Every heap allocation of the process is counted, SDL's and the C library's included (operator
// new allocates through malloc): the counting functions stand in front of the C library's own.
// Sanitizer builds keep their own allocator, and count nothing.
#ifndef __SANITIZE_ADDRESS__
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);
void* malloc(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
}
#endif

using namespace engine;

namespace {

// Steps frames and reports the heap allocations per frame beside the time.
void StepCounted(benchmark::State& state, Engine& engine) {
  const long long before = g_allocations.load();
  for (auto _ : state) engine.Step(1.0 / 60);
  const long long n = g_allocations.load() - before;
  state.counters["allocs_per_frame"] =
      state.iterations() > 0 ? static_cast<double>(n) / static_cast<double>(state.iterations()) : 0.0;
}

// A portrait screen, a size-10 camera and `count` sprites spread over it in a few sorting orders.
struct Scene {
  Engine engine;
  explicit Scene(int count, bool rotated) {
    RenderOptions o;
    o.headless = true;
    o.drawEveryFrame = true;  // the cost of drawing is what is measured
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
  StepCounted(state, scene.engine);
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Frame500Sprites)->Unit(benchmark::kMillisecond);

void BM_Frame500RotatedSprites(benchmark::State& state) {
  Scene scene(500, true);
  StepCounted(state, scene.engine);
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Frame500RotatedSprites)->Unit(benchmark::kMillisecond);

// The built start screen (two halves, their titles and stars, the menu music), headless.
struct StartScreen {
  Engine engine;
  explicit StartScreen(bool drawEveryFrame) : engine(Options()) {
    RenderOptions o;
    o.headless = true;
    o.drawEveryFrame = drawEveryFrame;
    RenderSystem::Init(o);
    SceneManager::LoadScene("Avvio");
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
  }
  static EngineOptions Options() {
    EngineOptions e;
    e.headless = true;
    e.assetsDir = LUDO_BENCH_ASSETS;
    return e;
  }
};

void BM_HeadlessFrameStartScreen(benchmark::State& state) {
  StartScreen scene(false);
  StepCounted(state, scene.engine);
}
BENCHMARK(BM_HeadlessFrameStartScreen)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameStartScreenDrawn(benchmark::State& state) {
  StartScreen scene(true);
  StepCounted(state, scene.engine);
}
BENCHMARK(BM_HeadlessFrameStartScreenDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
