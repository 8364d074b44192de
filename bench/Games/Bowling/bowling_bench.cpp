// Bowling at a strike, through the real "Gioco" scene and the game's template against the computer
// (Hard), as a share of a 60 fps frame (16.7 ms). Every 40 frames (outside the timing) the ten pins
// stand on their spots again and the ball rolls at 10 units a second from 3 units before the head
// pin, so each timed frame lies in the roll, the strike or the scatter that follows.
// - BM_FrameBowlingStrike: the whole frame (the game's logic, the shadows, the shell's UI and
//   tweens, and with picture=1 the headless software picture of 540 x 960).
// - BM_PassoFisicaBowlingStrike: one step of the 3D physics world alone (eleven bodies that never
//   sleep, the lane and its contacts).
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Games/Bowling/ControllerBowling.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/detail/World.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Bowling::ControllerBowling;

constexpr int kFramePerTiro = 40;

// The pins back on their spots, at rest, and the ball rolling at them.
void Prepara(ControllerBowling& t, const std::vector<Vector3>& posti) {
  for (size_t i = 0; i < t.birilli.size(); ++i) {
    GameObject& b = *t.birilli[i];
    auto* rb = b.GetComponent<Rigidbody>();
    b.transform().SetPosition(posti[i]);
    b.transform().SetRotation(Quaternion::identity());
    rb->SetPosition(posti[i]);
    rb->SetRotation(Quaternion::identity());
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
  }
  Rigidbody& palla = *t.pallaRigid;
  palla.isKinematic = false;
  const Vector3 p(0.05f, 0.35f, posti[0].z - 3);
  palla.transform().SetPosition(p);
  palla.SetPosition(p);
  palla.SetVelocity(Vector3(0, 0, 10));
  palla.SetAngularVelocity(Vector3(10 / 0.35f, 0, 0));
  t.pallaLanciata = true;  // pushed along and spinning its holes, with no end-of-run step
}

ControllerBowling* Apri(bench::PartitaControCPU& p, benchmark::State& state, std::vector<Vector3>& posti) {
  auto* t = p.Apri<ControllerBowling>(state, "15_BOWLING");
  if (!t) return nullptr;
  p.h.RunUntil([&] { return t->canTap; }, 10);
  for (const auto& b : t->birilli) posti.push_back(b->transform().position());
  return t;
}

void BM_FrameBowlingStrike(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  std::vector<Vector3> posti;
  ControllerBowling* t = Apri(p, state, posti);
  if (!t) return;
  long long n = 0;
  p.MisuraFrame(state, [&] {
    if (n++ % kFramePerTiro == 0) Prepara(*t, posti);
  });
}

void BM_PassoFisicaBowlingStrike(benchmark::State& state) {
  bench::PartitaControCPU p(false);
  std::vector<Vector3> posti;
  ControllerBowling* t = Apri(p, state, posti);
  if (!t) return;
  physics3d::World& mondo = physics3d::World::Get();
  const float dt = Time::fixedDeltaTime();
  double secondi = 0;
  long long n = 0;
  for (auto _ : state) {
    if (n++ % kFramePerTiro == 0) {
      Prepara(*t, posti);
      mondo.Sync();
    }
    const auto inizio = std::chrono::steady_clock::now();
    mondo.Step(dt);
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
}

}  // namespace

BENCHMARK(BM_FrameBowlingStrike)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassoFisicaBowlingStrike)->Unit(benchmark::kMicrosecond);
