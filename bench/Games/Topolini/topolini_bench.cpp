// One frame of the mice, the cheese and the cat's paws in mid-play against the computer (Hard),
// through the real "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms),
// with and without the headless software picture of 540 x 960: both mice on their physics bodies,
// red running and spinning by turns, the computer's two danger tests every decision, the paws
// coming at their fastest, the cheese eaten and coming back. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Topolini/ControllerTopolini.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Topolini::ControllerTopolini;

void BM_FrameTopoliniControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerTopolini* k = p.Apri<ControllerTopolini>(state, "33_TOPOLINI");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  k->timerDifficoltaMassima = k->tempoMatchPerDifficoltaMassima;  // the paws at their fastest
  int frame = 0;
  auto gioca = [&] {
    if (++frame % 40 == 0) k->topoRosso->OnPress(nullptr);
    if (frame % 40 == 25) k->topoRosso->OnRelease(nullptr);
    // The scores are held at zero so that the game stays in mid-play however long the run.
    k->punteggioRosso = k->punteggioBlu = 0;
  };
  for (int i = 0; i < 180; ++i) {
    gioca();
    h.Step();
  }
  p.MisuraFrame(state, gioca);
}

}  // namespace

BENCHMARK(BM_FrameTopoliniControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->MinTime(4)->Unit(benchmark::kMicrosecond);
