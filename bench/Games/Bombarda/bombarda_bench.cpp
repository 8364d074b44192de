// One frame of the cannon and castle duel in mid-play against the computer (Hard), through the
// real "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and
// without the headless software picture of 540 x 960: every soldier of both pools out and
// marching with its animation, both cannons swinging, and the computer's full scan of its line of
// fire, all 45 samples against all of red's soldiers, every frame (none of them is on its line, so
// it never stops early). The game has no other search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame), alloc/frame (heap allocations
// made by the frame; the steady frame makes none).
#include <benchmark/benchmark.h>

#include "Games/Bombarda/Bombarda.h"
#include "Games/Bombarda/ControllerBombarda.h"
#include "Games/Bombarda/SoldatoMedievale.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "bench/ContaAllocazioni.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"

namespace {

using Quorvane::Vessaros::Bombarda::ControllerBombarda;
using Quorvane::Vessaros::Bombarda::SoldatoMedievale;
using Cannone = Quorvane::Vessaros::Bombarda::Bombarda;

// Brings every soldier of `b`'s pool out, standing in rows at height `y` clear of the middle,
// marching so slowly that they never arrive.
void RiempiSoldati(Cannone& b, float y) {
  PoolSystem& pool = *b.poolSoldati;
  pool.canExpand = false;
  const int n = static_cast<int>(pool.oggettiPool.size());
  for (int i = 0; i < n; ++i) {
    const float x = (i % 2 ? 1.0f : -1.0f) * (1.2f + 0.45f * static_cast<float>(i / 2));
    const engine::Vector3 dove{x, y, 0};
    engine::GameObject* g = pool.Istanzia(dove, engine::Vector3{0, 0, 180});
    if (SoldatoMedievale* s = g ? g->GetComponent<SoldatoMedievale>() : nullptr) s->Inizializza(dove, dove + engine::Vector3{0, 0.01f, 0}, &b);
  }
}

void BM_FrameBombardaControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerBombarda* k = p.Apri<ControllerBombarda>(state, "29_BOMBARDA");
  if (!k) return;
  h.RunUntil([&] { return k->canTap && k->giocatoreRosso->poolSoldati->inizializzato && k->giocatoreBlu->poolSoldati->inizializzato; }, 10);
  h.RunFor(2);
  k->giocatoreRosso->poolSoldati->DisattivaTutti();
  k->giocatoreBlu->poolSoldati->DisattivaTutti();
  k->velocitaSoldatiMinima = k->velocitaSoldatiMassima = 1e6f;  // the march never ends: no blows
  k->velocitaSoldati = 1e6f;
  RiempiSoldati(*k->giocatoreRosso, 9.4f);   // under blue's wall: never on blue's line of fire
  RiempiSoldati(*k->giocatoreBlu, -9.4f);
  h.Step(2);
  ContaAllocazioni conta;
  conta.Prima();
  // No waves (the pools are full), and the lives held so that the game stays in mid-play.
  p.MisuraFrame(state, [&] {
    k->timerSpawn = -1e9f;
    k->punteggioRosso = k->punteggioBlu = 20;
  });
  conta.Dopo();
  conta.Riporta(state);
}

}  // namespace

BENCHMARK(BM_FrameBombardaControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
