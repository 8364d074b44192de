// Floor painting: one frame in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the
// headless software picture of 540 x 960; the canvas's per-frame fold of what its camera sees, at
// sizes up to 1024 x 1024; and one measurement of a colour's share on the 32 x 32 control texture
// (made once a second and once at the end).
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Games/Pittura/ControllerPittura.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace {

using Quorvane::Vessaros::Pittura::ControllerPittura;

void BM_FramePitturaControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerPittura* k = p.Apri<ControllerPittura>(state, "55_PITTURA");
  if (!k) return;
  h.RunUntil([&] { return k->matchInCorso.get(); }, 10);
  h.RunFor(5);
  // The clock is held, so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] { k->timerMatch = 30; });
}

// A canvas of n x n whose camera picture is half covered by paint, folded once per iteration.
struct Tela {
  explicit Tela(int n) {
    engine::GameObject* g = engine::GameObject::Create("Tela");
    t = &g->AddComponent<CameraDrawTexture>();
    t->limitaDimensioneMassimaPerDevice = false;
    t->onStart = false;
    t->Inizializza(n, n);
    std::vector<engine::Color32>& visto = t->renderTextureCamera->backendPixels();
    for (size_t i = 0; i < visto.size(); ++i) visto[i] = (i / static_cast<size_t>(n)) % 2 ? engine::Color32(229, 57, 53, 255) : engine::Color32(0, 0, 0, 0);
  }
  CameraDrawTexture* t = nullptr;
};

void BM_AccumulaTela(benchmark::State& state) {
  engine::TestHarness h;
  Tela tela(static_cast<int>(state.range(0)));
  double secondi = 0;
  bool pari = false;
  for (auto _ : state) {
    // Each fold sees a new picture: the paint moves by one row.
    std::vector<engine::Color32>& visto = tela.t->renderTextureCamera->backendPixels();
    pari = !pari;
    visto[0].a = pari ? 255 : 0;
    tela.t->renderTextureCamera->MarkRendered();
    const auto inizio = std::chrono::steady_clock::now();
    tela.t->Accumula();
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
}

void BM_MisuraQuota(benchmark::State& state) {
  engine::TestHarness h;
  Tela tela(1024);
  tela.t->renderTextureCamera->MarkRendered();
  tela.t->Accumula();
  double secondi = 0;
  for (auto _ : state) {
    const auto inizio = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(tela.t->PercentualeColore(engine::Color(0.898f, 0.2235f, 0.2078f, 1), 0.1f, false));
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
}

}  // namespace

BENCHMARK(BM_FramePitturaControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AccumulaTela)->Arg(270)->Arg(512)->Arg(1024)->ArgNames({"size"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MisuraQuota)->Unit(benchmark::kMicrosecond);
