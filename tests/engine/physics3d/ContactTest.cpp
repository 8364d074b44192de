/*
 * Tests which contact callbacks arrive, in what order and with what data. ContactLog components
 * count the calls and keep a text log of enters and exits, while small local components provoke
 * the harder cases by moving, destroying, disabling or kicking their own object. Tests that loop
 * over cases build a new Engine in each pass and drive it directly; the others use the fixture's
 * Run and Steps. A log has to be attached before the run it is meant to observe.
 */
#include "tests/engine/physics3d/Scene3D.h"

#include "engine/core/Event.h"

namespace engine::test3d {
namespace {

using ContactTest = Scene3D;

TEST_F(ContactTest, SphereRollingThroughATriggerEntersAndExitsOnce) {
  Floor();
  GameObject* gate = Box("Gate", Vector3(3, 1, 0), Vector3(1, 1, 1), false);
  gate->GetComponent<BoxCollider>()->isTrigger = true;
  auto& gateLog = gate->AddComponent<ContactLog>();
  // It starts at rolling height, 0.5 + 0.4. It overlaps the gate from x = 2.1 to 3.9, which takes
  // 0.6 s at 3 m/s and leaves room for far more than 5 stay calls.
  GameObject* ball = Ball("Ball", Vector3(0, 0.9f, 0), 0.4f, true);
  auto& ballLog = ball->AddComponent<ContactLog>();
  ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(3, 0, 0));
  Run(3);
  ASSERT_GT(ball->transform().position().x, 5.0f);  // it went through: a trigger does not stop it
  EXPECT_EQ(gateLog.triggerEnter, 1);
  EXPECT_EQ(gateLog.triggerExit, 1);
  EXPECT_GT(gateLog.triggerStay, 5);
  EXPECT_EQ(ballLog.triggerEnter, 1);
  EXPECT_EQ(ballLog.triggerExit, 1);
  // Stays are counted but not written to the text log, so the log can be compared as an exact
  // sequence.
  EXPECT_EQ(gateLog.log, (std::vector<std::string>{"tenter:Ball", "texit:Ball"}));
  // The ball touched only the floor as a collision.
  EXPECT_EQ(ballLog.collisionEnter, 1);
  EXPECT_EQ(gateLog.collisionEnter, 0);
}

// Writes the position straight into the transform each frame, bypassing forces and velocity.
class Mover : public Component {
 public:
  Vector3 step{0.1f, 0, 0};
  void Update() override { transform().SetPosition(transform().position() + step); }
};

TEST_F(ContactTest, TriggerMovedByCodeThroughAStaticColliderEntersAndExitsOnce) {
  // With no body, and with a kinematic body: neither is moved by physics, both must be seen.
  for (bool kinematic : {false, true}) {
    Engine e;
    GameObject* wall = Box("Wall", Vector3(0, 0, 0), Vector3(1, 3, 3), false);
    auto& wallLog = wall->AddComponent<ContactLog>();
    // The flag doubles as the body argument: the first pass has no Rigidbody, the second has one
    // that is made kinematic before the first step.
    GameObject* probe = Ball("Probe", Vector3(-3, 0, 0), 0.5f, kinematic);
    probe->GetComponent<SphereCollider>()->isTrigger = true;
    if (kinematic) probe->GetComponent<Rigidbody>()->isKinematic = true;
    auto& probeLog = probe->AddComponent<ContactLog>();
    probe->AddComponent<Mover>();
    e.RunFor(1.2, Time::fixedDeltaTime());  // 60 frames of 0.1: from x = -3 to x = 3
    // The shapes overlap while |x| < 0.5 + 0.5, for some 20 frames. Losing and finding the pair
    // again in that time would add entries and fail the comparison.
    EXPECT_EQ(probeLog.log, (std::vector<std::string>{"tenter:Wall", "texit:Wall"})) << kinematic;
    EXPECT_EQ(wallLog.log, (std::vector<std::string>{"tenter:Probe", "texit:Probe"})) << kinematic;
  }
}

TEST_F(ContactTest, CollisionReachesEveryComponentOfBothSidesWithItsData) {
  GameObject* floor = Floor();
  auto& floorLog = floor->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", Vector3(0, 3, 0), 0.5f, true);
  auto& first = ball->AddComponent<ContactLog>();
  auto& second = ball->AddComponent<ContactLog>();
  Run(2);
  EXPECT_EQ(first.collisionEnter, 1);
  EXPECT_EQ(second.collisionEnter, 1);
  EXPECT_EQ(floorLog.collisionEnter, 1);
  // The 2 m fall takes about 0.64 s, which leaves over a second of resting contact for stay calls.
  EXPECT_GT(first.collisionStay, 10);
  EXPECT_EQ(first.collisionExit, 0);

  // A Collision describes the other side, so the ball's names the floor; rigidbody is null because
  // the floor has none.
  const Collision& seenByBall = first.firstEnter;
  EXPECT_EQ(seenByBall.gameObject, floor);
  EXPECT_EQ(seenByBall.collider, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  EXPECT_EQ(seenByBall.transform, &floor->transform());
  ASSERT_GE(seenByBall.contactCount, 1);
  const ContactPoint& cp = seenByBall.GetContact(0);
  EXPECT_LT((cp.normal - Vector3::up()).magnitude(), 0.01f);  // from the floor towards the ball
  EXPECT_NEAR(cp.point.y, 0.5f, 0.05f);
  EXPECT_LT(cp.separation, 0.01f);
  EXPECT_EQ(cp.thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_EQ(cp.otherCollider, floor->GetComponent<BoxCollider>());
  // The ball fell 2 m: it met the floor at sqrt(2 g h) = 6.26 m/s.
  EXPECT_NEAR(seenByBall.relativeVelocity.y, 6.26f, 0.3f);
  EXPECT_GT(seenByBall.impulse.y, 0.0f);
  // Valid indices end at contactCount - 1; the count itself must throw.
  EXPECT_THROW(seenByBall.GetContact(seenByBall.contactCount), std::out_of_range);

  // The same hit, mirrored. Relative velocity is the other side's minus the receiver's: 0 -
  // (-6.26) for the ball, -6.26 - 0 for the floor.
  const Collision& seenByFloor = floorLog.firstEnter;
  EXPECT_EQ(seenByFloor.gameObject, ball);
  EXPECT_EQ(seenByFloor.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_LT((seenByFloor.GetContact(0).normal - Vector3::down()).magnitude(), 0.01f);
  EXPECT_NEAR(seenByFloor.relativeVelocity.y, -6.26f, 0.3f);
}

// Ends its own object from inside the enter call, at once or deferred. The counter is raised first
// because no member may be touched after DestroyImmediate.
class SelfDestroyer : public Component {
 public:
  bool immediate = false;
  int calls = 0;
  void OnCollisionEnter(Collision&) override {
    ++calls;
    if (immediate) DestroyImmediate(&gameObject());
    else Destroy(&gameObject());
  }
  void OnCollisionStay(Collision&) override { ++calls; }
};

TEST_F(ContactTest, CallbackDestroyingItsOwnObjectIsSafe) {
  // Each pair's calls reach the side created first, then the other. A box destroyed at once inside
  // its own enter call takes the pair with it: the floor gets an exit only if it had the enter.
  struct Case {
    bool immediate;
    bool boxFirst;
    std::vector<std::string> floorSees;
  } cases[] = {
      {false, false, {"enter:Doomed", "exit:Doomed"}},
      {true, false, {"enter:Doomed", "exit:Doomed"}},
      {false, true, {"enter:Doomed", "exit:Doomed"}},
      {true, true, {}},
  };
  for (const Case& c : cases) {
    Engine e;
    GameObject* box = nullptr;
    if (c.boxFirst) box = Box("Doomed", Vector3(0, 2, 0), Vector3(1, 1, 1), true);
    GameObject* floor = Floor();
    if (!c.boxFirst) box = Box("Doomed", Vector3(0, 2, 0), Vector3(1, 1, 1), true);
    auto& floorLog = floor->AddComponent<ContactLog>();
    box->AddComponent<SelfDestroyer>().immediate = c.immediate;
    // This log sits behind the destroyer on the same object, so the dispatch still has a receiver
    // ahead of it when the object goes.
    box->AddComponent<ContactLog>();
    // The handle can be tested after the object is gone; the raw box pointer must not be used
    // after the run.
    Ref<GameObject> handle(box);
    e.RunFor(2, Time::fixedDeltaTime());
    EXPECT_FALSE(handle) << c.immediate << c.boxFirst;
    // Compared before the ball exists, as its landing would add to this log. On failure the two
    // digits printed are immediate, then boxFirst.
    EXPECT_EQ(floorLog.log, c.floorSees) << c.immediate << c.boxFirst;
    // The floor still works.
    GameObject* ball = Ball("Ball", Vector3(0, 2, 0), 0.5f, true);
    e.RunFor(2, Time::fixedDeltaTime());
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
  }
}

// Disabling the collider here removes the pair whose enter call is still being delivered.
class TriggerSwitchOff : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override {
    ++enters;
    GetComponent<Collider>()->SetEnabled(false);
  }
};

TEST_F(ContactTest, DisablingATouchingColliderReportsExitAtOnce) {
  Floor();
  GameObject* zone = Box("Zone", Vector3(0, 1, 0), Vector3(2, 1, 2), false);
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto& zoneLog = zone->AddComponent<ContactLog>();
  // At y = 1 the ball touches the floor top at 0.5 and also lies in the zone, so one switch-off
  // must end a collision and a trigger contact.
  GameObject* ball = Ball("Ball", Vector3(0, 1, 0), 0.5f, true);
  ball->GetComponent<Rigidbody>()->useGravity = false;  // it stays put while its collider is off
  auto& ballLog = ball->AddComponent<ContactLog>();
  Run(1);
  ASSERT_EQ(zoneLog.triggerEnter, 1);
  auto* col = ball->GetComponent<SphereCollider>();
  col->SetEnabled(false);
  // No step runs between the switch-off and these checks, so the exits must be sent during
  // SetEnabled itself.
  EXPECT_EQ(zoneLog.triggerExit, 1);
  EXPECT_EQ(ballLog.triggerExit, 1);  // its object is still active
  EXPECT_EQ(ballLog.collisionExit, 1);  // and it left the floor
  Run(0.5);
  EXPECT_EQ(zoneLog.triggerExit, 1);
  // The ball has not moved, yet the overlap counts as new and brings a second enter.
  col->SetEnabled(true);
  Run(0.5);
  EXPECT_EQ(zoneLog.triggerEnter, 2);

  // A trigger switching itself off inside its own enter call.
  GameObject* once = Box("Once", Vector3(5, 1, 0), Vector3(2, 1, 2), false);
  once->GetComponent<BoxCollider>()->isTrigger = true;
  // Must be added before the log: in the other order the log would receive its enter before the
  // collider goes off.
  auto& switcher = once->AddComponent<TriggerSwitchOff>();
  auto& onceLog = once->AddComponent<ContactLog>();
  ball->transform().SetPosition(Vector3(5, 1, 0));
  Run(1);
  EXPECT_EQ(switcher.enters, 1);
  EXPECT_EQ(onceLog.triggerEnter, 0);  // the call stopped once the pair was gone
  EXPECT_EQ(onceLog.triggerExit, 1);
}

TEST_F(ContactTest, LayerCollisionMatrixLetsBodiesPass) {
  for (bool ignore : {false, true}) {
    Engine e;
    GameObject* floor = Floor();
    floor->layer = 9;
    GameObject* ball = Ball("Ball", Vector3(0, 2, 0), 0.5f, true);
    ball->layer = 8;
    auto& log = ball->AddComponent<ContactLog>();
    // Set as (8, 9) and read back as (9, 8): the order of the layers must not matter. Both passes
    // set the value explicitly.
    Physics::IgnoreLayerCollision(8, 9, ignore);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), ignore);
    e.RunFor(1, Time::fixedDeltaTime());
    // With nothing to stop it the ball falls about 4.9 m in one second, from 2 to below zero; on
    // the floor it stays at 1.
    EXPECT_EQ(ball->transform().position().y < 0, ignore);
    EXPECT_EQ(log.collisionEnter, ignore ? 0 : 1);
  }
}

TEST_F(ContactTest, ChangesInsideCallbacksTakeEffect) {
  // A ball that kicks itself up when it lands.
  class Kicker : public Component {
   public:
    void OnCollisionEnter(Collision&) override { GetComponent<Rigidbody>()->AddForce(Vector3(0, 5, 0), ForceMode::VelocityChange); }
  };
  Floor();
  // A kick of 5 m/s lifts the ball by 25 / (2 * 9.81) = 1.27 m, from its resting 1.0 to about
  // 2.27. Dropped from 1.2, it cannot pass 2.0 without the kick.
  GameObject* ball = Ball("Ball", Vector3(0, 1.2f, 0), 0.5f, true);
  ball->AddComponent<Kicker>();
  float highest = 0;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    highest = std::max(highest, ball->transform().position().y);
  }
  EXPECT_GT(highest, 2.0f);
}

