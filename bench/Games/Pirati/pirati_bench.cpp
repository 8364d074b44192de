// One frame of pirate ships and cannonballs in mid-play against the computer (Hard), through the
// real "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and
// without the headless software picture of 540 x 960: all eight cannonballs in play (the most
// there ever are), flying from cliff to cliff in the 2D physics so that none leaves, the
// computer's shield walking the ball pool for its target every frame and red's shield following a
// finger. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame), alloc/frame (heap allocations
// made by the frame; the steady frame makes none).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Pirati/ControllerPirati.h"
#include "Games/Pirati/PallaCannone.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "bench/ContaAllocazioni.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

using Quorvane::Vessaros::Pirati::ControllerPirati;
using Quorvane::Vessaros::Pirati::PallaCannone;

void BM_FramePiratiControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerPirati* k = p.Apri<ControllerPirati>(state, "42_PIRATI");
  if (!k) return;
  h.RunUntil([&] { return k->canTap && k->poolPalleCannone->inizializzato; }, 10);
  h.RunFor(1);
  for (const auto& g : k->poolPalleCannone->oggettiPool)
    if (g->activeSelf()) g->GetComponent<PallaCannone>()->Esplodi();
  // Eight balls, armed, crossing the sea from cliff to cliff at eight heights between the ships.
  for (int i = 0; i < 8; ++i) {
    const engine::Vector3 dove{-3.0f + 0.8f * static_cast<float>(i), -4.2f + 1.2f * static_cast<float>(i), 0};
    engine::GameObject* g = k->poolPalleCannone->Istanzia(dove);
    if (!g) break;
    ++k->palleInGioco;
    PallaCannone* palla = g->GetComponent<PallaCannone>();
    palla->direzione = engine::Vector3{i % 2 ? 1.0f : -1.0f, 0, 0};
    palla->CambiaLayer("CollideSoloConDue");
    palla->rigid->SetPosition({dove.x, dove.y});
  }
  k->palleMassimeInGioco = k->palleMassimeInGiocoAlMassimo;
  h.FingerDown(0, {270, 70});
  h.RunFor(1);
  ContaAllocazioni conta;
  int frame = 0;
  conta.Prima();
  p.MisuraFrame(state, [&] {
    k->punteggioRosso = k->punteggioBlu = 20;
    h.FingerMove(0, {270 + 150 * std::sin(static_cast<float>(++frame) * 0.05f), 70});
  });
  conta.Dopo();
  conta.Riporta(state);
}

}  // namespace

BENCHMARK(BM_FramePiratiControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
