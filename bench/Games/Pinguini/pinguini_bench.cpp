// One frame of penguins and fish in mid-play against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms): fish thrown and
// hopping on the ice, red walking and sliding with its stick, the computer picking fish and
// sliding at them (its look-ahead for the hole), the trails, the shell's UI, and with picture=1
// the headless software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Pinguini/ControllerPinguini.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Pinguini::ControllerPinguini;

void BM_FramePinguiniControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerPinguini* k = p.Apri<ControllerPinguini>(state, "49_PINGUINI");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  const engine::Vector2 centro{270, 240};
  h.RunFor(8);  // several fish out, the computer at work
  long long n = 0;
  bool giu = false;
  // Red's finger goes down and walks a turning way, lifting every 0.75 s to slide; the scores are
  // held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    if (n % 45 == 0) {
      if (giu) {
        h.FingerUp(0);
      } else {
        const float a = static_cast<float>(n) * 0.37f;
        h.FingerDown(0, centro);
        h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a)) * 60.0f);
      }
      giu = !giu;
    }
    ++n;
    k->punteggioRosso = k->punteggioBlu = 0;
  });
}

}  // namespace

BENCHMARK(BM_FramePinguiniControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
