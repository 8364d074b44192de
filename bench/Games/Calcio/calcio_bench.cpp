// One frame of Soccer in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Calcio/ControllerCalcio.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Calcio::ControllerCalcio;

void BM_FrameCalcioControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerCalcio* k = p.Apri<ControllerCalcio>(state, "16_CALCIO");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // The scores and the clock are held so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    k->timerMatch = k->tempoMatch;
  });
}

}  // namespace

BENCHMARK(BM_FrameCalcioControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