TEST_F(ContactTest, BouncinessAndFrictionComeFromTheMaterials) {
  struct Case {
    float bounciness;
    bool rebounds;
  } bounces[] = {{0.0f, false}, {0.9f, true}};
  for (const Case& c : bounces) {
    Engine e;
    auto mat = std::make_shared<PhysicMaterial>();
    mat->bounciness = c.bounciness;
    GameObject* floor = Floor();
    floor->GetComponent<Collider>()->material = mat;
    GameObject* ball = Ball("Ball", Vector3(0, 3, 0), 0.5f, true);
    ball->GetComponent<Collider>()->material = mat;
    auto& log = ball->AddComponent<ContactLog>();
    float highest = 0;
    for (int i = 0; i < 150; ++i) {
      e.Step(Time::fixedDeltaTime());
      // Heights count only after the first landing, since the start at y = 3 would pass the 2.0
      // mark by itself. Bounciness 0.9 returns about 0.81 of the 2 m drop, so the ball climbs back
      // to roughly 2.6.
      if (log.collisionEnter > 0) highest = std::max(highest, ball->transform().position().y);
    }
    EXPECT_EQ(highest > 2.0f, c.rebounds) << c.bounciness << " reached " << highest;
  }
  struct Slide {
    float friction;
    bool slides;
  } slides[] = {{0.0f, true}, {1.0f, false}};
  for (const Slide& s : slides) {
    Engine e;
    auto mat = std::make_shared<PhysicMaterial>();
    mat->dynamicFriction = s.friction;
    GameObject* floor = Floor();
    floor->GetComponent<Collider>()->material = mat;
    GameObject* puck = Box("Puck", Vector3(0, 1, 0), Vector3(1, 1, 1), true);
    puck->GetComponent<Collider>()->material = mat;
    // With friction 1 the puck loses about 9.81 m/s each second and stops after some 0.3 s;
    // without friction it keeps nearly all of its 3 m/s.
    puck->GetComponent<Rigidbody>()->SetVelocity(Vector3(3, 0, 0));
    e.RunFor(2, Time::fixedDeltaTime());
    EXPECT_EQ(puck->GetComponent<Rigidbody>()->velocity().x > 2.5f, s.slides) << s.friction;
  }
}

