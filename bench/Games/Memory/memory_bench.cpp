// One frame of memory in mid-play against the computer (Hard, 24 cards), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the cards and their
// shadows, the touch areas, the computer's choice, the shell's UI and tweens, and the headless
// software picture of 540 x 960. Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Memory/MemoryController.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Memory::MemoryCard;
using Quorvane::Vessaros::Memory::MemoryController;

void BM_FrameMemoryControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  MemoryController* k = p.Apri<MemoryController>(state, "06_MEMORY");
  if (!k) return;
  // Mid-play: red has turned two cards (48 pixels per unit), and the frame times a card turning.
  h.RunUntil([&] { return k->vinto || (k->turn == 0 && k->canTap && k->chosenCards.empty()); }, 60);
  int girate = 0;
  for (MemoryCard* c : k->CarteInTavola()) {
    if (girate == 2) break;
    const auto pos = c->transform().position();
    h.Tap(0, {270 + 48 * pos.x, 480 + 48 * pos.y});
    ++girate;
  }
  p.MisuraFrame(state);
}

}  // namespace

BENCHMARK(BM_FrameMemoryControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
