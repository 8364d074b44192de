// One frame of the tank duel in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): red drives and fires with
// both sticks held and turning, the computer dodges, leads its aim and fires, shells fly and break
// on walls, tanks and each other, the 2D world steps, the shell's UI runs, and with picture=1 the
// headless software picture of 540 x 960. The lives are held, so that the game stays in play
// however long the run.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Tank/ControllerTank.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Tank::ControllerTank;

void BM_FrameTankControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerTank* g = p.Apri<ControllerTank>(state, "52_TANK");
  if (!g) return;
  h.RunUntil([&] { return g->canTap; }, 10);
  // Red's sticks on the 540 x 960 screen (48 pixels a world unit): drive and aim.
  const engine::Vector2 guida{270 - 2.85f * 48, 480 - 8.0f * 48}, mira{270 + 2.85f * 48, 480 - 8.0f * 48};
  h.FingerDown(0, guida);
  h.FingerDown(1, mira);
  h.Step();
  h.RunFor(3);  // shells in the air from both sides
  long long n = 0;
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.03f;
    h.FingerMove(0, guida + engine::Vector2(std::cos(a), std::sin(a * 0.7f)) * 48.0f);
    h.FingerMove(1, mira + engine::Vector2(std::sin(a * 1.3f), std::cos(a)) * 48.0f);
    g->tankRosso->vita = g->tankBlu->vita = 10;
  });
}

}  // namespace

BENCHMARK(BM_FrameTankControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
