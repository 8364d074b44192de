// One 3D physics step of a bowling lane: ten capsule pins and a ball rolling into them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Physics3D.h"

namespace {

using namespace engine;

struct Lane {
  Engine engine;
  GameObject* ball = nullptr;
  std::vector<GameObject*> pins;
  std::vector<Vector3> pinStarts;

  Lane() {
    GameObject* floor = GameObject::Create("Lane");
    floor->transform().SetPosition(Vector3(0, -0.5f, 9));
    floor->AddComponent<BoxCollider>().size = Vector3(2, 1, 24);
    // Pins in a triangle of four rows, 0.3 apart, heads towards the ball.
    for (int row = 0; row < 4; ++row) {
      for (int i = 0; i <= row; ++i) {
        Vector3 p((static_cast<float>(i) - row * 0.5f) * 0.3f, 0.19f, 16.0f + static_cast<float>(row) * 0.26f);
        GameObject* pin = GameObject::Create("Pin");
        pin->transform().SetPosition(p);
        auto& cap = pin->AddComponent<CapsuleCollider>();
        cap.radius = 0.06f;
        cap.height = 0.38f;
        auto& rb = pin->AddComponent<Rigidbody>();
        rb.mass = 1.5f;
        rb.sleepThreshold = 0;
        rb.SetCenterOfMass(Vector3(0, -0.05f, 0));
        pins.push_back(pin);
        pinStarts.push_back(p);
      }
    }
    ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>().radius = 0.11f;
    auto& rb = ball->AddComponent<Rigidbody>();
    rb.mass = 7;
    rb.collisionDetectionMode = CollisionDetectionMode::Continuous;
    rb.maxAngularVelocity = 100;  // it rolls at 8 / 0.11 rad/s
    Reset();
  }

  void Reset() {
    for (size_t i = 0; i < pins.size(); ++i) {
      pins[i]->transform().SetPositionAndRotation(pinStarts[i], Quaternion::identity());
      auto* rb = pins[i]->GetComponent<Rigidbody>();
      rb->SetVelocity(Vector3::zero());
      rb->SetAngularVelocity(Vector3::zero());
      rb->WakeUp();
    }
    ball->transform().SetPositionAndRotation(Vector3(0.05f, 0.11f, 13), Quaternion::identity());
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity(Vector3(0, 0, 8));
    rb->SetAngularVelocity(Vector3(8 / 0.11f, 0, 0));
    rb->WakeUp();
  }
};

// Frames of one fixed step each; every 150 steps (3 s: the roll, the strike and the scatter) the
// lane is set up again outside the timing.
void BM_Physics3DBowlingStep(benchmark::State& state) {
  Lane lane;
  const float dt = Time::fixedDeltaTime();
  int steps = 0;
  for (auto _ : state) {
    lane.engine.Step(dt);
    if (++steps == 150) {
      state.PauseTiming();
      lane.Reset();
      steps = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Physics3DBowlingStep);

}  // namespace
