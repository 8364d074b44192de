// Frames of the snake duel in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms): red steers with its stick held
// and turning, the computer decides and steers, both heads crawl and wrap, every body piece replays
// the path of the one before it and the 2D world looks for the heads' overlaps, the shell's UI
// runs, and with picture=1 the headless software picture of 540 x 960. Run at the snakes' length
// after a second of play (pieces=0) and at 200 pieces a snake, the pieces laid out in loops where
// no head meets them; the heads are kept from ending the round so that play goes on.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Snake/ControllerSnake.h"
#include "bench/PartitaControCPU.h"
#include "toolkit/Comportamenti/SeguiCatenaFisso.h"

namespace {

using Quorvane::Vessaros::Snake::ControllerSnake;
using Quorvane::Vessaros::Snake::Snake;

// `n` more pieces on `s`, each still following the one before it, laid along a spiral.
void Allunga(Snake& s, int n, engine::Vector2 centro) {
  for (int i = 0; i < n; ++i) s.AggiungiPezzo();
  for (size_t i = 1; i < s.listaPezziAggiunti.size(); ++i) {
    const float a = static_cast<float>(i) * 0.12f, r = 1.2f + 0.01f * static_cast<float>(i);
    s.listaPezziAggiunti[i]->transform().SetPosition({centro.x + r * std::cos(a), centro.y + r * std::sin(a), 0});
  }
}

void BM_FrameSnakeControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerSnake* g = p.Apri<ControllerSnake>(state, "53_SNAKE");
  if (!g) return;
  h.RunUntil([&] { return g->canTap; }, 10);
  const engine::Vector2 centro{270, 240};
  h.FingerDown(0, centro);
  h.Step();
  const int pezzi = static_cast<int>(state.range(1));
  if (pezzi > 0) {
    Allunga(*g->serpenteRosso, pezzi, {-2.5f, -4});
    Allunga(*g->serpenteBlu, pezzi, {2.5f, 4});
  }
  g->serpenteRosso->colluso = g->serpenteBlu->colluso = true;  // no crash ends the round
  h.RunFor(1);
  for (Snake* s : {g->serpenteRosso.get(), g->serpenteBlu.get()}) s->sogliaSecondiNuovoPezzo = 1e9f;  // the length held
  long long n = 0;
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.03f;
    h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a * 0.7f)) * 60.0f);
    g->serpenteRosso->colluso = g->serpenteBlu->colluso = true;  // no crash ends the round
    g->canTap = true;
  });
  state.counters["pieces_a_snake"] = static_cast<double>(g->serpenteRosso->listaPezziAggiunti.size());
}

}  // namespace

BENCHMARK(BM_FrameSnakeControCPU)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 200})
    ->Args({1, 200})
    ->ArgNames({"picture", "pieces"})
    ->Unit(benchmark::kMicrosecond);
