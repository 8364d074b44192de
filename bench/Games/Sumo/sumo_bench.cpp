// One frame of sumo in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Sumo/ControllerSumo.h"
#include "Games/Sumo/Sumoka.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Sumo::ControllerSumo;

void BM_FrameSumoControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerSumo* k = p.Apri<ControllerSumo>(state, "23_SUMO");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // Red pushes every fourth frame against the computer's taps; the wrestlers are put back before
  // either nears a line, so that the round goes on however long the run.
  int frame = 0;
  p.MisuraFrame(state, [&] {
    if (++frame % 4 == 0) k->sumokaRosso->Avanza();
    if (std::abs(k->sumokaRosso->transform().position().y) > 2.6f || std::abs(k->sumokaBlu->transform().position().y) > 2.6f) {
      k->sumokaRosso->Resetta();
      k->sumokaBlu->Resetta();
    }
  });
}

}  // namespace

BENCHMARK(BM_FrameSumoControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
