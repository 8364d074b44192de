/*
 * Checks rigid bodies in motion: falling, resting, sleeping, spinning, forces, constraints, mass
 * properties and the exchange of poses with the transform. A typical test builds a small scene,
 * sets the body up, advances in fixed steps of 0.02 s and compares the result with a value worked
 * out by hand. Tests that loop over cases mostly create an engine of their own inside the loop and
 * step that one, so no body from one case meets the next. Settings are plain fields written before
 * a step, while velocities and forces go through methods.
 */
#include <cmath>

#include "tests/engine/physics3d/Scene3D.h"

namespace engine::test3d {
namespace {

using RigidbodyTest = Scene3D;

// The floor's top is at 0.5, so a ball of radius 0.5 rests with its centre at 1.
TEST_F(RigidbodyTest, SphereComesToRestOnBoxFloor) {
  Floor();
  GameObject* ball = Ball("Ball", Vector3(0, 5, 0), 0.5f, true);
  Run(3);
  auto* rb = ball->GetComponent<Rigidbody>();
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, FallingBoxLandsFlatAndFallsAsleep) {
  Floor();
  GameObject* box = Box("Crate", Vector3(0, 3, 0), Vector3(1, 1, 1), true);
  auto* rb = box->GetComponent<Rigidbody>();
  EXPECT_FALSE(rb->IsSleeping());
  Run(6);
  // The six seconds cover the fall, the settling and the quiet time before the body goes to sleep.
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);
  EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::identity()), 1.0f);
  // A force wakes it; a sleeping body's transform is left alone meanwhile.
  rb->AddForce(Vector3(0, 50, 0), ForceMode::Impulse);
  // The body is awake as soon as the impulse is given, before any step has run.
  EXPECT_FALSE(rb->IsSleeping());
  Steps(1);
  EXPECT_GT(box->transform().position().y, 1.1f);
  // Put to sleep in mid-air it stays there until woken.
  rb->Sleep();
  // The impulse had left the body rising at almost 50 units a second. Sleep drops that velocity,
  // which is why the body sinks after WakeUp below instead of climbing on.
  EXPECT_TRUE(rb->IsSleeping());
  Vector3 held = box->transform().position();
  Steps(10);
  EXPECT_EQ(box->transform().position(), held);
  rb->WakeUp();
  Steps(10);
  EXPECT_LT(box->transform().position().y, held.y);
}

// The sleeping box itself is not touched in any case; the change to its floor has to wake it. Left
// asleep, it would hang in the air at y = 1.
TEST_F(RigidbodyTest, SleepingBodyWakesWhenItsSupportGoes) {
  enum class Change { Move, Disable, Destroy };
  for (Change change : {Change::Move, Change::Disable, Change::Destroy}) {
    Engine e;
    GameObject* floor = Floor();
    GameObject* box = Box("Crate", Vector3(0, 1, 0), Vector3(1, 1, 1), true);
    e.RunFor(4, Time::fixedDeltaTime());
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    if (change == Change::Move) floor->transform().SetPosition(Vector3(0, -3, 0));
    if (change == Change::Disable) floor->GetComponent<Collider>()->SetEnabled(false);
    if (change == Change::Destroy) Destroy(floor);
    e.RunFor(0.5, Time::fixedDeltaTime());
    // Half a second of free fall is about 1.2 units, so a box that woke is near -0.2.
    EXPECT_LT(box->transform().position().y, 0.5f) << static_cast<int>(change);
  }
}

// The same six seconds put the crate of the falling box test to sleep.
TEST_F(RigidbodyTest, SleepThresholdZeroKeepsTheBodyAwake) {
  Floor();
  GameObject* box = Box("Pin", Vector3(0, 1, 0), Vector3(1, 1, 1), true);
  box->GetComponent<Rigidbody>()->sleepThreshold = 0;
  Run(6);
  EXPECT_FALSE(box->GetComponent<Rigidbody>()->IsSleeping());
}

