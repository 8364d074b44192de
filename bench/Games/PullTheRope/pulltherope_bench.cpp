// One frame of tug of war in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/PullTheRope/ControllerPullTheRope.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::PullTheRope::ControllerPullTheRope;

void BM_FramePullTheRopeControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerPullTheRope* k = p.Apri<ControllerPullTheRope>(state, "22_PULLTHEROPE");
  if (!k) return;
  h.RunUntil([&] { return k->isGameRunning; }, 10);
  // Red taps every fourth frame against the computer's taps; the rope is held near the middle so
  // that the round goes on however long the run.
  int frame = 0;
  p.MisuraFrame(state, [&] {
    if (++frame % 4 == 0) k->PullRope(1);
    if (std::abs(k->ropeTargetPos.y) > 1.5f) k->ropeTargetPos.y = 0;
  });
}

}  // namespace

BENCHMARK(BM_FramePullTheRopeControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
