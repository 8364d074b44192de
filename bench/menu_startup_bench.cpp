// Start-up from the "Loader" scene to "MainView ready" with every platform service failing (no
// network), against opening a plain SDL window with a renderer and presenting one frame in the
// same run. The start-up's bounded waits (10 s for the services, 12 s for the ad SDK) are real time
// on a phone; here they pass on the harness's virtual clock in coarse frames, so the figure is the
// work of the start-up itself: scene building, the menu made from the catalogue, the frames.
// Counter ratio_to_plain_window: start-up time over the plain window's (goal: under 10).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <chrono>
#include <vector>

#include "engine/runtime/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

// A plain SDL window with a renderer, one presented frame, closed again (seconds).
double FinestraSemplice() {
  const auto t0 = Clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return -1;
  SDL_Window* w = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (r) {
    SDL_SetRenderDrawColor(r, 0xF4, 0xF1, 0xEA, 0xFF);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
  }
  if (w) SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double MedianaFinestra() {
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  std::vector<double> t;
  for (int i = 0; i < 7; ++i) t.push_back(FinestraSemplice());
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

void BM_PlainSdlWindow(benchmark::State& state) {
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  for (auto _ : state) {
    const double s = FinestraSemplice();
    if (s < 0) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_PlainSdlWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartupToMainViewOffline(benchmark::State& state) {
  const double finestra = MedianaFinestra();
  double totale = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine::HarnessOptions o;
    o.frameSeconds = 0.25;
    o.echoLog = false;
    o.screenWidth = 540;
    o.screenHeight = 960;
    engine::TestHarness h(o);
    engine::Settings::SetOverride("services.dependencies", "UnavailableDisabled");
    engine::Settings::SetOverride("net.offline", "true");
    // A launch after the first: no consent panel to wait for.
    engine::Prefs().SetString("User.startConsentGivenAt", "2026-01-01 00:00:00Z");
    engine::SceneManager::LoadScene("Loader");
    const bool pronto = h.RunUntil([&] { return h.HasLog("LoaderView: : MainView ready"); }, 60);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!pronto) {
      static std::string errore;
      errore = "the start-up did not reach MainView ready; last log line: " +
               (h.logs().empty() ? std::string("none") : h.logs().back().message);
      state.SkipWithError(errore.c_str());
      return;
    }
    state.SetIterationTime(s);
    totale += s;
  }
  if (state.iterations() > 0 && finestra > 0)
    state.counters["ratio_to_plain_window"] = totale / static_cast<double>(state.iterations()) / finestra;
}
BENCHMARK(BM_StartupToMainViewOffline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
