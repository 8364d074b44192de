// One frame of the arithmetic race in mid-play against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms): the canvas with
// both halves, the answering gate, the computer's wait, the shell's UI and tweens, and the
// headless software picture of 540 x 960. Counters: share_of_60fps_frame (1.0 would use the whole
// frame).
#include <benchmark/benchmark.h>

#include "Games/MathGame/MathController.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::MathGame::MathController;

void BM_FrameMathGameControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  MathController* k = p.Apri<MathController>(state, "08_MATHGAME");
  if (!k) return;
  // Mid-play: a few rounds answered by the computer, the next question open.
  h.RunUntil([&] { return k->vinto || k->punteggioBlu + k->punteggioRosso >= 2; }, 60);
  h.RunUntil([&] { return k->vinto || k->animationController->canAnswer; }, 10);
  p.MisuraFrame(state);
}

}  // namespace

BENCHMARK(BM_FrameMathGameControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
