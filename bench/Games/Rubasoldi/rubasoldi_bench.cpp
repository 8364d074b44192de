// One frame of the money tug in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and without the
// headless software picture of 540 x 960: the table full (four coins, the most it holds), each
// pulled by a finger and by a computer claw, so that eight claws follow their pulls and every
// coin heads for the mean of two targets each frame. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame), alloc/frame (heap allocations
// made by the frame; the steady frame makes none).
#include <benchmark/benchmark.h>

#include "Games/Rubasoldi/ControllerRubasoldi.h"
#include "Games/Rubasoldi/Trascinabile.h"
#include "bench/ContaAllocazioni.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"

namespace {

using Quorvane::Vessaros::Rubasoldi::ControllerRubasoldi;
using Quorvane::Vessaros::Rubasoldi::Trascinabile;

void BM_FrameRubasoldiControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerRubasoldi* k = p.Apri<ControllerRubasoldi>(state, "27_RUBASOLDI");
  if (!k) return;
  h.RunUntil([&] { return k->canTap && !k->rampini.empty(); }, 10);
  k->sogliaSpawn = 1e9f;
  // Four coins in a square, each held by a finger (540 x 960 screen, 48 pixels a unit) and a claw,
  // and kept where they are (no follow speed), so that the frame stays the same however long the run.
  const engine::Vector3 posti[] = {{-2.5f, -2, 0}, {2.5f, -2, 0}, {-2.5f, 2, 0}, {2.5f, 2, 0}};
  int dito = 0;
  for (const engine::Vector3& dove : posti) {
    engine::GameObject* g = engine::Instantiate(*k->prefabMoneta, dove, engine::Quaternion::identity(), &k->containerSoldi->transform());
    ++k->moneteInGioco;
    g->SetActive(true);
    Trascinabile* t = g->GetComponent<Trascinabile>();
    t->direzione = dove;
    PeltoTween::Cancella(g);  // its own grab by the computer: the claw comes below, now
    h.Step();
    h.FingerDown(dito++, {270 + 48 * dove.x, 480 + 48 * dove.y});
    h.Step();
    t->OnPressCPU();
    t->velocitaIniziale = 0;
  }
  h.Step(30);
  ContaAllocazioni conta;
  conta.Prima();
  p.MisuraFrame(state, [&] { k->punteggioRosso = k->punteggioBlu = 0; });
  conta.Dopo();
  conta.Riporta(state);
}

}  // namespace

BENCHMARK(BM_FrameRubasoldiControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
