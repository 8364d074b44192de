// One frame of whack-a-mole in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): twelve holes with their
// tweens and bursts, the board's touch area, the computer's virtual finger, the shell's UI, and
// the headless software picture of 540 x 960. The game has no search: its per-frame work is the
// same in every position.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/WhackAMole/ControllerWhackAMole.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::WhackAMole::ControllerWhackAMole;

void BM_FrameWhackAMoleControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerWhackAMole* w = p.Apri<ControllerWhackAMole>(state, "36_WHACKAMOLE");
  if (!w) return;
  // Mid-play: several moles out and the computer tapping; red taps the middle hole now and then.
  h.RunUntil([&] { return w->canTap; }, 10);
  for (int i = 0; i < 8; ++i) {
    h.Tap(0, {270, 480});
    h.RunFor(0.4);
  }
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] { w->punteggioRosso = w->punteggioBlu = 0; });
}

}  // namespace

BENCHMARK(BM_FrameWhackAMoleControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
