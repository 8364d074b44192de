// One frame of cops and robbers in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): red, the guard, runs with
// its stick held and turning; the computer thief collects, flees and casts its side rays; the
// pickups, the shadows turning after the torch, the shell's UI, and with picture=1 the headless
// software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/GuardieLadri/ControllerGuardieLadri.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::GuardieLadri::ControllerGuardieLadri;

void BM_FrameGuardieLadriControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerGuardieLadri* g = p.Apri<ControllerGuardieLadri>(state, "50_GUARDIELADRI");
  if (!g) return;
  h.RunUntil([&] { return g->matchInCorso.get(); }, 10);
  // Red's stick shows up under the finger in the lower half (30 pixels a unit on this screen).
  const engine::Vector2 centro{270, 240};
  h.FingerDown(0, centro);
  h.Step();
  h.RunFor(11);  // two pickups out, the thief at work
  long long n = 0;
  // The clock and the scores are held, so that the game stays in play however long the run (a
  // capture starts another match, as a tie does).
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.03f;
    h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a * 0.7f)) * 60.0f);
    g->timerMatch = 30;
    g->punteggioRosso = g->punteggioBlu = 0;
  });
}

}  // namespace

BENCHMARK(BM_FrameGuardieLadriControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
