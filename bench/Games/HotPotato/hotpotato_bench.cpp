// One frame of hot potato in mid-play against the computer (Hard), through the real "Gioco" scene
// and the game's template, as a share of a 60 fps frame (16.7 ms): the ring's six players, the
// potato's body and triggers, the shell's UI and tweens, and the headless software picture of
// 540 x 960. The game has no search: its per-frame work is the same in every position.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Games/HotPotato/HotPotatoController.h"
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
using Quorvane::Vessaros::HotPotato::HotPotatoController;

void BM_FrameHotPotatoControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  HotPotatoController* t = p.Apri<HotPotatoController>(state, "35_HOTPOTATO");
  if (!t) return;
  // Mid-play: red has opened the round and the potato goes round the ring.
  h.RunUntil([&] { return t->canTap; }, 10);
  h.Tap(0, {270, 200});
  h.RunFor(1);
  p.MisuraFrame(state);
}

}  // namespace

BENCHMARK(BM_FrameHotPotatoControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
