// One frame of ping-pong in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the headless
// software picture of 540 x 960. Every 1.5 s of game time (untimed) red's racket strikes a ball
// from its end, so the timed frames hold the flight with its trail and shadow, the bounce, the
// computer's racket chasing and returning the ball and the contact searches of every physics
// step; the scores are held at zero so that the game never ends.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/PingPong/Collisore.h"
#include "Games/PingPong/ControllerPingPong.h"
#include "Games/PingPong/Pallina.h"
#include "Games/PingPong/Racchetta.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;
using namespace Quorvane::Vessaros::PingPong;

constexpr int kFramePerColpo = 90;

void Colpisci(Pallina& p, long long n) {
  PeltoTween::Cancella(&p.gameObject());
  const Vector3 da(static_cast<float>(n % 5) - 2, 1, -12);
  p.transform().SetPosition(da);
  p.oldPosizione = da;
  p.isServing = false;
  p.ultimoCollisoreToccato = TipoCollisore::Tavolo;
  p.racchettaSud->parametri = {0, static_cast<float>(n % 3 - 1) * 0.4f, 0.5f};
  p.Collisione(TipoCollisore::RacchettaSud);
  p.racchettaSud->parametri = {};
}

void BM_FramePingPongControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  ControllerPingPong* k = p.Apri<ControllerPingPong>(state, "19_PINGPONG");
  if (!k) return;
  p.h.RunUntil([&] { return k->canTap; }, 10);
  Pallina& palla = *k->racchettaRossa->pallina;
  long long n = 0;
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    if (n++ % kFramePerColpo == 0) Colpisci(palla, n / kFramePerColpo);
  });
}

}  // namespace

BENCHMARK(BM_FramePingPongControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
