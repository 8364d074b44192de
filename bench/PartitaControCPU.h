#pragma once
// One minigame opened against the computer through the real "Gioco" scene and the game's template,
// on the headless harness at the app's headless screen size (540 x 960), for the benchmarks of one
// frame in mid-play as a share of a 60 fps frame (16.7 ms).
//
//   bench::PartitaControCPU p(state.range(0) != 0);          // with or without the picture
//   auto* t = p.Apri<ControllerTris>(state, "04_TRIS");       // null: skipped, with the reason
//   if (!t) return;
//   p.h.RunUntil(...);                                        // bring the game to mid-play
//   p.MisuraFrame(state);                                     // counter share_of_60fps_frame
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestHarness.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Controller/Controller.h"

namespace bench {

class PartitaControCPU {
 public:
  // With `conImmagine` the frame's headless software picture is drawn inside each timed step.
  explicit PartitaControCPU(bool conImmagine) : h(Opzioni()), immagine_(conImmagine) {
    if (immagine_) engine::RenderSystem::Init(engine::RenderOptions{});
  }
  ~PartitaControCPU() {
    if (immagine_) engine::RenderSystem::Shutdown();
  }
  PartitaControCPU(const PartitaControCPU&) = delete;
  PartitaControCPU& operator=(const PartitaControCPU&) = delete;

  // Loads "Gioco", opens the catalogue entry `id` against the computer and returns the game's
  // controller of type T; on failure the benchmark is skipped with the reason and null comes back.
  template <class T>
  T* Apri(benchmark::State& state, const std::string& id, Difficolta difficolta = Difficolta::Hard) {
    using Quorvane::Vessaros::Catalogo;
    using Quorvane::Vessaros::Controller;
    engine::SceneManager::LoadScene("Gioco", engine::LoadSceneMode::Single);
    h.Step();
    Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr;
    if (!c) {
      state.SkipWithError("no \"Gioco\" scene among the assets (build the ludo_assets target)");
      return nullptr;
    }
    c->giocoSelezionato = Catalogo::Trova(id);
    c->GiocoPlayerVSCPU(difficolta);
    h.RunUntil([&] { return static_cast<bool>(c->scenaAttiva); }, 5);
    T* t = c->scenaAttiva ? c->scenaAttiva->GetComponent<T>() : nullptr;
    if (!t) state.SkipWithError((id + " did not start").c_str());
    return t;
  }

  // Times one step per iteration (after `primaDelFrame`, which is not timed) and reports the mean
  // as share_of_60fps_frame (1.0 would use the whole frame).
  void MisuraFrame(benchmark::State& state, const std::function<void()>& primaDelFrame = {}) {
    double secondi = 0;
    for (auto _ : state) {
      if (primaDelFrame) primaDelFrame();
      // Headless frames draw only when a picture is asked for: ask for this one.
      if (immagine_) engine::RenderSystem::RequestFrame();
      const auto inizio = std::chrono::steady_clock::now();
      h.Step();
      secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    }
    state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
  }

  engine::TestHarness h;

 private:
  static engine::HarnessOptions Opzioni() {
    engine::HarnessOptions o;
    o.echoLog = false;
    o.screenWidth = 540;
    o.screenHeight = 960;
    return o;
  }
  bool immagine_;
};

}  // namespace bench
