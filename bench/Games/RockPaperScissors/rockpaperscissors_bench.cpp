// One frame of rock-paper-scissors in mid-round against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms): both hands
// swinging, red's button animation, the shell's UI, and the headless picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/RockPaperScissors/RockPaperScissorsController.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::RockPaperScissors::RockPaperScissorsController;

void BM_FrameRockPaperScissorsControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  auto* t = p.Apri<RockPaperScissorsController>(state, "07_ROCKPAPERSCISSORS");
  if (!t) return;
  // Mid-round: the hands are swinging and red has just pressed paper.
  h.RunUntil([&] { return t->choosingAllowed; }, 10);
  h.RunFor(0.2);
  t->RedChoosePaper();
  h.Step();
  p.MisuraFrame(state);
}

}  // namespace

BENCHMARK(BM_FrameRockPaperScissorsControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
