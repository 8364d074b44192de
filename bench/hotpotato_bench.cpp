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
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::HotPotato::HotPotatoController;

void BM_FrameHotPotatoControCPU(benchmark::State& state) {
  const bool conImmagine = state.range(0) != 0;
  HarnessOptions o;
  o.echoLog = false;
  o.screenWidth = 540;
  o.screenHeight = 960;
  TestHarness h(o);
  if (conImmagine) RenderSystem::Init(RenderOptions{});
  SceneManager::LoadScene("Gioco", LoadSceneMode::Single);
  h.Step();
  Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr;
  if (!c) {
    state.SkipWithError("no \"Gioco\" scene among the assets (build the ludo_assets target)");
    return;
  }
  c->giocoSelezionato = Catalogo::Trova("35_HOTPOTATO");
  c->GiocoPlayerVSCPU(Difficolta::Hard);
  h.RunUntil([&] { return static_cast<bool>(c->scenaAttiva); }, 5);
  HotPotatoController* t = c->scenaAttiva ? c->scenaAttiva->GetComponent<HotPotatoController>() : nullptr;
  if (!t) {
    state.SkipWithError("hot potato did not start");
    return;
  }
  // Mid-play: red has opened the round and the potato goes round the ring.
  h.RunUntil([&] { return t->canTap; }, 10);
  h.Tap(0, {270, 200});
  h.RunFor(1);
  double secondi = 0;
  for (auto _ : state) {
    const auto inizio = std::chrono::steady_clock::now();
    h.Step();  // with a renderer, the frame's picture is drawn inside the step
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
  if (conImmagine) RenderSystem::Shutdown();
}

}  // namespace

BENCHMARK(BM_FrameHotPotatoControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
