// One frame of crab volleyball in mid-rally against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the
// headless software picture of 540 x 960: the ball flying along its curve towards blue's field with
// its trail and shadow, the computer's crab running to the landing point and red's crab following a
// finger that steers the flight. Each timed frame keeps a rally going: a flight that has landed is
// hit again from red's side. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame), alloc/frame (heap allocations
// made by the frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/CrabbyVolley/ControllerCrabbyVolley.h"
#include "Games/CrabbyVolley/PallaVolley.h"
#include "bench/ContaAllocazioni.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"

namespace {

using Quorvane::Vessaros::CrabbyVolley::ControllerCrabbyVolley;

void BM_FrameCrabbyVolleyControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerCrabbyVolley* k = p.Apri<ControllerCrabbyVolley>(state, "17_CRABBYVOLLEY");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  h.RunFor(1.2);
  h.FingerDown(0, {270, 200});
  int frame = 0;
  auto colpisci = [&] {
    k->canTap = true;
    k->palla->transform().SetPosition({1, -3, 0});
    k->scriptPalla->vergine = false;
    k->scriptPalla->ultimoGiocatoreCheHaColpito = Giocatore::BLU;
    k->scriptPalla->Tocca();
  };
  colpisci();
  h.RunFor(0.3);
  ContaAllocazioni conta;
  conta.Prima();
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 0;
    if (!k->canTap || k->scriptPalla->ultimoGiocatoreCheHaColpito.get() != Giocatore::ROSSO) colpisci();
    h.FingerMove(0, {270 + 120 * std::sin(static_cast<float>(++frame) * 0.05f), 200});
  });
  conta.Dopo();
  conta.Riporta(state);
}

}  // namespace

BENCHMARK(BM_FrameCrabbyVolleyControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
