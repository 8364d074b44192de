// Underwater against the computer (Hard), through the real "Gioco" scene and the game's template:
// one frame in mid-play as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960; and ten minutes of play (the course has no time limit), with the
// mean frame time and the number of objects of the first and of the tenth minute, which stay
// level because the blocks left behind are destroyed.
// Counters: share_of_60fps_frame (1.0 would use the whole frame); share_minute_1, share_minute_10,
// objects_minute_1, objects_minute_10.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Games/Sottacqua/ControllerSottacqua.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"

namespace {

using Quorvane::Vessaros::Sottacqua::ControllerSottacqua;

// The lives are topped up before each frame, so that the game stays in mid-play however long the run.
void Rabbocca(ControllerSottacqua& k) {
  k.punteggioRosso = k.punteggioBlu = k.vitaMassima;
  k.pesceRosso->vita = k.pesceBlu->vita = k.vitaMassima;
}

void BM_FrameSottacquaControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerSottacqua* k = p.Apri<ControllerSottacqua>(state, "54_SOTTACQUA");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  h.RunUntil([&] {
    Rabbocca(*k);
    return false;
  }, 20);
  p.MisuraFrame(state, [&] { Rabbocca(*k); });
}

void BM_DieciMinutiSottacqua(benchmark::State& state) {
  bench::PartitaControCPU p(false);
  auto& h = p.h;
  ControllerSottacqua* k = p.Apri<ControllerSottacqua>(state, "54_SOTTACQUA");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  for (auto _ : state) {
    for (int minuto = 1; minuto <= 10; ++minuto) {
      double secondi = 0;
      for (int f = 0; f < 3600; ++f) {
        Rabbocca(*k);
        const auto inizio = std::chrono::steady_clock::now();
        h.Step();
        secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
      }
      if (minuto == 1 || minuto == 10) {
        const std::string n = std::to_string(minuto);
        state.counters["share_minute_" + n] = secondi / 3600 * 60.0;
        state.counters["objects_minute_" + n] = static_cast<double>(engine::FindObjectsOfType<engine::Transform>(true).size());
      }
    }
  }
}

}  // namespace

BENCHMARK(BM_FrameSottacquaControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DieciMinutiSottacqua)->Iterations(1)->Unit(benchmark::kSecond);