// With nothing acting on it, the pose must come back from the simulation as it went in, in
// position and in all three angles.
TEST_F(RigidbodyTest, RotatedBodyKeepsItsOrientationThroughTheWorld) {
  Quaternion start = Quaternion::Euler(30, 45, 10);
  GameObject* box = Box("Tilted", Vector3(1, 2, 3), Vector3(1, 2, 0.5f), true, start);
  box->GetComponent<Rigidbody>()->useGravity = false;
  Run(1);
  EXPECT_EQ(box->transform().position(), Vector3(1, 2, 3));
  EXPECT_LT(Quaternion::Angle(box->transform().rotation(), start), 0.01f);
  // The body's own rotation must agree with the transform's.
  EXPECT_LT(Quaternion::Angle(box->GetComponent<Rigidbody>()->rotation(), start), 0.01f);
}

TEST_F(RigidbodyTest, AngularVelocityTurnsTheWayOfTheEngineRotations) {
  // Half a turn per second about each axis for half a second: a quarter turn, as AngleAxis gives it.
  struct Case {
    Vector3 axis;
  } cases[] = {{Vector3::up()}, {Vector3::right()}, {Vector3::forward()}, {Vector3(1, 1, 0).normalized()}};
  for (const Case& c : cases) {
    Engine e;
    GameObject* box = Box("Spinner", Vector3(0, 0, 0), Vector3(1, 1, 1), true);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->useGravity = false;
    // Angular drag would slow the spin and leave it short of the quarter turn.
    rb->angularDrag = 0;
    rb->SetAngularVelocity(c.axis * Math::PI);
    e.RunFor(0.5, Time::fixedDeltaTime());
    // A spin of the wrong sign would end 180 degrees from this, so the check catches a mirrored
    // axis as well as a wrong speed.
    Quaternion expected = Quaternion::AngleAxis(90, c.axis);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), expected), 1.0f) << c.axis.x << " " << c.axis.y;
  }
}

TEST_F(RigidbodyTest, SpinIsCappedByMaxAngularVelocity) {
  GameObject* g = Ball("Top", Vector3(0, 0, 0), 0.5f, true);
  auto* rb = g->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetAngularVelocity(Vector3(0, 50, 0));
  Steps(1);
  // The cap is 7 rad/s unless the body sets its own, and the step has cut the 50 down to it.
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 7.0f, 0.05f);
  rb->maxAngularVelocity = 100;
  // Raising the cap does not bring back the speed already cut off, so it is given again.
  rb->SetAngularVelocity(Vector3(0, 50, 0));
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 50.0f, 0.5f);
}

