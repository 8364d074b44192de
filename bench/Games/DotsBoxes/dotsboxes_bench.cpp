// One frame of dots and boxes in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the board's 60 lines and
// 25 boxes, the finger probe, the shell's UI and tweens, and the headless software picture of
// 540 x 960. Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/DotsBoxes/DotsBoxesController.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::DotsBoxes::BoardLine;
using Quorvane::Vessaros::DotsBoxes::DotsBoxesController;

void BM_FrameDotsBoxesControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  DotsBoxesController* k = p.Apri<DotsBoxesController>(state, "05_DOTSBOXES");
  if (!k) return;
  // Mid-play: red draws the first open lines (48 pixels per unit) until about half the board is drawn.
  auto disegnate = [&] {
    int n = 0;
    for (const auto& l : k->_lines) n += l->IsCompleted() ? 1 : 0;
    return n;
  };
  while (disegnate() < 30 && !k->vinto) {
    if (!h.RunUntil([&] { return k->_gameInput->InputIsActive() || k->vinto; }, 20) || k->vinto) break;
    for (const auto& l : k->_lines)
      if (!l->IsCompleted()) {
        const auto pos = l->transform().position();
        h.Tap(0, {270 + 48 * pos.x, 480 + 48 * pos.y});
        break;
      }
    h.Step();
  }
  p.MisuraFrame(state);
}

}  // namespace

BENCHMARK(BM_FrameDotsBoxesControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