TEST_F(ContactTest, ChildColliderReportsForItselfAndForTheBodysObject) {
  Floor();
  GameObject* cart = GameObject::Create("Cart");
  cart->transform().SetPosition(Vector3(0, 2, 0));
  cart->AddComponent<Rigidbody>();
  auto& cartLog = cart->AddComponent<ContactLog>();
  // The wheel has the collider but no body, the cart the body but no collider. One contact must
  // reach both, with thisCollider naming the wheel's.
  GameObject* wheel = GameObject::Create("Wheel", &cart->transform());
  wheel->AddComponent<SphereCollider>().radius = 0.5f;
  auto& wheelLog = wheel->AddComponent<ContactLog>();
  Run(1.5);
  EXPECT_EQ(wheelLog.collisionEnter, 1);
  EXPECT_EQ(cartLog.collisionEnter, 1);
  EXPECT_EQ(wheelLog.firstEnter.GetContact(0).thisCollider, wheel->GetComponent<SphereCollider>());
  EXPECT_NEAR(cart->transform().position().y, 1.0f, 0.02f);
}


// Every contact call runs with its receiver as the running owner, so that what it stores (a
// listener, a tween, a delayed call) is bound to the receiver and goes with it.
class OwnerProbe : public Component {
 public:
  std::vector<std::pair<std::string, ObjectId>> calls;
  // Both pointers are borrowed from the test and used unchecked on a collision enter, so they must
  // be set before the scene runs.
  Event<>* event = nullptr;
  int* heard = nullptr;
  void OnTriggerEnter(Collider&) override { Note("tenter"); }
  void OnTriggerStay(Collider&) override { Note("tstay"); }
  void OnTriggerExit(Collider&) override { Note("texit"); }
  void OnCollisionEnter(Collision&) override { Note("enter"); }
  void OnCollisionStay(Collision&) override { Note("stay"); }
  void OnCollisionExit(Collision&) override { Note("exit"); }

