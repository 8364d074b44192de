// One frame of dung beetles in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): red's beetle walking
// with its stick held and turning, the computer coming round the ball and pushing it (its
// waypoint areas riding on the ball), the growing ball, the bumpers, the shell's UI, and with
// picture=1 the headless software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Stercorari/ControllerStercorari.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Stercorari::ControllerStercorari;

void BM_FrameStercorariControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerStercorari* k = p.Apri<ControllerStercorari>(state, "45_STERCORARI");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  const engine::Vector2 centro{270, 240};
  h.FingerDown(0, centro);
  h.Step();
  h.RunFor(3);
  long long n = 0;
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.03f;
    h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a * 0.7f)) * 60.0f);
    k->punteggioRosso = k->punteggioBlu = 0;
  });
}

}  // namespace

BENCHMARK(BM_FrameStercorariControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
