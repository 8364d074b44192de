// King of the yard against the computer (Hard), through the real "Gioco" scene and the game's
// template, as shares of a 60 fps frame (16.7 ms):
// - one frame in mid-play: red runs with its stick held and turning, the computer chases it with
//   its look-ahead, the mower roams, both split-screen cameras follow; with picture=1 the headless
//   software picture of 540 x 960 (two cameras);
// - the computer's worst step: walled in on every side, one recomputation sweeps 33 circles (the
//   look-ahead, then 16 directions each way round), timed alone.
// Counters: share_of_60fps_frame (1.0 would use the whole frame); circle_casts per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "Games/KingYard/ControllerKingYard.h"
#include "Games/KingYard/PersonaggioCPU.h"
#include "bench/PartitaControCPU.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

using Quorvane::Vessaros::KingYard::ControllerKingYard;
using Quorvane::Vessaros::KingYard::PersonaggioCPU;

void BM_FrameKingYardControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerKingYard* k = p.Apri<ControllerKingYard>(state, "56_KINGYARD");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  const engine::Vector2 centro{270, 240};
  h.FingerDown(0, centro);
  h.Step();
  h.FingerMove(0, centro + engine::Vector2(0, 60));
  h.RunFor(3);  // up the middle, the crown taken, the computer after it
  long long n = 0;
  // The scores are held at zero so that the game stays in mid-play however long the run.
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.03f;
    h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a * 0.7f)) * 60.0f);
    k->punteggioRosso = k->punteggioBlu = 0;
  });
}

void BM_PassoCPUTuttoBloccato(benchmark::State& state) {
  bench::PartitaControCPU p(false);
  auto& h = p.h;
  ControllerKingYard* k = p.Apri<ControllerKingYard>(state, "56_KINGYARD");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  // Blue walled in: a ring on the obstacles' layer round it, so every sweep hits at once.
  auto& blu = *k->giocatoreBlu;
  blu.GetComponent<engine::Rigidbody2D>()->SetPosition({2, 10});
  blu.transform().SetPosition({2, 10, 0});
  engine::GameObject* gabbia = engine::GameObject::Create("Gabbia");
  gabbia->layer = 8;
  gabbia->transform().SetPosition({2, 10, 0});
  gabbia->AddComponent<engine::CircleCollider2D>().radius = 1.5f;
  h.Step();
  PersonaggioCPU& cpu = *blu.scriptCPU;
  // Chasing a point up the yard while heading down: the counter-clockwise sweep ends nearly
  // opposite the way wanted, so the clockwise one runs too (1 + 16 + 16 casts).
  cpu.CambiaStato(PersonaggioCPU::Stato::Chase);
  cpu.targetChase = {};
  const engine::Vector2 voluta{0, 1};
  double secondi = 0;
  long long casts = 0;
  for (auto _ : state) {
    cpu.posizioneChase = engine::Vector2(2, 10) + voluta * 5.0f;
    cpu.direzioneAttuale = voluta * -1.0f;
    cpu.timerFrequenzaAggiornamento = 1;  // this step recomputes
    const long long prima = cpu.circleCastFatti;
    const auto inizio = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(cpu.Aggiorna());
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    casts = cpu.circleCastFatti - prima;
  }
  state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
  state.counters["circle_casts"] = static_cast<double>(casts);
  if (casts != 33) state.SkipWithError("the walled-in step did not sweep both ways");
}

}  // namespace

BENCHMARK(BM_FrameKingYardControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassoCPUTuttoBloccato)->Unit(benchmark::kMicrosecond);
