// The tween engine: one frame pass, cancelling everything, and timers made and dropped each frame.
// Counters: heap allocations per frame (per iteration).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "bench/ContaAllocazioni.h"

namespace {

std::vector<engine::GameObject*> Oggetti(int n) {
  std::vector<engine::GameObject*> v;
  v.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v.push_back(engine::GameObject::Create("o"));
  return v;
}

// One frame pass over n running tweens of the common kinds (moves, scales, rotations, values,
// pending timers), none of which ends while measured.
void BM_PassoFrame(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  auto oggetti = Oggetti(n);
  float somma = 0;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* go = oggetti[static_cast<size_t>(i)];
    switch (i % 5) {
      case 0: PeltoTween::Muovi(go, {1, 2, 3}, 1e9f)->SetCurvaAnimazione(TipoCurvaAnimazione::Smooth); break;
      case 1: PeltoTween::Scala(go, 2.0f, 1e9f); break;
      case 2: PeltoTween::RuotaZ(go, 90.0f, 1e9f); break;
      case 3: PeltoTween::Valore(go, 0.0f, 1.0f, 1e9f)->SetOnUpdate([&somma](float v) { somma += v; }); break;
      default: PeltoTween::DelayedCall(go, [] {}, 1e9f); break;
    }
  }
  PeltoTween* motore = PeltoTween::Instance();
  e.Step(1.0 / 60);  // every tween initialised
  ContaAllocazioni conta;
  for (auto _ : state) {
    conta.Prima();
    motore->Update();
    conta.Dopo();
  }
  benchmark::DoNotOptimize(somma);
  state.SetItemsProcessed(state.iterations() * n);
  conta.Riporta(state);
}
BENCHMARK(BM_PassoFrame)->Arg(1000)->Arg(10000);

// CancellaTutti over 10k tweens, each with a cancel callback.
void BM_CancellaTutti(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  auto oggetti = Oggetti(n);
  int annullati = 0;
  PeltoTween* motore = PeltoTween::Instance();
  ContaAllocazioni conta;
  for (auto _ : state) {
    state.PauseTiming();
    for (engine::GameObject* go : oggetti) PeltoTween::DelayedCall(go, [] {}, 5.0f)->SetOnCancel([&annullati] { ++annullati; });
    motore->Update();  // compacts what the last round removed
    state.ResumeTiming();
    conta.Prima();
    PeltoTween::CancellaTutti();
    conta.Dopo();
  }
  benchmark::DoNotOptimize(annullati);
  state.SetItemsProcessed(state.iterations() * n);
  conta.Riporta(state);
}
BENCHMARK(BM_CancellaTutti)->Arg(10000);

// A frame in which 500 timers are made and 500 cancelled, beside 1k running tweens.
void BM_TimerPerFrame(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  auto sfondo = Oggetti(1000);
  for (engine::GameObject* go : sfondo) PeltoTween::Muovi(go, {1, 0, 0}, 1e9f);
  auto oggetti = Oggetti(n);
  PeltoTween* motore = PeltoTween::Instance();
  e.Step(1.0 / 60);
  std::vector<Tween::Ptr> timer(static_cast<size_t>(n));
  ContaAllocazioni conta;
  for (auto _ : state) {
    conta.Prima();
    for (int i = 0; i < n; ++i) timer[static_cast<size_t>(i)] = PeltoTween::DelayedCall(oggetti[static_cast<size_t>(i)], [] {}, 0.5f);
    motore->Update();
    for (const Tween::Ptr& t : timer) PeltoTween::Cancella(t);
    conta.Dopo();
  }
  state.SetItemsProcessed(state.iterations() * n);
  conta.Riporta(state);  // the timers themselves: each is a new tween
}

// A whole headless frame (every pass of the engine) with 1k running tweens.
void BM_FrameConTween(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  auto oggetti = Oggetti(n);
  for (int i = 0; i < n; ++i) PeltoTween::Muovi(oggetti[static_cast<size_t>(i)], {1, 0, 0}, 1e9f);
  e.Step(1.0 / 60);
  e.Step(1.0 / 60);
  ContaAllocazioni conta;
  for (auto _ : state) {
    conta.Prima();
    e.Step(1.0 / 60);
    conta.Dopo();
  }
  state.SetItemsProcessed(state.iterations() * n);
  conta.Riporta(state);
}
BENCHMARK(BM_FrameConTween)->Arg(1000);
BENCHMARK(BM_TimerPerFrame)->Arg(500);

}  // namespace
