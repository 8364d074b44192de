// One frame of Minigolf in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms): the turns going round, the
// computer's shots and red's (a pull and a release on each of red's turns), the ball rolling and
// bouncing off the walls and obstacles, the course changes with their transitions, the shell's UI,
// and with picture=1 the headless software picture of 540 x 960. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Minigolf/ControllerMinigolf.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Minigolf::ControllerMinigolf;

void BM_FrameMinigolfControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerMinigolf* k = p.Apri<ControllerMinigolf>(state, "10_MINIGOLF");
  if (!k) return;
  h.RunUntil([&] { return k->inizializzato; }, 10);
  int frame = 0;
  // The scores are held level so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    const int f = ++frame % 90;
    // Red's tee at (270, 144) on the 540 x 960 screen: press, pull down and to the side, let go.
    if (f == 0) h.FingerDown(0, {270, 144});
    else if (f < 10) h.FingerMove(0, {270.0f + 4 * f, 144.0f - 8 * f});
    else if (f == 10) h.FingerUp(0);
  });
}

}  // namespace

BENCHMARK(BM_FrameMinigolfControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
