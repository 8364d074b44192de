// One frame of Pinball in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Pinball/ControllerPinball.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Pinball::ControllerPinball;

void BM_FramePinballControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerPinball* k = p.Apri<ControllerPinball>(state, "24_PINBALL");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] { k->punteggioRosso = k->punteggioBlu = 0; });
}

}  // namespace

BENCHMARK(BM_FramePinballControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
