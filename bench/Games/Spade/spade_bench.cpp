// One frame of the sword-throwing duel in mid-play against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms): both swords, the
// field's touch area handing the fingers on, the computer's virtual finger grabbing and flicking,
// swords in flight and their triggers, the shell's UI, and the headless software picture of
// 540 x 960. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Spade/ControllerSpade.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Spade::ControllerSpade;

void BM_FrameSpadeControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerSpade* s = p.Apri<ControllerSpade>(state, "31_SPADE");
  if (!s) return;
  // Mid-play: the computer throwing, red taking its sword and flicking it now and then.
  h.RunUntil([&] { return s->canTap; }, 10);
  h.RunFor(2);
  int frame = 0;
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    s->punteggioRosso = s->punteggioBlu = 0;
    const int f = ++frame % 80;
    if (f == 0) h.FingerDown(0, {270, 128});
    else if (f > 20 && f < 26) h.FingerMove(0, {270.0f + 4 * (f - 20), 128.0f + 14 * (f - 20)});
    else if (f == 26) h.FingerUp(0);
  });
}

}  // namespace

BENCHMARK(BM_FrameSpadeControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
