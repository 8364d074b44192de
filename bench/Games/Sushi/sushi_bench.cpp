// One frame of the sushi-plate chopsticks in mid-play against the computer (Hard), through the
// real "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and
// without the headless software picture of 540 x 960: the plate spinning with its pieces and its
// blur, the computer's trigger and its pinches, red pinching twice a second, the pieces flying to
// the mouths and the plate filled again. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Sushi/ControllerSushi.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Sushi::ControllerSushi;

void BM_FrameSushiControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerSushi* k = p.Apri<ControllerSushi>(state, "34_SUSHI");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  int frame = 0;
  auto gioca = [&] {
    if (++frame % 30 == 0) k->giocatoreRosso->OnPress();
    // The scores are held at zero so that the game stays in mid-play however long the run.
    k->punteggioRosso = k->punteggioBlu = 0;
  };
  for (int i = 0; i < 120; ++i) {
    gioca();
    h.Step();
  }
  p.MisuraFrame(state, gioca);
}

}  // namespace

BENCHMARK(BM_FrameSushiControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->MinTime(4)->Unit(benchmark::kMicrosecond);
