// One frame of the pizza order race in mid-play against the computer (Hard), through the real
// "Gioco" scene and the game's template, as a share of a 60 fps frame (16.7 ms), with and without
// the headless software picture of 540 x 960: the computer's finger fetching, carrying and
// placing toppings and ringing, the rounds ending and the next orders coming, with both pizzas,
// the tray and the held pieces drawn. The game has no search.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include "Games/Pizza/ControllerPizza.h"
#include "bench/PartitaControCPU.h"

namespace {

using Quorvane::Vessaros::Pizza::ControllerPizza;

void BM_FramePizzaControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerPizza* k = p.Apri<ControllerPizza>(state, "25_PIZZA");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 15);
  // Into the computer's building: a piece in its hand, some on its pizza.
  h.RunFor(1.5);
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] { k->punteggioRosso = k->punteggioBlu = 0; });
}

}  // namespace

BENCHMARK(BM_FramePizzaControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->MinTime(4)->Unit(benchmark::kMicrosecond);
