// One frame of air hockey in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the paddles, the puck's
// physics and contacts, the computer's steering, the shell's UI and tweens, and with picture=1 the
// headless software picture of 540 x 960. Red's finger holds its paddle and sweeps across its half.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "Games/AirHockey/ControllerHockey.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHarness.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::AirHockey::ControllerHockey;

void BM_FrameAirHockeyControCPU(benchmark::State& state) {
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
  c->giocoSelezionato = Catalogo::Trova("18_AIRHOCKEY");
  c->GiocoPlayerVSCPU(Difficolta::Hard);
  h.RunUntil([&] { return static_cast<bool>(c->scenaAttiva); }, 5);
  ControllerHockey* t = c->scenaAttiva ? c->scenaAttiva->GetComponent<ControllerHockey>() : nullptr;
  if (!t) {
    state.SkipWithError("air hockey did not start");
    return;
  }
  h.RunUntil([&] { return t->canTap; }, 10);
  // 48 pixels per unit on this screen; red's paddle starts at (0, -7).
  auto pixel = [](float x, float y) { return Vector2{270 + 48 * x, 480 + 48 * y}; };
  h.FingerDown(0, pixel(0, -7));
  h.Step();
  long long n = 0;
  double secondi = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(n++) * 0.05f;
    h.FingerMove(0, pixel(4 * std::sin(a), -5 + 3 * std::cos(a * 0.7f)));
    const auto inizio = std::chrono::steady_clock::now();
    h.Step();
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
  if (conImmagine) RenderSystem::Shutdown();
}

}  // namespace

BENCHMARK(BM_FrameAirHockeyControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
