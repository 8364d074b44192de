// One frame of the rocket wheels duel in mid-play against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms): both wheels
// spinning, rockets flying with their flames, a dragon crossing with its wave, the power-up, the
// computer's fire rule, the shell's UI, and the headless software picture of 540 x 960. The game
// has no search; the frame with a dragon out is its heaviest.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Fireworks/ControllerFireworks.h"
#include "Games/Fireworks/GirandolaRazzi.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Fireworks::ControllerFireworks;

void BM_FrameFireworksControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerFireworks* f = p.Apri<ControllerFireworks>(state, "39_FIREWORKS");
  if (!f) return;
  // Mid-play: both wheels firing, red's dragon out.
  h.RunUntil([&] { return f->canTap; }, 10);
  h.RunFor(1);
  f->girandolaRossa->SpawnaDrago();
  int frame = 0;
  // The lives are held up so that the game stays in mid-play however long the run; the dragon is
  // sent again whenever its trip ends.
  p.MisuraFrame(state, [&] {
    f->punteggioRosso = f->punteggioBlu = f->viteIniziali;
    f->girandolaRossa->SpawnaDrago();
    if (++frame % 30 == 0) h.FingerDown(0, {300, 200});
    else if (frame % 30 == 2) h.FingerUp(0);
  });
}

}  // namespace

BENCHMARK(BM_FrameFireworksControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
