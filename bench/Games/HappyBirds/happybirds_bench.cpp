// One frame of the bird game in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): two birds on 2D physics
// with their deadly triggers, fourteen sliding spike slots, the computer's aim line, the shell's UI,
// and the headless software picture of 540 x 960. The game has no search: the computer's gap search
// runs once a bounce over seven slots.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/HappyBirds/HappyBirdsController.h"
#include "bench/PartitaControCPU.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

using Quorvane::Vessaros::HappyBirds::HappyBirdsController;

void BM_FrameHappyBirdsControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  HappyBirdsController* k = p.Apri<HappyBirdsController>(state, "28_HAPPYBIRDS");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // Neither bird can die, so the round goes on for ever: red flaps round the middle of its half
  // while the computer flies blue and the spikes re-roll at every bounce.
  k->redBird->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
  k->blueBird->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
  h.RunFor(3);
  p.MisuraFrame(state, [&] {
    if (k->redBird->GetPosition().y < -4.6f && k->redBird->rigidbody2d->velocity().y < 0) k->redBird->jumping = true;
    k->punteggioRosso = k->punteggioBlu = 0;
  });
}

}  // namespace

BENCHMARK(BM_FrameHappyBirdsControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
