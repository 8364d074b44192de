// One frame of hungry hippos in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the
// headless software picture of 540 x 960: the pond full (maxBallCount balls bouncing in the 2D
// physics, nudged), and the computer looking at its box every frame (its pause is cut short), its
// box query and running sum walked each time; its lunge is held back, so that no ball leaves and
// the pond stays full. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame), alloc/frame (heap allocations
// made by the frame; the steady frame makes none).
#include <benchmark/benchmark.h>

#include "Games/HungryHippos/ControllerHungryHippos.h"
#include "bench/ContaAllocazioni.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

using Quorvane::Vessaros::HungryHippos::ControllerHungryHippos;

void BM_FrameHungryHipposControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerHungryHippos* k = p.Apri<ControllerHungryHippos>(state, "40_HUNGRYHIPPOS");
  if (!k) return;
  h.RunUntil([&] { return static_cast<bool>(k->_isGameRunning); }, 10);
  k->_canReach[1] = false;  // the computer's lunges are held back: its look goes on
  k->_spawnABallEverySeconds = 0.05f;
  h.RunUntil([&] { return static_cast<int>(k->_balls.size()) >= k->maxBallCount; }, 10);
  // Two balls parked in the computer's box, so that its walk has balls to add up.
  for (int i = 0; i < 2; ++i) {
    auto* rb = k->_balls[static_cast<size_t>(i)]->GetComponent<engine::Rigidbody2D>();
    rb->SetPosition({k->overlapPostion.x - 0.5f + static_cast<float>(i), k->overlapPostion.y});
    rb->SetVelocity({0, 0});
  }
  h.RunFor(1);
  ContaAllocazioni conta;
  conta.Prima();
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    k->lastTimeHippoAteCpu = -100;
  });
  conta.Dopo();
  conta.Riporta(state);
  state.counters["balls"] = static_cast<double>(k->_balls.size());
}

}  // namespace

BENCHMARK(BM_FrameHungryHipposControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
