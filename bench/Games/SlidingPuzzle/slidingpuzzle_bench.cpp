// One frame of the sliding puzzle in play (Hard, 5 x 5) through the real "Gioco" scene and the
// game's templates, as a share of a 60 fps frame (16.7 ms): twenty-four picture pieces, one of
// them sliding, the shell's UI, and the headless picture of 540 x 960. A puzzle has no computer
// player; the fixture opens it at the chosen difficulty.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/SlidingPuzzle/SlidingPuzzleButton.h"
#include "Games/SlidingPuzzle/SlidingPuzzleGameController.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::SlidingPuzzle::SlidingPuzzleGameController;

void BM_FrameSlidingPuzzle(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  auto* t = p.Apri<SlidingPuzzleGameController>(state, "61_SLIDINGPUZZLE", Difficolta::Hard);
  if (!t) return;
  h.RunUntil([&] { return !t->InvisibleBarrier->activeSelf(); }, 10);
  p.MisuraFrame(state);
}

}  // namespace

BENCHMARK(BM_FrameSlidingPuzzle)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
