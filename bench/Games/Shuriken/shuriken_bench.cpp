// One frame of shuriken air hockey in mid-play against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms): the puck's body,
// blade and drag in the 2D physics, its spin, trail and shadow, ten canes, the computer's hand
// catching and throwing, the shell's UI, and the headless software picture of 540 x 960. The game
// has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Shuriken/ControllerShuriken.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Shuriken::ControllerShuriken;

void BM_FrameShurikenControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerShuriken* s = p.Apri<ControllerShuriken>(state, "30_SHURIKEN");
  if (!s) return;
  // Mid-play: the puck going back and forth, red sweeping a finger across its half now and then.
  h.RunUntil([&] { return s->canTap; }, 10);
  h.RunFor(3);
  int frame = 0;
  // The lives are held up so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    s->punteggioRosso = s->punteggioBlu = 5;
    const int f = ++frame % 60;
    if (f == 0) h.FingerDown(0, {200, 300});
    else if (f < 8) h.FingerMove(0, {200.0f + 20 * f, 300.0f + 25 * f});
    else if (f == 8) h.FingerUp(0);
  });
}

}  // namespace

BENCHMARK(BM_FrameShurikenControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
