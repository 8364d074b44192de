// One frame of penalties in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960. The computer kicks on its own turns; on red's turns a kick is
// taken as soon as one is allowed, so the timed frames hold the flights with their trails and
// shadows, the keeper's dives, the saves, the camera's turns and the ball's return; the scores
// are held at zero so that the game never ends.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Rigori/ControllerRigori.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Rigori::ControllerRigori;

void BM_FrameRigoriControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  ControllerRigori* k = p.Apri<ControllerRigori>(state, "20_RIGORI");
  if (!k) return;
  p.h.RunUntil([&] { return k->canTap; }, 10);
  long long n = 0;
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    ++n;
    if (k->turno == Giocatore::ROSSO && k->canTap && !k->pallaLanciata && !k->isLaunching)
      k->Tira(k->MiraDelTiro(static_cast<float>(n % 5) * 0.5f - 1)->position());
  });
}

}  // namespace

BENCHMARK(BM_FrameRigoriControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
