// One frame of Minigolf in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960. Red shoots into a side wall at each of its turns, so the frames
// measured mix rolling, bouncing, braking, turn changes and the computer's shots.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Minigolf/ControllerMinigolf.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"

namespace {

using Quorvane::Vessaros::Minigolf::ControllerMinigolf;

void BM_FrameMinigolfControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerMinigolf* k = p.Apri<ControllerMinigolf>(state, "10_MINIGOLF");
  if (!k) return;
  h.RunUntil([&] { return k->canTap && !k->isCambiandoTurno; }, 10);
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    if (k->turno == Giocatore::ROSSO && !k->isCambiandoTurno && !k->InVolo())
      k->Lancia(k->pallinaTrans->position() + engine::Vector3{2.5f, 0.4f, 0});
  });
}

}  // namespace

BENCHMARK(BM_FrameMinigolfControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
