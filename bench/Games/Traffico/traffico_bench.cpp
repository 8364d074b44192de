// One frame of the traffic game in mid-play against the computer (Hard), through the real "Gioco"
// scene and the game's template, as a share of a 60 fps frame (16.7 ms): the road scrolling, the
// six lanes' vehicles moving and recycled, red's car pushed by its held stick turning round, the
// computer car fleeing and re-aiming, the smoke and the shell's UI, and with picture=1 the headless
// software picture of 540 x 960. The cars are held away from the river and their lives topped up
// so that the game stays in mid-play however long the run.
// Counters: share_of_60fps_frame (1.0 would use the whole frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "Games/Traffico/ControllerTraffico.h"
#include "bench/PartitaControCPU.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

using Quorvane::Vessaros::Traffico::ControllerTraffico;

void BM_FrameTrafficoControCPU(benchmark::State& state) {
  bench::PartitaControCPU p(state.range(0) != 0);
  auto& h = p.h;
  ControllerTraffico* k = p.Apri<ControllerTraffico>(state, "51_TRAFFICO");
  if (!k) return;
  h.RunUntil([&] { return k->canTap; }, 10);
  const engine::Vector2 centro{270, 240};
  h.FingerDown(0, centro);
  h.Step();
  h.RunFor(2);
  long long n = 0;
  p.MisuraFrame(state, [&] {
    const float a = static_cast<float>(n++) * 0.05f;
    h.FingerMove(0, centro + engine::Vector2(std::cos(a), std::sin(a)) * 60.0f);
    for (const auto& m : k->macchinine) {
      m->vite = m->viteMassime;
      const engine::Vector3 q = m->transform().position();
      if (std::fabs(q.y) > 5.5f)
        if (auto* rb = m->GetComponent<engine::Rigidbody2D>()) rb->SetPosition({q.x, q.y > 0 ? 3.0f : -3.0f});
    }
  });
}

}  // namespace

BENCHMARK(BM_FrameTrafficoControCPU)->Arg(0)->Arg(1)->ArgNames({"picture"})->Unit(benchmark::kMicrosecond);
