// One frame of the hand-slap duel in mid-play against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms): the two hands with
// their slap, swell, shadow and pull-away tweens, the turn markers, the touch layer, the shell's UI,
// and the headless software picture of 540 x 960. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/RedHands/ControllerRedHands.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::RedHands::ControllerRedHands;

void BM_FrameRedHandsControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerRedHands* k = p.Apri<ControllerRedHands>(state, "38_REDHANDS");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // Red taps twice a second: it slaps or pulls away by its role while the computer plays blue.
  int frame = 0;
  auto gioca = [&] {
    if (++frame % 30 == 0) k->Hit(0);
    k->_scores = std::vector<int>(2, 0);  // the tallies stay at zero: the game stays in mid-play
    k->punteggioRosso = k->punteggioBlu = 0;
  };
  for (int i = 0; i < 180; ++i) {
    gioca();
    h.Step();
  }
  p.MisuraFrame(state, gioca);
}

}  // namespace

BENCHMARK(BM_FrameRedHandsControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
