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
#include "bench/PartitaControCPU.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Catalogo;
using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::AirHockey::ControllerHockey;

void BM_FrameAirHockeyControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerHockey* t = p.Apri<ControllerHockey>(state, "18_AIRHOCKEY");
  if (!t) return;
  h.RunUntil([&] { return t->canTap; }, 10);
  // 48 pixels per unit on this screen; red's paddle starts at (0, -7).
  auto pixel = [](float x, float y) { return Vector2{270 + 48 * x, 480 + 48 * y}; };
  h.FingerDown(0, pixel(0, -7));
  h.Step();
  long long n = 0;
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.05f;
    h.FingerMove(0, pixel(4 * std::sin(a), -5 + 3 * std::cos(a * 0.7f)));
  });
}

}  // namespace

BENCHMARK(BM_FrameAirHockeyControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