// Impulse and VelocityChange act at once, and the two continuous modes wait for the step. Force
// and Impulse divide by the mass: 10 / 2 = 5 for the impulse, and 5 * 0.02 = 0.1 for the force.
TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  // Mass 2, no gravity, no drag; 10 units along x; one 0.02 s step.
  struct Case {
    ForceMode mode;
    float immediately;  // velocity right after the call
    float afterStep;
  } cases[] = {
      {ForceMode::Impulse, 5.0f, 5.0f},
      {ForceMode::VelocityChange, 10.0f, 10.0f},
      {ForceMode::Force, 0.0f, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
  };
  for (const Case& c : cases) {
    Engine e;
    GameObject* g = Ball("Puck", Vector3(0, 0, 0), 0.5f, true);
    auto* rb = g->GetComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddForce(Vector3(10, 0, 0), c.mode);
    EXPECT_NEAR(rb->velocity().x, c.immediately, 1e-4f) << static_cast<int>(c.mode);
    e.Step(Time::fixedDeltaTime());
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-4f) << static_cast<int>(c.mode);
    // A continuous force lasts one step only.
    e.Step(Time::fixedDeltaTime());
    // The second step adds nothing, so a lasting push has to be given again before each step.
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(RigidbodyTest, RelativeAndExplosionForces) {
  GameObject* g = Box("Turned", Vector3(2, 0, 0), Vector3(1, 1, 1), true, Quaternion::Euler(0, 90, 0));
  auto* rb = g->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->AddRelativeForce(Vector3::forward(), ForceMode::VelocityChange);  // its forward is the world's right
  // The velocity is there without a step, as with any VelocityChange.
  EXPECT_EQ(rb->velocity(), Vector3::right());
  struct Case {
    Vector3 at;
    float radius;
    Vector3 expected;  // velocity gained by a unit mass from an impulse of 10
  } cases[] = {
      {Vector3(0, 0, 0), 4, Vector3(5, 0, 0)},   // 2 of 4 away: half the force
      {Vector3(0, 0, 0), 0, Vector3(10, 0, 0)},  // no radius: no fall-off
      {Vector3(-5, 0, 0), 4, Vector3(0, 0, 0)},  // out of reach
  };
  // The scene is not stepped here, so the body stays at x = 2. The fall-off is 1 - distance /
  // radius, taken to the body's centre: 1 - 2 / 4 gives half of 10, while the last blast is 7 away
  // with a reach of 4.
  for (const Case& c : cases) {
    rb->SetVelocity(Vector3::zero());
    rb->AddExplosionForce(10, c.at, c.radius, 0, ForceMode::Impulse);
    EXPECT_EQ(rb->velocity(), c.expected) << c.at.x << " r " << c.radius;
  }
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsFastBodiesAtThinWalls) {
  // In discrete mode the ball is at z = 3 after one step and at 6 after the next, so neither
  // position touches the pane at 5. Continuous mode must notice the pane in between.
  for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
    Engine e;
    Box("Pane", Vector3(0, 0, 5), Vector3(4, 4, 0.1f), false);
    GameObject* shot = Ball("Shot", Vector3(0, 0, 0), 0.1f, true);
    auto* rb = shot->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->collisionDetectionMode = mode;
    rb->SetVelocity(Vector3(0, 0, 150));  // 3 m per step
    e.RunFor(0.2, Time::fixedDeltaTime());
    bool through = shot->transform().position().z > 5;
    EXPECT_EQ(through, mode == CollisionDetectionMode::Discrete);
  }
}

