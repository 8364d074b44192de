// One frame of Fishing in mid-play against the computer (Hard), through the real "Gioco" scene and
// the game's template, as a share of a 60 fps frame (16.7 ms): the whole fish pool out at sea
// (every fish measuring both hooks, turning and swinging its body and tail), the jellyfish with
// its two tentacle curves, both lines redrawn along their curves, the sea's mesh blended every
// frame, red casting and reeling, the computer's rod, the shell's UI, and with picture=1 the
// headless software picture of 540 x 960. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame), fish (out at sea, on average).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Games/Fishing/ControllerFishing.h"
#include "Games/Fishing/Medusa.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Fishing::ControllerFishing;

void BM_FrameFishingControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerFishing* k = p.Apri<ControllerFishing>(state, "21_FISHING");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  int frame = 0;
  double pesci = 0;
  // The scores are held at zero so that the game stays in mid-play however long the run; the pool
  // is kept full and the jellyfish out.
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    while (k->poolPesci->GetItemDisponibile()) k->SpawnaPesce();
    k->SpawnaMedusa();
    const int f = ++frame % 150;
    if (f == 0) h.FingerDown(0, {270, 130});
    else if (f < 6) h.FingerMove(0, {270, 130.0f + 40 * f});
    else if (f == 6) h.FingerUp(0);
    else if (f == 60) h.FingerDown(0, {300, 300});
    else if (f == 140) h.FingerUp(0);
    int n = 0;
    for (const auto& g : k->poolPesci->oggettiPool) n += g && g->activeSelf();
    pesci += n;
  });
  state.counters["fish"] = pesci / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_FrameFishingControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
