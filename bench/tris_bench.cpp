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
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::Tris::ControllerTris;

void BM_FrameTrisControCPU(benchmark::State& state) {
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
  c->giocoSelezionato = Catalogo::Trova("04_TRIS");
  c->GiocoPlayerVSCPU(Difficolta::Hard);
  h.RunUntil([&] { return static_cast<bool>(c->scenaAttiva); }, 5);
  ControllerTris* t = c->scenaAttiva ? c->scenaAttiva->GetComponent<ControllerTris>() : nullptr;
  if (!t) {
    state.SkipWithError("tic-tac-toe did not start");
    return;
  }
  // Mid-play: red has placed a mark and the computer has answered.
  h.RunUntil([&] { return t->canTap && t->turno == Giocatore::ROSSO; }, 10);
  h.Tap(0, {270, 480});
  h.RunUntil([&] { return t->canTap && t->turno == Giocatore::ROSSO; }, 10);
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

BENCHMARK(BM_FrameTrisControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