TEST_F(RigidbodyTest, DetectCollisionsOffLetsTheBodyThroughAndOutOfQueries) {
  Floor();
  GameObject* ghost = Ball("Ghost", Vector3(0, 2, 0), 0.5f, true);
  ghost->GetComponent<Rigidbody>()->detectCollisions = false;
  // The ray ends at y = 1.8, past the ball's top at 2.5 but well above the floor, so an empty
  // result can be put down to the ball alone.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 3.2f));
  Run(1);
  EXPECT_LT(ghost->transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, ForceAtPositionSpinsAndTorqueMatchesInertia) {
  GameObject* g = Box("Block", Vector3(0, 0, 0), Vector3(1, 1, 1), true);
  auto* rb = g->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0;
  // A push along z at the +x face: r x F = (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0).
  rb->AddForceAtPosition(Vector3(0, 0, 1), Vector3(0.5f, 0, 0), ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  // Unit cube, mass 1: I = 1/6, so an angular impulse of 0.5 gives 3 rad/s.
  EXPECT_NEAR(rb->angularVelocity().y, -3.0f, 1e-3f);
  // For a cube of side 1 and mass 1 the inertia is (1 + 1) / 12 about each axis.
  EXPECT_NEAR(rb->inertiaTensor().x, 1.0f / 6, 1e-4f);
  rb->SetAngularVelocity(Vector3::zero());
  // VelocityChange skips the inertia: 2 means 2 rad/s, where an impulse of 2 would give 12.
  rb->AddTorque(Vector3(0, 2, 0), ForceMode::VelocityChange);
  EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-4f);
  // At the +x face the spin (0, 2, 0) x (0.5, 0, 0) = (0, 0, -1) cancels the linear (0, 0, 1).
  EXPECT_EQ(rb->GetPointVelocity(Vector3(0.5f, 0, 0)), Vector3::zero());
  // On the opposite face the spin adds to the linear motion instead: 1 + 1 = 2.
  EXPECT_EQ(rb->GetPointVelocity(Vector3(-0.5f, 0, 0)), Vector3(0, 0, 2));
}

// The push is off centre in x and y, so r x F = (0.5, 0.5, 0) x (1, 0, 1) = (0.5, -0.5, -0.5)
// turns a free box about all three axes while also driving it along x. One push therefore tests
// both kinds of constraint.
TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
  struct Case {
    RigidbodyConstraints constraints;
    bool positionXFree;
    bool rotationFree;
  } cases[] = {
      {RigidbodyConstraints::None, true, true},
      {RigidbodyConstraints::FreezeRotation, true, false},
      {RigidbodyConstraints::FreezePositionX, false, true},
      {RigidbodyConstraints::FreezeAll, false, false},
  };
  for (const Case& c : cases) {
    Engine e;
    GameObject* g = Box("Frozen", Vector3(0, 0, 0), Vector3(1, 1, 1), true);
    auto* rb = g->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->constraints = c.constraints;
    e.Step(Time::fixedDeltaTime());  // settings reach the body
    rb->AddForceAtPosition(Vector3(1, 0, 1), Vector3(0.5f, 0.5f, 0), ForceMode::Impulse);
    e.RunFor(0.5, Time::fixedDeltaTime());
    // A free box gains 1 unit a second along x and covers about 0.5 in this time, well over the
    // limit.
    bool moved = std::fabs(g->transform().position().x) > 0.1f;
    bool turned = Quaternion::Angle(g->transform().rotation(), Quaternion::identity()) > 1.0f;
    EXPECT_EQ(moved, c.positionXFree) << static_cast<int>(c.constraints);
    EXPECT_EQ(turned, c.rotationFree) << static_cast<int>(c.constraints);
    if (!c.positionXFree) {
      // A frozen axis must not drift at all, hence the exact comparison.
      EXPECT_EQ(g->transform().position().x, 0.0f);
    }
  }
}

TEST_F(RigidbodyTest, FrozenRotationSurvivesContacts) {
  Floor();
  // Dropped on its edge, a free box tumbles; a box with frozen rotation lands on its edge and stays tilted as it was.
  Quaternion tilt = Quaternion::Euler(0, 0, 30);
  GameObject* g = Box("Tilted", Vector3(0, 3, 0), Vector3(1, 1, 1), true, tilt);
  g->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
  Run(3);
  EXPECT_LT(Quaternion::Angle(g->transform().rotation(), tilt), 0.1f);
  // Tilted by 30 degrees, the box reaches 0.5 * (cos 30 + sin 30) = 0.68 below its centre, so it
  // rests at about 0.5 + 0.68 = 1.18.
  EXPECT_LT(g->transform().position().y, 1.3f);  // it rests on the floor, corner down
}

// Drives the body on its own object at a steady speed by asking for a new position in each fixed
// update. The object must have a Rigidbody, because the pointer is used without a check. The
// target is built on the body's position, so the moves add up from step to step.
class Pusher : public Component {
 public:
  Vector3 speed{1, 0, 0};
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody>();
    rb->MovePosition(rb->position() + speed * Time::deltaTime());
  }
};

TEST_F(RigidbodyTest, KinematicMovePositionPushesDynamicBodies) {
  Floor();
  GameObject* pusher = Box("Pusher", Vector3(-1, 1, 0), Vector3(1, 1, 1), true);
  pusher->GetComponent<Rigidbody>()->isKinematic = true;
  pusher->AddComponent<Pusher>();
  GameObject* crate = Box("Crate", Vector3(1, 1, 0), Vector3(1, 1, 1), true);
  // The pusher covers 3 units in 3 s, from -1 to 2. Its front starts 1 unit from the crate, so it
  // touches after about a second and pushes for the other two.
  Run(3);
  // The kinematic body went where it was sent, regardless of gravity and of the crate.
  EXPECT_NEAR(pusher->transform().position().x, 2.0f, 0.03f);
  EXPECT_NEAR(pusher->transform().position().y, 1.0f, 1e-4f);
  EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->velocity().x, 1.0f, 0.01f);
  // The crate is ahead of it, pushed along.
  EXPECT_GT(crate->transform().position().x, 2.9f);
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
}