 private:
  void Note(const char* kind) {
    // Repeated calls of one kind share a single entry, so calls shows the order of kinds however
    // many stays arrive. The owner kept is that of the first call in each group.
    if (calls.empty() || calls.back().first != kind) calls.emplace_back(kind, RunningOwner());
    // Wrapping kind in a string compares text; == on two char pointers would compare addresses.
    // The listener captures the counter pointer, not the probe.
    if (std::string(kind) == "enter") event->AddListener([h = heard] { ++*h; });
  }
};

TEST_F(ContactTest, EveryContactCallRunsWithItsReceiverAsTheRunningOwner) {
  Floor();
  GameObject* gate = Box("Gate", Vector3(0, 3, 0), Vector3(2, 1, 2), false);
  gate->GetComponent<BoxCollider>()->isTrigger = true;
  GameObject* ball = Ball("Ball", Vector3(0, 5, 0), 0.4f, true);
  Event<> event;
  int heard = 0;
  auto& probe = ball->AddComponent<OwnerProbe>();
  probe.event = &event;
  probe.heard = &heard;
  Run(2);
  // The new place is also clear of the gate, which spans x from -1 to 1, so no second trigger
  // enter follows. Three steps are too short for the ball to land again from y = 5.
  ball->GetComponent<Rigidbody>()->SetPosition(Vector3(6, 5, 0));  // off the floor: the contact ends
  Steps(3);
  std::vector<std::string> kinds;
  for (const auto& [kind, owner] : probe.calls) {
    kinds.push_back(kind);
    EXPECT_EQ(owner, probe.id()) << kind;
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"tenter", "tstay", "texit", "enter", "stay", "exit"}));
  event.Invoke();
  EXPECT_EQ(heard, 1);
  // The event itself is still alive here, so a count of 2 after the next Invoke would mean the
  // listener had outlived its receiver.
  DestroyImmediate(ball);
  event.Invoke();
  EXPECT_EQ(heard, 1) << "the listener added in the call went with its receiver";
}

}  // namespace
}  // namespace engine::test3d
