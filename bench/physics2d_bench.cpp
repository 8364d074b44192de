// One 2D physics step: 16 balls on a pool table, and a small stack of boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2DModule.h"

namespace {

using namespace engine;

constexpr double kStep = 0.02;  // the default fixed step: one physics step per frame

GameObject* Cushion(Vector2 pos, Vector2 size, const std::shared_ptr<PhysicsMaterial2D>& m) {
  GameObject* g = GameObject::Create("Cushion");
  g->transform().SetPosition(Vector3(pos.x, pos.y, 0));
  auto& box = g->AddComponent<BoxCollider2D>();
  box.size = size;
  box.sharedMaterial = m;
  return g;
}

// A table seen from above (no gravity), four cushions, 16 balls racked and struck.
struct PoolTable {
  Engine engine;
  std::vector<Rigidbody2D*> balls;
  std::vector<Vector2> rack;
  int shots = 0;

  PoolTable() {
    Physics2D::SetGravity({0, 0});
    auto cushion = std::make_shared<PhysicsMaterial2D>();
    cushion->friction = 0.1f;
    cushion->bounciness = 0.9f;
    const float w = 2.54f, h = 1.27f, t = 0.1f;
    Cushion({0, h / 2 + t / 2}, {w + 2 * t, t}, cushion);
    Cushion({0, -h / 2 - t / 2}, {w + 2 * t, t}, cushion);
    Cushion({w / 2 + t / 2, 0}, {t, h}, cushion);
    Cushion({-w / 2 - t / 2, 0}, {t, h}, cushion);
    const float r = 0.028f;
    rack.push_back({-0.6f, 0});  // the cue ball
    for (int row = 0; row < 5; ++row)
      for (int i = 0; i <= row; ++i)
        rack.push_back({0.5f + row * 2 * r * 0.87f, (static_cast<float>(i) - row * 0.5f) * 2.02f * r});
    for (const Vector2& p : rack) {
      GameObject* g = GameObject::Create("Ball");
      g->transform().SetPosition(Vector3(p.x, p.y, 0));
      auto& rb = g->AddComponent<Rigidbody2D>();
      rb.drag = 0.3f;
      rb.angularDrag = 0.3f;
      rb.collisionDetectionMode = CollisionDetectionMode2D::Continuous;
      auto& c = g->AddComponent<CircleCollider2D>();
      c.radius = r;
      c.sharedMaterial = cushion;
      balls.push_back(&rb);
    }
    Strike();
  }

  // Racks the balls again and strikes the cue ball (a fresh break keeps every ball moving).
  void Strike() {
    for (size_t i = 0; i < balls.size(); ++i) {
      balls[i]->SetPosition(rack[i]);
      balls[i]->SetVelocity(Vector2::zero());
      balls[i]->SetAngularVelocity(0);
    }
    float a = 0.02f * static_cast<float>(shots++ % 7 - 3);
    balls[0]->SetVelocity({6 * std::cos(a), 6 * std::sin(a)});
  }
};

void BM_PoolTable16Balls(benchmark::State& state) {
  PoolTable table;
  int steps = 0;
  for (auto _ : state) {
    table.engine.Step(kStep);
    if (++steps % 150 == 0) table.Strike();  // every 3 s of play
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolTable16Balls);

// Four columns of five boxes on the ground, kept awake so every step solves the whole stack.
void BM_BoxStack20(benchmark::State& state) {
  Engine engine;
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider2D>().size = {20, 1};
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 5; ++row) {
      GameObject* g = GameObject::Create("Box");
      g->transform().SetPosition(Vector3(-3.0f + col * 2.0f, 0.5f + row * 1.0f, 0));
      g->AddComponent<Rigidbody2D>().sleepMode = RigidbodySleepMode2D::NeverSleep;
      g->AddComponent<BoxCollider2D>();
    }
  }
  engine.RunFor(2.0, kStep);  // settled
  for (auto _ : state) engine.Step(kStep);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxStack20);

}  // namespace
