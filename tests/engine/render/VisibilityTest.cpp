// Visibility callbacks and per-frame simulation of particles.
#include "RenderTestUtil.h"

#include "engine/core/Time.h"

using namespace engine;

namespace {

// Counts the calls instead of keeping a flag, so a callback repeated without a change of state
// would be noticed.
struct Watcher : Component {
  int visible = 0, invisible = 0;
  void OnBecameVisible() override { ++visible; }
  void OnBecameInvisible() override { ++invisible; }
};

TEST(Visibility, CallbacksFireWhenBoundsEnterAndLeaveTheView) {
  Engine engine;  // no back end: visibility is kept all the same
  auto* cam = GameObject::Create("Cam");
  cam->transform().SetPosition(Vector3(0, 0, -10));
  cam->AddComponent<Camera>().orthographicSize = 5;
  auto* g = GameObject::Create("Thing");
  auto& r = g->AddComponent<SpriteRenderer>();
  r.sprite = rtest::SolidSprite(Color32(255, 255, 255, 255));
  auto& w = g->AddComponent<Watcher>();
  engine.Step(1.0 / 60);
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(w.visible, 1);
  // Partly inside still counts; wholly outside does not.
  g->transform().SetPosition(Vector3(0, 5.4f, 0));
  // The sprite is 1 unit tall and now spans y 4.9 to 5.9; the view ends at 5, so only 0.1 unit of
  // it is inside.
  engine.Step(1.0 / 60);
  EXPECT_TRUE(r.isVisible());
  g->transform().SetPosition(Vector3(0, 50, 0));
  engine.Step(1.0 / 60);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(w.invisible, 1);
  engine.Step(1.0 / 60);
  EXPECT_EQ(w.invisible, 1);  // once per change
  g->transform().SetPosition(Vector3(0, 0, 0));
  engine.Step(1.0 / 60);
  EXPECT_EQ(w.visible, 2);
  // Disabling a visible renderer makes it invisible.
  r.SetEnabled(false);
  // Disabling takes effect at once, with no step in between, while enabling below is checked after
  // the next frame.
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(w.invisible, 2);
  r.SetEnabled(true);
  engine.Step(1.0 / 60);
  EXPECT_EQ(w.visible, 3);
  // A camera that does not render the object's layer does not make it visible.
  cam->GetComponent<Camera>()->cullingMask = LayerMask(0);
  engine.Step(1.0 / 60);
  // The object has not moved and is still inside the view, so the empty mask alone accounts for
  // this call.
  EXPECT_EQ(w.invisible, 3);
}

class Particles : public rtest::RenderTest {};

TEST_F(Particles, BurstEmitsOnceAndTheSystemStopsWhenItsParticlesDie) {
  MakeCamera();
  auto* g = GameObject::Create("Coriandoli");
  // The object stays inactive while it is set up, so the system does not start playing before its
  // settings are in place.
  g->SetActive(false);
  auto& ps = g->AddComponent<ParticleSystem>();
  ps.main.duration = 1;
  ps.main.loop = false;
  ps.main.startLifetime = 0.5f;
  ps.main.startSpeed = MinMaxCurve(1, 3);
  ps.main.startSize = 0.5f;
  ps.main.startColor = Color(1, 0.8f, 0, 1);
  // With no steady rate the one burst is the only source, so the count must be exactly 25.
  ps.emission.rateOverTime = 0;
  ps.emission.bursts = {ParticleSystem::Burst{0.0f, 25, 1, 0.01f, 1.0f}};
  ps.shape.shapeType = ParticleSystemShapeType::Circle;
  ps.shape.radius = 0.1f;
  g->SetActive(true);  // plays on awake
  EXPECT_TRUE(ps.isPlaying());
  Frame();
  EXPECT_EQ(ps.particleCount(), 25);
  // Particles leave the centre along the circle's radii.
  for (auto& p : ps.particles()) EXPECT_NEAR(p.position.z, 0, 1e-5f);
  int lit = 0;
  PixelBuffer px = RenderSystem::ReadPixels();
  // The scanned square is 80 px wide, 4 units around the centre, and each comparison adds 1 for a
  // lit pixel.
  for (int y = 60; y < 140; ++y)
    for (int x = 60; x < 140; ++x) lit += px.At(x, y).r > 60;
  EXPECT_GT(lit, 50);
  // Time adds up across the calls: about 0.32 s here, below the 0.5 s lifetime; then 0.72 s, when
  // all particles are dead; then 1.22 s, past the duration of 1, so the system has stopped.
  engine_.RunFor(0.3);
  EXPECT_EQ(ps.particleCount(), 25);  // the burst does not repeat
  engine_.RunFor(0.4);
  EXPECT_EQ(ps.particleCount(), 0);
  engine_.RunFor(0.5);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
}

// There is no camera in this test, so the simulation has to advance without being seen.
TEST_F(Particles, RateEmitsOverTimeAndStopKeepsLivingParticles) {
  auto* g = GameObject::Create("Fumo");
  auto& ps = g->AddComponent<ParticleSystem>();
  // The system may already be playing on its active object, so it is stopped and emptied to let
  // the count start from zero.
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  ps.main.startLifetime = 10;
  ps.emission.rateOverTime = 20;
  ps.Play();
  engine_.RunFor(1.0);
  // 20 per second for 1 s gives 20, with one of slack for how emission falls on frame steps. The
  // 10 s lifetime keeps any from dying during the test.
  EXPECT_NEAR(ps.particleCount(), 20, 1);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isStopped());  // particles still alive
  int n = ps.particleCount();
  engine_.RunFor(0.5);
  EXPECT_EQ(ps.particleCount(), n);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  ps.Emit(7);
  // Emit adds particles directly, even to a stopped system.
  EXPECT_EQ(ps.particleCount(), 7);
  // Pause holds the simulation.
  ps.Play();
  ps.Pause();
  auto before = ps.particles()[0].age;
  engine_.RunFor(0.2);
  EXPECT_EQ(ps.particles()[0].age, before);
  EXPECT_TRUE(ps.isPaused());
  // A time scale of 0 holds it too.
  ps.Play();
  Time::SetTimeScale(0);
  engine_.RunFor(0.2);
  // The age taken before the pause still holds, since no simulated time has passed since then.
  EXPECT_EQ(ps.particles()[0].age, before);
}

// No frame runs here, so each call must reach the child, or leave it alone, immediately.
TEST_F(Particles, ChildrenFollowPlayAndClear) {
  auto* root = GameObject::Create("Effetto");
  auto& a = root->AddComponent<ParticleSystem>();
  auto* child = GameObject::Create("Scintille", &root->transform());
  auto& b = child->AddComponent<ParticleSystem>();
  a.Stop();
  b.Stop();
  a.Play(true);
  EXPECT_TRUE(b.isPlaying());
  b.Emit(3);
  // The flag decides whether children are included: false leaves the child's 3 particles, true
  // below removes them.
  a.Clear(false);
  EXPECT_EQ(b.particleCount(), 3);
  a.Clear(true);
  EXPECT_EQ(b.particleCount(), 0);
}

}  // namespace