// The block stands on the floor in both cases and nothing pushes it. With the offset, its weight
// acts 0.6 from the middle of a base that ends at 0.25, so gravity alone tips it.
TEST_F(RigidbodyTest, CentreOfMassOffsetMakesATallBlockTip) {
  struct Case {
    bool offset;
    bool tips;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    Engine e;
    Floor();
    GameObject* block = Box("Block", Vector3(0, 1.5f, 0), Vector3(0.5f, 2, 0.5f), true);
    auto* rb = block->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->centerOfMass(), Vector3::zero());
    if (c.offset) {
      rb->SetCenterOfMass(Vector3(0.6f, 0.5f, 0));  // beyond the 0.25 half width of the base
      EXPECT_EQ(rb->centerOfMass(), Vector3(0.6f, 0.5f, 0));
      // The offset is local to the body: the block's centre at y = 1.5 plus 0.5 gives 2.
      EXPECT_EQ(rb->worldCenterOfMass(), Vector3(0.6f, 2.0f, 0));
    }
    e.RunFor(4, Time::fixedDeltaTime());
    // The dot product is the cosine of the tilt, so a value below 0.5 means more than 60 degrees.
    float upright = Vector3::Dot(block->transform().up(), Vector3::up());
    EXPECT_EQ(upright < 0.5f, c.tips) << "offset " << c.offset << " upright " << upright;
  }
}

TEST_F(RigidbodyTest, CentreOfMassFollowsTheColliders) {
  GameObject* g = GameObject::Create("Dumbbell");
  auto& rb = g->AddComponent<Rigidbody>();
  rb.useGravity = false;
  // Two equal spheres on child objects, one of them a collider with a centre offset.
  GameObject* a = GameObject::Create("A", &g->transform());
  a->transform().SetLocalPosition(Vector3(1, 0, 0));
  a->AddComponent<SphereCollider>().radius = 0.5f;
  GameObject* b = GameObject::Create("B", &g->transform());
  b->AddComponent<SphereCollider>();
  b->GetComponent<SphereCollider>()->center = Vector3(3, 0, 0);
  // Sphere B stands at the origin, but its collider's centre is at 3, so the mean of 1 and 3 is 2.
  // The answer is right before any step has run.
  EXPECT_EQ(rb.centerOfMass(), Vector3(2, 0, 0));
  // A collider on a child belongs to the body of its parent.
  EXPECT_EQ(a->GetComponent<SphereCollider>()->attachedRigidbody(), &rb);
  // A heavier volume pulls it over: the second sphere twice the radius has eight times the volume.
  b->GetComponent<SphereCollider>()->radius = 1;
  // This is 25 / 9, about 2.78, close to the larger sphere at 3.
  EXPECT_NEAR(rb.centerOfMass().x, (1 * 1 + 3 * 8) / 9.0f, 1e-4f);
  // Children move with the body.
  rb.SetVelocity(Vector3(0, 1, 0));
  Run(1);
  EXPECT_NEAR(a->transform().position().y, 1.0f, 0.01f);
  EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-4f);
}

// Each step divides the velocity by 1 + 0.02 * 5 = 1.1, which leaves about 3.86 after ten steps.
// Multiplying by 1 - 0.1 instead would give 3.49, far outside the tolerance.
TEST_F(RigidbodyTest, DragSlowsAsOneOverOnePlusDtDrag) {
  GameObject* g = Ball("Slow", Vector3(0, 0, 0), 0.5f, true);
  auto* rb = g->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->drag = 5;
  rb->SetVelocity(Vector3(10, 0, 0));
  Steps(10);
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 0.02f * 5), 10.0f), 0.01f);
}

