// One frame of the frogs on turning lily pads in mid-play against the computer (Hard), through
// the real "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and
// without the headless software picture of 540 x 960: both frogs and their pads turning, the
// computer's circle casts every decision, insects coming and eaten, red jumping twice a second
// (and falling in now and then). The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Rane/ControllerRane.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Rane::ControllerRane;

void BM_FrameRaneControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerRane* k = p.Apri<ControllerRane>(state, "41_RANE");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  k->sogliaSpawnMinima = 0.5f;
  k->sogliaSpawnMassima = 1;
  int frame = 0;
  auto gioca = [&] {
    if (++frame % 30 == 0) k->ranaRossa->Salta();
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

BENCHMARK(BM_FrameRaneControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->MinTime(4)->Unit(benchmark::kMicrosecond);
