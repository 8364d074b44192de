// One frame of the sabre duel in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the two sabres with their
// swings, trails and shadows, the item on the board, the raw-finger input with its point query,
// the computer's reaction, the effects, the shell's UI, and the headless software picture of
// 540 x 960. The game has no search: its per-frame work is the same in every turn.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Duell/DuellController.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Duell::DuellController;

void BM_FrameDuellControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  DuellController* d = p.Apri<DuellController>(state, "26_DUELL");
  if (!d) return;
  // Mid-play: items coming and going, both sabres swinging; red taps its mat now and then.
  h.RunUntil([&] { return d->canTap; }, 10);
  for (int i = 0; i < 6; ++i) {
    h.Tap(0, {270, 168});
    h.RunFor(0.5);
  }
  int frame = 0;
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    d->punteggioRosso = d->punteggioBlu = 0;
    if (++frame % 40 == 0) h.FingerDown(0, {270, 168});
    else if (frame % 40 == 2) h.FingerUp(0);
  });
}

}  // namespace

BENCHMARK(BM_FrameDuellControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