TEST_F(RigidbodyTest, GravitySettingsApply) {
  GameObject* floating = Ball("Floating", Vector3(0, 0, 0), 0.5f, true);
  floating->GetComponent<Rigidbody>()->useGravity = false;
  GameObject* falling = Ball("Falling", Vector3(5, 0, 0), 0.5f, true);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  // Twice the usual gravity, so after one second the falling ball shows this same number as its
  // speed.
  Physics::SetGravity(Vector3(0, -19.62f, 0));
  Run(1);
  EXPECT_EQ(floating->transform().position(), Vector3(0, 0, 0));
  EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().y, -19.62f, 0.05f);
}

TEST_F(RigidbodyTest, SwitchingKinematicAtRunTime) {
  Floor();
  GameObject* ball = Ball("Ball", Vector3(0, 3, 0), 0.5f, true);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Run(1);
  // Gravity does not move a kinematic body, even with useGravity left on.
  EXPECT_EQ(ball->transform().position(), Vector3(0, 3, 0));
  rb->isKinematic = false;
  rb->SetVelocity(Vector3(0, 0, 2));
  Run(2);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
  // The fall of 2 units takes about 0.64 s, in which the ball already covers 1.28 along z, so
  // friction after landing cannot bring the result under 1.
  EXPECT_GT(ball->transform().position().z, 1.0f);
}

// The two directions differ: a transform write waits until the next sync, while a position set on
// the body shows in the transform at once.
TEST_F(RigidbodyTest, TransformMovedByCodeTeleportsTheBody) {
  GameObject* ball = Ball("Ball", Vector3(0, 0, 0), 0.5f, true);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->useGravity = false;
  Steps(1);
  ball->transform().SetPosition(Vector3(4, 5, 6));
  EXPECT_EQ(rb->position(), Vector3(0, 0, 0));  // the body hears of it at the next step or query
  Physics::SyncTransforms();
  EXPECT_EQ(rb->position(), Vector3(4, 5, 6));
  rb->SetPosition(Vector3(1, 1, 1));
  EXPECT_EQ(ball->transform().position(), Vector3(1, 1, 1));
  Steps(1);
  // The step must not put back the position written to the transform earlier.
  EXPECT_EQ(ball->transform().position(), Vector3(1, 1, 1));
}

TEST_F(RigidbodyTest, DisabledObjectLeavesTheWorldAndComesBack) {
  Floor();
  GameObject* ball = Ball("Ball", Vector3(0, 3, 0), 0.5f, true);
  ball->SetActive(false);
  Run(1);
  EXPECT_EQ(ball->transform().position(), Vector3(0, 3, 0));
  // The ray ends at y = 2, above the floor, and would meet the ball's top at 3.5 if the ball were
  // still in the world.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), 8.0f));
  ball->SetActive(true);
  Run(2);
  // Once active again, the ball falls from where it was left and comes to rest like any other.
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
}

// Looks the type up by name and fills it through its field table, without naming the C++ members.
// The number arrives as a double and the enum as the name of its value.
TEST_F(RigidbodyTest, ReflectedSettingsAreRegistered) {
  const TypeInfo* t = TypeRegistry::Find("Rigidbody");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints",
                        "collisionDetectionMode", "interpolation"})
    EXPECT_NE(t->FindField(f), nullptr) << f;
  GameObject* g = GameObject::Create("Authored");
  Component* c = g->AddComponent(*t);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(t->FindField("mass")->set(c, Value(3.5)));
  EXPECT_TRUE(t->FindField("constraints")->set(c, Value(std::string("FreezeRotation"))));
  // The component was created from the type entry for Rigidbody, so this cast needs no check.
  auto* rb = static_cast<Rigidbody*>(c);
  EXPECT_FLOAT_EQ(rb->mass, 3.5f);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
  EXPECT_NE(TypeRegistry::Find("ForceMode"), nullptr);
}

}  // namespace
}  // namespace engine::test3d
