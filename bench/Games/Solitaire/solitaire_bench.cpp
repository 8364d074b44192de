// One frame of solitaire in mid-play (Hard: three cards drawn at a time), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the 28 dealt cards and
// a full draw window, the shell's UI and tweens, and the headless software picture of 540 x 960.
// The game has no computer player; its only per-frame search is the pile under a dragged card,
// so the second benchmark times frames with a run of cards held and moving under the finger.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Solitaire/SolitaireController.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

using Quorvane::Vessaros::Solitaire::SolitaireController;

engine::Vector2 Pixel(engine::Vector3 w) {
  const engine::Vector3 p = SolitaireController::instance->myCamera->WorldToScreenPoint(w);
  return {p.x, p.y};
}

// Deals and draws twice, so the window shows three cards.
SolitaireController* InGioco(bench::PartitaControCPU& p, benchmark::State& state) {
  SolitaireController* s = p.Apri<SolitaireController>(state, "60_SOLITAIRE");
  if (!s) return nullptr;
  p.h.RunUntil([&] { return s->dealt(); }, 10);
  for (int i = 0; i < 2; ++i) {
    p.h.Tap(0, Pixel(s->bigPile->transform().position()));
    p.h.RunUntil([&] { return !s->bigPile->locked; }, 5);
  }
  return s;
}

void BM_FrameSolitaire(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  if (!InGioco(p, state)) return;
  p.MisuraFrame(state);
}

void BM_FrameSolitaireDragging(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  SolitaireController* s = InGioco(p, state);
  if (!s) return;
  // The last column's top card, held and swept left and right over the other columns.
  const engine::Vector3 top = s->GetCard(s->gamePiles[6]->cards.back())->transform().position();
  p.h.FingerDown(0, Pixel(top));
  p.h.Step();
  int frame = 0;
  p.MisuraFrame(state, [&] {
    const float x = -4.5f + 9.0f * static_cast<float>(frame++ % 120) / 120.0f;
    p.h.FingerMove(0, Pixel({x, 1, 0}));
  });
}

}  // namespace

BENCHMARK(BM_FrameSolitaire)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSolitaireDragging)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
