// One frame of pop-it in mid-game against the computer (Hard), through the real "Gioco" scene and
// the game's template, as a share of a 60 fps frame (16.7 ms): forty bubbles with their looks,
// veils and touch areas, the computer's turn running, and the headless picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/PopIt/PopItButton.h"
#include "Games/PopIt/PopItGameController.h"
#include "Games/PopIt/PopItLine.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::PopIt::PopItGameController;

void BM_FramePopItControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  auto* t = p.Apri<PopItGameController>(state, "09_POPIT");
  if (!t) return;
  // Mid-game: red has popped two bubbles and passed; the computer is playing its turn.
  h.RunUntil([&] { return t->canStartPopping && !t->TurnoCPU(); }, 20);
  t->lines[3]->buttons[0]->Pop();
  t->lines[3]->buttons[1]->Pop();
  t->NewTurn();
  h.RunFor(1.1);
  p.MisuraFrame(state);
}

}  // namespace

BENCHMARK(BM_FramePopItControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
