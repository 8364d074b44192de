// One frame of the spinning tops in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): red pushes with its stick
// held and turning, the computer top rams it, the 3D world steps with the clashes and the centre's
// pull, the shell's UI runs, and with picture=1 the headless software picture of 540 x 960. The
// scores are held, so that the game stays in play however long the run.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Beyblade/ControllerBeyBlade.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Beyblade::ControllerBeyBlade;

void BM_FrameBeybladeControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerBeyBlade* g = p.Apri<ControllerBeyBlade>(state, "57_BEYBLADE");
  if (!g) return;
  h.RunUntil([&] { return g->canTap; }, 10);
  const engine::Vector2 centro{270, 240};
  h.FingerDown(0, centro);
  h.Step();
  h.RunFor(3);  // the computer pushes by now
  long long n = 0;
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.03f;
    h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a * 0.7f)) * 40.0f);
    g->punteggioRosso = g->punteggioBlu = 0;
  });
}

}  // namespace

BENCHMARK(BM_FrameBeybladeControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
