// One frame of the knife-throwing duel in mid-play against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms): the turning log
// with its pre-placed and stuck knives, the knives' bodies and the computer's two sensors in the
// 2D world, the thrower's routines, the shell's UI, and the headless software picture of
// 540 x 960. The game has no search: its per-frame work is the same in every position.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/KnifeHit/KnifeHitController.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::KnifeHit::KnifeHitController;

void BM_FrameKnifeHitControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  KnifeHitController* k = p.Apri<KnifeHitController>(state, "37_KNIFEHIT");
  if (!k) return;
  // Mid-play: red has thrown two knives and the computer is throwing its own.
  h.RunUntil([&] { return k->canTap && k->redCanThrow; }, 10);
  for (int i = 0; i < 2; ++i) {
    h.Tap(0, {270, 200});
    h.RunFor(0.5);
  }
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] { k->punteggioRosso = k->punteggioBlu = k->redScore = k->blueScore = 0; });
}

}  // namespace

BENCHMARK(BM_FrameKnifeHitControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
