// One frame of tic-tac-toe in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the game's logic, its
// nine touch areas, the shell's UI and tweens, and the headless software picture of 540 x 960.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Games/Tris/ControllerTris.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHarness.h"
#include "bench/PartitaControCPU.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::Tris::ControllerTris;

void BM_FrameTrisControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerTris* t = p.Apri<ControllerTris>(state, "04_TRIS");
  if (!t) return;
  // Mid-play: red has placed a mark and the computer has answered.
  h.RunUntil([&] { return t->canTap && t->turno == Giocatore::ROSSO; }, 10);
  h.Tap(0, {270, 480});
  h.RunUntil([&] { return t->canTap && t->turno == Giocatore::ROSSO; }, 10);
  p.MisuraFrame(state);
}

}  // namespace

BENCHMARK(BM_FrameTrisControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
