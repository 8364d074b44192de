// One frame of Chameleons in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Camaleonti/ControllerCamaleonti.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Camaleonti::ControllerCamaleonti;

void BM_FrameCamaleontiControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerCamaleonti* k = p.Apri<ControllerCamaleonti>(state, "47_CAMALEONTI");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  h.RunUntil([&] { return k->camaleonte->canLick.get(); }, 10);
  // The tries are topped up so that the game stays in mid-play however long the run: the computer
  // flies the dragonfly, red's chameleon waits with its eyes on it.
  p.MisuraFrame(state, [&] { k->punteggioRosso = k->punteggioBlu = k->vitaIniziale; });
}

}  // namespace

BENCHMARK(BM_FrameCamaleontiControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
