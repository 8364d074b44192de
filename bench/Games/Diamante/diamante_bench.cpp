// One frame of the diamond grab in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the case sliding away and
// back, the two hands reaching and returning, the computer's timed grab, the background's colour,
// the shell's UI, and the headless software picture of 540 x 960. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Diamante/ControllerDiamante.h"
#include "Games/Diamante/ManoDiamante.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Diamante::ControllerDiamante;

void BM_FrameDiamanteControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerDiamante* k = p.Apri<ControllerDiamante>(state, "43_DIAMANTE");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // Short waits, so that the case keeps going; red reaches twice a second; the scores stay at zero.
  k->sogliaMinimaAlzaTeca = 0.3f;
  k->sogliaMassimaAlzaTeca = 0.8f;
  int frame = 0;
  auto gioca = [&] {
    if (++frame % 30 == 0) k->manoRossa->OnPress(nullptr);
    k->punteggioRosso = k->punteggioBlu = 0;
  };
  for (int i = 0; i < 240; ++i) {
    gioca();
    h.Step();
  }
  p.MisuraFrame(state, gioca);
}

}  // namespace

BENCHMARK(BM_FrameDiamanteControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
