// Pool at the break against the computer (Hard), through the real "Gioco" scene and the game's
// template, as a share of a 60 fps frame (16.7 ms). The rack of fifteen balls and the cue ball are
// put back and broken again every 1.5 s of game time (untimed), so every timed frame has the 16
// balls spreading, colliding and reaching the pockets:
// - BM_PoolBreakPhysicsStep: one step of the 2D world alone (the bodies, contacts, triggers and
//   the contact calls of the cue ball and the pockets);
// - BM_PoolBreakFrame: one whole frame (the physics step, the game's rest detection and rules, the
//   shell's UI and tweens, and with picture=1 the headless software picture of 540 x 960).
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Games/Pool/ControllerPool.h"
#include "bench/PartitaControCPU.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/detail/World2D.h"

namespace {

using namespace engine;
using Quorvane::Vessaros::Pool::ControllerPool;

// The authored rack of one opened game, and the break that scatters it.
class Spacca {
 public:
  explicit Spacca(ControllerPool& t) : t_(t) {
    for (const auto& rb : t.listaPalle) posizioni_.push_back(rb->position());
  }
  void Rompi() {
    for (size_t i = 0; i < t_.listaPalle.size(); ++i) {
      Rigidbody2D& rb = *t_.listaPalle[i];
      rb.SetIsKinematic(false);
      rb.transform().SetLocalScale(Vector3::one());
      if (auto* c = rb.GetComponent<Collider2D>()) c->SetEnabled(true);
      rb.SetPosition(posizioni_[i]);
      rb.SetVelocity({0, 0});
      rb.SetAngularVelocity(0);
    }
    const float a = 0.01f * static_cast<float>(colpi_++ % 9 - 4);
    t_.LanciaPalla(Vector2{a, 1} * t_.potenzaMassima);
  }

 private:
  ControllerPool& t_;
  std::vector<Vector2> posizioni_;
  int colpi_ = 0;
};

constexpr int kFramePerRottura = 90;

void BM_PoolBreakFrame(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  ControllerPool* t = p.Apri<ControllerPool>(state, "13_POOL");
  if (!t) return;
  p.h.RunUntil([&] { return t->canTap && t->isFermo; }, 10);
  Spacca spacca(*t);
  long long n = 0;
  p.MisuraFrame(state, [&] {
    if (n++ % kFramePerRottura == 0) spacca.Rompi();
  });
}

void BM_PoolBreakPhysicsStep(benchmark::State& state) {
  bench::PartitaControCPU p(false);
  ControllerPool* t = p.Apri<ControllerPool>(state, "13_POOL");
  if (!t) return;
  p.h.RunUntil([&] { return t->canTap && t->isFermo; }, 10);
  Spacca spacca(*t);
  physics2d::World& mondo = physics2d::World::Get();
  const float passo = Time::fixedDeltaTime();
  // One world step per frame at the game's 60 fps, like the game's own frames.
  const int passiPerRottura = static_cast<int>(kFramePerRottura / 60.0f / passo);
  long long n = 0;
  double secondi = 0;
  for (auto _ : state) {
    if (n++ % passiPerRottura == 0) spacca.Rompi();
    const auto inizio = std::chrono::steady_clock::now();
    mondo.Step(passo);
    secondi += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  }
  state.counters["share_of_60fps_frame"] = secondi / static_cast<double>(state.iterations()) * 60.0;
}

}  // namespace

BENCHMARK(BM_PoolBreakPhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolBreakFrame)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
