// One frame of Ball Hit in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms): both cannons spinning, the
// computer casting its three rays every frame and firing by its shot kinds, red tapping six times
// a second, bullets in flight bouncing off the walls with their trails and effects, the ball with
// its contacts, the shell's UI, and with picture=1 the headless software picture of 540 x 960.
// The game has no search; its worst case is a volley: both cannons with a cool-down of 0.1 s,
// fired at every chance, so that a few dozen bullets are in flight at once.
// Counters: share_of_60fps_frame (1.0 would use the whole frame), bullets (in flight, on average).
#include <benchmark/benchmark.h>

#include "Games/BallHit/BallHitController.h"
#include "Games/BallHit/BulletSettings.h"
#include "Games/BallHit/CannonSettings.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::BallHit::BallHitController;
using Quorvane::Vessaros::BallHit::BulletSettings;
using Quorvane::Vessaros::BallHit::CannonSettings;

void BM_FrameBallHitControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  BallHitController* k = p.Apri<BallHitController>(state, "12_BALLHIT");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  int frame = 0;
  double proiettili = 0;
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    const int f = ++frame % 10;
    if (f == 0) h.FingerDown(0, {270, 800});
    else if (f == 2) h.FingerUp(0);
    proiettili += static_cast<double>(k->gameObject().GetComponentsInChildren<BulletSettings>(false).size());
  });
  state.counters["bullets"] = proiettili / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_FrameBallHitRaffica(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  BallHitController* k = p.Apri<BallHitController>(state, "12_BALLHIT");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  CannonSettings& rosso = *k->redCannonSettings;
  CannonSettings& blu = *k->cpuPlayer;
  for (CannonSettings* c : {&rosso, &blu}) c->cooldownBetweenShots = c->timeToReArmCannon = 0.1f;
  const auto raffica = [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    rosso.Shoot();
    blu.BotShootingCall();
  };
  h.RunUntil([&] { raffica(); return false; }, 3);
  double proiettili = 0;
  p.MisuraFrame(state, [&] {
    raffica();
    proiettili += static_cast<double>(k->gameObject().GetComponentsInChildren<BulletSettings>(false).size());
  });
  state.counters["bullets"] = proiettili / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_FrameBallHitControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameBallHitRaffica)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
