// Robot arena against the computer (Hard), through the real "Gioco" scene and the game's template,
// on the 540 x 960 headless screen. Red drives with its stick held and turning; the rounds of
// blades, lasers and cannons come and go; both robots' health is held so that the game stays in
// play however long the run.
// - BM_FrameRobotControCPU: one frame in mid-play as a share of a 60 fps frame (16.7 ms), without
//   and with the headless software picture (picture=1).
// - BM_RobotDieciMinuti: ten minutes of play (36000 frames, no picture) in one run: the number of
//   live objects and the mean frame time in the first and in the tenth minute, which stay flat
//   because spent shells are destroyed and the hazards go back to their pools.
// Counters: share_of_60fps_frame (1.0 would use the whole frame); objects_minute1/10 and
// share_minute1/10.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "Games/Robot/ControllerRobotArena.h"
#include "Games/Robot/Robot.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/GameObject.h"

namespace {

using Quorvane::Vessaros::Robot::ControllerRobotArena;

struct Partita {
  explicit Partita(bool immagine) : p(immagine) {}
  bench::PartitaControCPU p;
  ControllerRobotArena* g = nullptr;
  long long n = 0;
  const engine::Vector2 centro{270, 240};

  bool Apri(benchmark::State& state) {
    g = p.Apri<ControllerRobotArena>(state, "48_ROBOT");
    if (!g) return false;
    p.h.RunUntil([&] { return g->canTap; }, 10);
    p.h.FingerDown(0, centro);
    p.h.Step();
    return true;
  }
  // Red's finger turns; health held.
  void PrimaDelFrame() {
    const float a = static_cast<float>(n++) * 0.03f;
    p.h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a * 0.7f)) * 60.0f);
    for (auto* r : {g->robotRosso.get(), g->robotBlu.get()}) r->vita = 100;
    g->punteggioRosso = g->punteggioBlu = 100;
  }
};

void BM_FrameRobotControCPU(benchmark::State& state) {
  Partita partita(state.range(0) != 0);
  if (!partita.Apri(state)) return;
  partita.p.h.RunFor(12);  // a few rounds in
  partita.p.MisuraFrame(state, [&] { partita.PrimaDelFrame(); });
}

void BM_RobotDieciMinuti(benchmark::State& state) {
  for (auto _ : state) {
    Partita partita(false);
    if (!partita.Apri(state)) return;
    double secondi[10] = {};
    size_t oggetti[10] = {};
    for (int minuto = 0; minuto < 10; ++minuto) {
      for (int f = 0; f < 3600; ++f) {
        partita.PrimaDelFrame();
        const auto inizio = std::chrono::steady_clock::now();
        partita.p.h.Step();
        secondi[minuto] += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
      }
      oggetti[minuto] = engine::FindObjectsOfType<engine::Transform>(true).size();
    }
    state.counters["objects_minute1"] = static_cast<double>(oggetti[0]);
    state.counters["objects_minute10"] = static_cast<double>(oggetti[9]);
    state.counters["share_minute1"] = secondi[0] / 3600 * 60;
    state.counters["share_minute10"] = secondi[9] / 3600 * 60;
  }
}

}  // namespace

BENCHMARK(BM_FrameRobotControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RobotDieciMinuti)->Iterations(1)->Unit(benchmark::kSecond);
