// One frame of basketball in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960. Every 2.5 s of game time (untimed) the ball is put down free in
// the north half, so the timed frames hold the computer's grab, its carry with the virtual finger
// pulling the ball, the throw's flight with its trail, the bounces and the shadow; the scores are
// held at zero so that the game never ends.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Basket/ControllerBasket.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Rigidbody.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Basket::ControllerBasket;

constexpr int kFramePerPalla = 150;

void MettiPalla(ControllerBasket& k, long long n) {
  const Vector3 p(static_cast<float>(n % 5) - 2, 1.2f, 5);
  PeltoTween::Cancella(&k.pallaTrans->gameObject());
  k.AttivaPalla();
  k.pallaTrans->SetPosition(p);
  k.pallaTrans->SetLocalScale(Vector3::one());
  k.pallaRigid->SetPosition(p);
  k.pallaRigid->SetVelocity(Vector3::zero());
  k.SetPossessoPalla(ControllerBasket::PossessoPalla::Nessuno);
}

void BM_FrameBasketControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  ControllerBasket* k = p.Apri<ControllerBasket>(state, "14_BASKET");
  if (!k) return;
  p.h.RunUntil([&] { return k->canTap; }, 10);
  long long n = 0;
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    if (n++ % kFramePerPalla == 0) MettiPalla(*k, n / kFramePerPalla);
  });
}

}  // namespace

BENCHMARK(BM_FrameBasketControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
