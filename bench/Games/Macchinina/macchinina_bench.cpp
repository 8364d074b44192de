// One frame of the car race in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): red's car driven by its
// held stick turning round, the computer car following its waypoints, the track's triggers, the
// engine sounds and the shell's UI, and with picture=1 the headless software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Macchinina/ControllerMacchinine.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Macchinina::ControllerMacchinine;

void BM_FrameMacchininaControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerMacchinine* k = p.Apri<ControllerMacchinine>(state, "46_MACCHININA");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // Red's stick: its centre at (0, -4.6), 48 pixels a unit on the 540 x 960 screen.
  const engine::Vector2 centro{270, 259};
  h.FingerDown(0, centro + engine::Vector2(0, 70));
  h.Step();
  h.RunFor(3);
  long long n = 0;
  // The laps are held at zero so that the race stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.02f;
    h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a)) * 70.0f);
    k->punteggioRosso = k->punteggioBlu = 0;
  });
}

}  // namespace

BENCHMARK(BM_FrameMacchininaControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
