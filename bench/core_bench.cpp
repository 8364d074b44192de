// Frame cost of the object loop and of routine resumption.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Times three engine costs: stepping many small components, resuming many suspended routines, and
// copying then destroying an object tree. The first two build their load and step once untimed,
// then time one 1/60 s step per iteration; the third never steps the engine.
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
  void FixedUpdate() override { angle -= 0.5f; }
};

struct Waiter : engine::Component {
  int resumed = 0;
  engine::Routine Loop() {
    for (;;) {
      ++resumed;
      co_await engine::NextFrame{};
    }
  }
};

void BM_ObjectLoop(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  // An object and its three spinners count as four items: n = 1000 gives 250 objects and 750
  // components.
  for (int i = 0; i < n / 4; ++i) {
    auto* g = engine::GameObject::Create("g");
    for (int k = 0; k < 3; ++k) g->AddComponent<Spinner>();
  }
  e.Step(1.0 / 60);
  for (auto _ : state) e.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ObjectLoop)->Arg(1000)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  auto* g = engine::GameObject::Create("g");
  auto& w = g->AddComponent<Waiter>();
  // All n loops run on one component and add to the same `resumed`.
  for (int i = 0; i < n; ++i) w.StartCoroutine(w.Loop());
  e.Step(1.0 / 60);
  for (auto _ : state) e.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000);

void BM_InstantiateTree(benchmark::State& state) {
  engine::Engine e;
  auto* root = engine::GameObject::Create("root");
  for (int i = 0; i < 20; ++i) engine::GameObject::Create("child", &root->transform())->AddComponent<Spinner>();
  for (auto _ : state) {
    auto* copy = engine::Instantiate(*root);
    // Destroying inside the timed loop keeps copies from piling up, so the figure covers both
    // halves.
    engine::DestroyImmediate(copy);
  }
}
BENCHMARK(BM_InstantiateTree);

}  // namespace
