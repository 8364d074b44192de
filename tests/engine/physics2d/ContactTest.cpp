/*
 * Checks which trigger and collision calls 2D colliders send, in what order and with what data. A
 * ContactLog is added to an object before the first step and records its calls; Changes() lists
 * the enters and exits, while the stays are read with Count(), since their number depends on the
 * steps run. Three tables of cases drive one test body each: a mover passing a trigger, ways of
 * removing a touching collider, and changes made inside a contact call. OnHit and OwnerProbe act
 * from within the calls, to check changes made there and the running owner.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Physics2DTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Event.h"

namespace engine {
namespace {

using testing2d::Ball;
using testing2d::Box;
using testing2d::ContactLog;
using testing2d::Steps;
using Lines = std::vector<std::string>;

// ---- triggers moved by code -------------------------------------------------------------------

struct MoverCase {
  const char* name;
  // When false, type is ignored and byVelocity must be false too, or nothing would move the mover.
  bool hasBody;
  RigidbodyType2D type;
  // False makes the mover solid; the gate is a trigger in every case, so trigger calls are
  // expected either way.
  bool moverIsTrigger;
  bool byVelocity;  // moved by the body's velocity instead of by its transform
};

class TriggerMover : public ::testing::TestWithParam<MoverCase> {};

TEST_P(TriggerMover, EntersAndExitsAStaticTriggerOnce) {
  const MoverCase& c = GetParam();
  Engine engine;
  GameObject* gate = Box("Gate", {0, 0}, {1, 1}, true);
  auto& gateLog = gate->AddComponent<ContactLog>();
  GameObject* mover = Box("Mover", {-3, 0}, {0.5f, 0.5f}, c.moverIsTrigger);
  auto& moverLog = mover->AddComponent<ContactLog>();
  if (c.hasBody) {
    auto& rb = mover->AddComponent<Rigidbody2D>();
    rb.bodyType = c.type;
    rb.gravityScale = 0;
    // At 0.02 s a step this is 0.1 per step, the same pace as the translation below.
    if (c.byVelocity) rb.SetVelocity({5, 0});
  }
  int overlapping = 0;
  // Sixty moves of 0.1 take the mover from x -3 to 3, right through the gate.
  for (int i = 0; i < 60; ++i) {
    if (!c.byVelocity) mover->transform().Translate(Vector3(0.1f, 0, 0));
    engine.Step(testing2d::kStep);
    // The boxes overlap while their centres are closer than 0.5 + 0.25 = 0.75. With moves of 0.1
    // that gives about 15 positions, x -0.7 to 0.7.
    if (std::fabs(mover->transform().position().x) < 0.74f) ++overlapping;
  }
  ASSERT_GT(mover->transform().position().x, 2.5f);
  EXPECT_EQ(gateLog.Changes(), (Lines{"TriggerEnter Mover", "TriggerExit Mover"}));
  EXPECT_EQ(moverLog.Changes(), (Lines{"TriggerEnter Gate", "TriggerExit Gate"}));
  // The step that reports the enter has no stay of its own, and detection may come a step off the
  // count, hence the slack of 2.
  EXPECT_NEAR(gateLog.Count("TriggerStay"), overlapping, 2);
  EXPECT_EQ(gateLog.Count("TriggerStay"), moverLog.Count("TriggerStay"));
}

// In NoBody, StaticBody and SolidIntoTrigger neither side is a body that physics moves, yet moving
// the transform must still be noticed.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, TriggerMover,
    ::testing::Values(MoverCase{"NoBody", false, RigidbodyType2D::Static, true, false},
                      MoverCase{"Kinematic", true, RigidbodyType2D::Kinematic, true, false},
                      MoverCase{"KinematicByVelocity", true, RigidbodyType2D::Kinematic, true, true},
                      MoverCase{"StaticBody", true, RigidbodyType2D::Static, true, false},
                      MoverCase{"SolidIntoTrigger", false, RigidbodyType2D::Static, false, false},
                      MoverCase{"Dynamic", true, RigidbodyType2D::Dynamic, true, false}),
    [](const ::testing::TestParamInfo<MoverCase>& i) { return std::string(i.param.name); });

TEST(Physics2DContacts, DynamicBallFallsThroughATrigger) {
  Engine engine;
  GameObject* gate = Box("Gate", {0, 0}, {4, 0.5f}, true);
  auto& gateLog = gate->AddComponent<ContactLog>();
  Box("Floor", {0, -3.5f}, {10, 1});
  GameObject* ball = Ball("Ball", {0, 2});
  auto& ballLog = ball->AddComponent<ContactLog>();
  engine.RunFor(3.0, testing2d::kStep);
  EXPECT_EQ(gateLog.Changes(), (Lines{"TriggerEnter Ball", "TriggerExit Ball"}));
  EXPECT_EQ(ballLog.Changes(), (Lines{"TriggerEnter Gate", "TriggerExit Gate", "CollisionEnter Floor"}));
  EXPECT_GT(gateLog.Count("TriggerStay"), 0);
}

TEST(Physics2DContacts, GrowingTriggerFindsAStaticNeighbour) {
  Engine engine;
  GameObject* zone = Box("Zone", {0, 0}, {1, 1}, true);
  auto& log = zone->AddComponent<ContactLog>();
  Box("Post", {2, 0}, {0.5f, 0.5f});
  Steps(engine, 5);
  EXPECT_TRUE(log.lines.empty());
  // The right edge goes from 0.5 to 2.5 and passes the post, which begins at 1.75. Neither object
  // has a body or moves, so the resize alone has to start the overlap.
  zone->GetComponent<BoxCollider2D>()->size = {5, 1};
  Steps(engine, 5);
  EXPECT_EQ(log.Changes(), (Lines{"TriggerEnter Post"}));
  // Five steps: the first reports the enter, the other four a stay.
  EXPECT_EQ(log.Count("TriggerStay"), 4);
}

// ---- shapes scaled to nothing -----------------------------------------------------------------

TEST(Physics2DContacts, AShapeScaledToNothingIsHiddenWithoutAWarningAndComesBackWhenItGrows) {
  Engine engine;
  std::vector<std::string> avvisi;
  const uint64_t ascolto = Logger::AddListener([&](const LogMessage& m) {
    if (m.type == LogType::Warning) avvisi.push_back(m.message);
  });
  // A trigger retracted to scale 0 (a circle, and a box flattened along one axis) over a ball.
  GameObject* lama = GameObject::Create("Lama");
  lama->AddComponent<CircleCollider2D>().isTrigger = true;
  lama->transform().SetLocalScale(Vector3::zero());
  GameObject* raggio = Box("Raggio", {3, 0}, {0.5f, 1}, true);
  // One zero axis is enough to leave no area, even though the box keeps its width of 0.5.
  raggio->transform().SetLocalScale(Vector3(1, 0, 1));
  // Kinematic, so gravity leaves them in place under the triggers until those grow back.
  for (GameObject* g : {Ball("Sotto", {0, 0}, 0.4f, RigidbodyType2D::Kinematic), Ball("Accanto", {3, 0}, 0.4f, RigidbodyType2D::Kinematic)})
    g->AddComponent<ContactLog>();
  auto& logLama = lama->AddComponent<ContactLog>();
  auto& logRaggio = raggio->AddComponent<ContactLog>();
  Steps(engine, 3);
  EXPECT_TRUE(logLama.lines.empty());
  EXPECT_TRUE(logRaggio.lines.empty());
  // GoogleTest evaluates the streamed message only when the check fails, and the list then has a
  // first entry.
  EXPECT_TRUE(avvisi.empty()) << avvisi.front();
  // Grown back, each touches what lies under it.
  lama->transform().SetLocalScale(Vector3::one());
  raggio->transform().SetLocalScale(Vector3::one());
  Steps(engine, 2);
  EXPECT_EQ(logLama.Changes(), (Lines{"TriggerEnter Sotto"}));
  EXPECT_EQ(logRaggio.Changes(), (Lines{"TriggerEnter Accanto"}));
  // A shape authored with no area at its own scale is still reported, once.
  Box("Piatto", {-4, 0}, {1, 0}, true);
  // Here the size itself has a zero side while the scale is 1, so a warning is due, and three
  // steps must not repeat it.
  Steps(engine, 3);
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("'Piatto': the shape has no area"), std::string::npos) << avvisi[0];
  Logger::RemoveListener(ascolto);
}

// ---- collision data ---------------------------------------------------------------------------

TEST(Physics2DContacts, CollisionDataSeenFromEachSide) {
  Engine engine;
  GameObject* floor = Box("Floor", {0, -0.5f}, {20, 1});
  auto& floorLog = floor->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", {0, 3});
  auto& ballLog = ball->AddComponent<ContactLog>();
  // Stops at the first recorded hit, before later contacts could change the picture; the 3 s is
  // only a limit for a ball that never lands.
  engine.RunUntil([&] { return !ballLog.collisions.empty(); }, 3.0, testing2d::kStep);
  ASSERT_FALSE(ballLog.collisions.empty());
  ASSERT_FALSE(floorLog.collisions.empty());
  const Collision2D& b = ballLog.collisions.front();
  const Collision2D& f = floorLog.collisions.front();
  auto* rb = ball->GetComponent<Rigidbody2D>();

  // In the ball's copy, collider, rigidbody and gameObject belong to the floor, while
  // otherCollider and otherRigidbody are the ball's own. The floor has no body, so rigidbody is
  // null.
  EXPECT_EQ(b.collider, floor->GetComponent<Collider2D>());
  EXPECT_EQ(b.otherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(b.rigidbody, nullptr);
  EXPECT_EQ(b.otherRigidbody, rb);
  EXPECT_EQ(b.gameObject, floor);
  ASSERT_GE(b.contactCount, 1);
  EXPECT_NEAR(b.GetContact(0).normal.x, 0.0f, 1e-4f);
  EXPECT_NEAR(b.GetContact(0).normal.y, 1.0f, 1e-4f);  // from the floor towards the ball
  EXPECT_NEAR(b.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_GT(b.GetContact(0).normalImpulse, 0.0f);
  // The impact speed: the floor's velocity minus the ball's, before the step (sqrt(2 g 2.5)).
  EXPECT_NEAR(b.relativeVelocity.y, 7.0f, 0.5f);
  EXPECT_THROW(b.GetContact(b.contactCount), std::out_of_range);

  EXPECT_EQ(f.gameObject, ball);
  EXPECT_EQ(f.rigidbody, rb);
  // The same contact from the floor's side: roles swap, and the normal and the relative velocity
  // change sign.
  EXPECT_NEAR(f.GetContact(0).normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(f.relativeVelocity.y, -b.relativeVelocity.y, 1e-5f);
  EXPECT_TRUE(ball->GetComponent<Collider2D>()->IsTouching(*floor->GetComponent<Collider2D>()));
  EXPECT_TRUE(ball->GetComponent<Collider2D>()->IsTouchingLayers(1 << 0));
  EXPECT_FALSE(ball->GetComponent<Collider2D>()->IsTouchingLayers(1 << 3));
}

TEST(Physics2DContacts, KinematicWithFullContactsTouchesStaticColliders) {
  for (bool full : {false, true}) {
    Engine engine;
    GameObject* wall = Box("Wall", {2, 0}, {1, 3});
    auto& wallLog = wall->AddComponent<ContactLog>();
    GameObject* pusher = Box("Pusher", {-1, 0}, {1, 1});
    auto& rb = pusher->AddComponent<Rigidbody2D>();
    rb.bodyType = RigidbodyType2D::Kinematic;
    rb.useFullKinematicContacts = full;
    // The pusher's right edge starts at -0.5 and the wall's left edge is at 1.5, so they meet
    // after 1 s and overlap for the remaining 0.5 s.
    rb.SetVelocity({2, 0});
    engine.RunFor(1.5, testing2d::kStep);
    if (full) {
      ASSERT_GE(wallLog.Count("CollisionEnter"), 1) << "full contacts";
      EXPECT_EQ(wallLog.Count("CollisionEnter"), 1);
      EXPECT_GE(wallLog.collisions.front().contactCount, 1);
      EXPECT_NEAR(wallLog.collisions.front().GetContact(0).normal.x, 1.0f, 1e-3f);
    } else {
      EXPECT_TRUE(wallLog.lines.empty());
    }
  }
}

TEST(Physics2DContacts, TriggerFlagChangedWhileTouching) {
  Engine engine;
  GameObject* floor = Box("Floor", {0, -0.5f}, {20, 1});
  auto& log = floor->AddComponent<ContactLog>();
  Ball("Ball", {0, 0.6f});
  engine.RunFor(0.5, testing2d::kStep);
  ASSERT_EQ(log.Changes(), (Lines{"CollisionEnter Ball"}));
  // One pair changes kind while touching: the solid contact must end before the trigger one
  // begins. The ball then drops through the 1 high floor, which gives the final exit.
  floor->GetComponent<Collider2D>()->isTrigger = true;
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_EQ(log.Changes(), (Lines{"CollisionEnter Ball", "CollisionExit Ball", "TriggerEnter Ball", "TriggerExit Ball"}));
}

// ---- removing a touching collider -------------------------------------------------------------

struct RemovalCase {
  const char* name;
  void (*remove)(GameObject* ball);
  bool ballHearsExit;  // the ball's own components are still there to hear it
};

class TouchingRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(TouchingRemoval, ReportsOneExit) {
  Engine engine;
  GameObject* floor = Box("Floor", {0, -0.5f}, {20, 1});
  auto& floorLog = floor->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", {0, 0.6f});
  auto& ballLog = ball->AddComponent<ContactLog>();
  engine.RunFor(0.5, testing2d::kStep);
  ASSERT_EQ(floorLog.Changes(), (Lines{"CollisionEnter Ball"}));
  ASSERT_GT(floorLog.Count("CollisionStay"), 0);
  // Tells whether the log component survived the removal; ballLog is a plain reference and may be
  // read only if it did.
  Ref<ContactLog> ballLogRef(&ballLog);

  // Only the floor's log is cleared, so it holds just what the removal causes, while the ball's
  // log keeps its first enter.
  floorLog.lines.clear();
  GetParam().remove(ball);
  engine.RunFor(0.5, testing2d::kStep);
  // A removal that waits for the end of the frame may still see that frame's stay.
  ASSERT_FALSE(floorLog.lines.empty());
  EXPECT_EQ(floorLog.lines.back(), "CollisionExit Ball");
  EXPECT_EQ(floorLog.Changes(), (Lines{"CollisionExit Ball"}));
  EXPECT_LE(floorLog.Count("CollisionStay"), 1);
  if (GetParam().ballHearsExit) {
    ASSERT_TRUE(ballLogRef);
    EXPECT_EQ(ballLog.Changes(), (Lines{"CollisionEnter Floor", "CollisionExit Floor"}));
  }
}

// Disabling or destroying the collider leaves the ball's log alive and active, so it hears the
// exit; in the other three cases its object is inactive or gone, and the floor's log alone is
// checked.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, TouchingRemoval,
    ::testing::Values(
        RemovalCase{"ColliderDisabled", [](GameObject* b) { b->GetComponent<Collider2D>()->SetEnabled(false); }, true},
        RemovalCase{"ColliderDestroyed", [](GameObject* b) { Destroy(b->GetComponent<Collider2D>()); }, true},
        RemovalCase{"ObjectDeactivated", [](GameObject* b) { b->SetActive(false); }, false},
        RemovalCase{"ObjectDestroyed", [](GameObject* b) { Destroy(b); }, false},
        RemovalCase{"ObjectDestroyedAtOnce", [](GameObject* b) { DestroyImmediate(b); }, false}),
    [](const ::testing::TestParamInfo<RemovalCase>& i) { return std::string(i.param.name); });

TEST(Physics2DContacts, ResizedColliderKeepsItsContact) {
  Engine engine;
  GameObject* floor = Box("Floor", {0, -0.5f}, {20, 1});
  auto& log = floor->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", {0, 0.6f});
  engine.RunFor(0.5, testing2d::kStep);
  // A new radius alters the shape under a standing contact. The ball must be lifted to its new
  // rest height of 1 without an exit and a second enter.
  ball->GetComponent<CircleCollider2D>()->radius = 1.0f;
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
  EXPECT_EQ(log.Changes(), (Lines{"CollisionEnter Ball"}));

  ball->transform().SetLocalScale(Vector3(2, 2, 1));  // the world scale applies to the shape
  engine.RunFor(1.0, testing2d::kStep);
  EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.02f);
  EXPECT_EQ(log.Changes(), (Lines{"CollisionEnter Ball"}));
}

// ---- changes made inside a contact call -------------------------------------------------------

struct Counts {
  // Kept by the test and not in the component, as they are read after the action may have
  // destroyed it.
  int enter = 0, stay = 0, exit = 0;
};

// Counts its calls, then runs its action once, on the first enter.
class OnHit : public Component {
 public:
  Counts* counts = nullptr;
  void (*action)(Component& self) = nullptr;
  void OnCollisionEnter2D(Collision2D&) override {
    ++counts->enter;
    auto act = action;
    // Cleared before the call, because the component may be gone afterwards and a later enter must
    // not run it again.
    action = nullptr;
    if (act) act(*this);  // may free this component: nothing may follow
  }
  void OnCollisionStay2D(Collision2D&) override { ++counts->stay; }
  void OnCollisionExit2D(Collision2D&) override { ++counts->exit; }
};

struct CallbackCase {
  const char* name;
  void (*action)(Component& self);
  void (*check)(GameObject* ball, const Ref<GameObject>& ref, const Counts& counts, const ContactLog& floorLog);
};

class ChangeInCallback : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(ChangeInCallback, IsAppliedSafely) {
  Engine engine;
  GameObject* floor = Box("Floor", {0, -0.5f}, {20, 1});
  auto& floorLog = floor->AddComponent<ContactLog>();
  GameObject* ball = Ball("Ball", {0, 1.5f});
  Counts counts;
  auto& hit = ball->AddComponent<OnHit>();
  hit.counts = &counts;
  hit.action = GetParam().action;
  Ref<GameObject> ref(ball);
  engine.RunFor(1.5, testing2d::kStep);
  // The hit comes about 0.45 s in, after a fall of 1; the remaining second must bring no second
  // enter in any case.
  ASSERT_EQ(counts.enter, 1);
  GetParam().check(ref.get(), ref, counts, floorLog);
}

INSTANTIATE_TEST_SUITE_P(
    Physics2D, ChangeInCallback,
    ::testing::Values(
        CallbackCase{"DestroyOwnObject", [](Component& c) { Destroy(&c.gameObject()); },
                     [](GameObject*, const Ref<GameObject>& ref, const Counts& n, const ContactLog& floor) {
                       EXPECT_FALSE(ref);
                       // The object is destroyed from its own enter, so it hears nothing more, but
                       // the floor must still get its exit.
                       EXPECT_EQ(n.stay + n.exit, 0);
                       EXPECT_EQ(floor.Changes(), (Lines{"CollisionEnter Ball", "CollisionExit Ball"}));
                     }},
        CallbackCase{"DestroyOwnObjectAtOnce", [](Component& c) { DestroyImmediate(&c.gameObject()); },
                     [](GameObject*, const Ref<GameObject>& ref, const Counts&, const ContactLog& floor) {
                       EXPECT_FALSE(ref);
                       EXPECT_EQ(floor.Changes(), (Lines{"CollisionEnter Ball", "CollisionExit Ball"}));
                     }},
        CallbackCase{"SwitchToKinematicAndLaunch",
                     [](Component& c) {
                       auto* rb = c.GetComponent<Rigidbody2D>();
                       rb->bodyType = RigidbodyType2D::Kinematic;
                       rb->SetVelocity({0, 3});
                     },
                     [](GameObject* b, const Ref<GameObject>&, const Counts& n, const ContactLog& floor) {
                       // At 3 per second from about y 0.5, a second or so of flight ends near 3.6,
                       // as gravity does not slow a kinematic body.
                       EXPECT_GT(b->transform().position().y, 2.0f);
                       EXPECT_EQ(n.exit, 1);
                       EXPECT_EQ(floor.Changes(), (Lines{"CollisionEnter Ball", "CollisionExit Ball"}));
                     }},
        CallbackCase{"DisableOwnCollider", [](Component& c) { c.GetComponent<Collider2D>()->SetEnabled(false); },
                     [](GameObject* b, const Ref<GameObject>&, const Counts& n, const ContactLog& floor) {
                       EXPECT_LT(b->transform().position().y, -1.0f);
                       EXPECT_EQ(n.exit, 1);
                       EXPECT_EQ(floor.Changes(), (Lines{"CollisionEnter Ball", "CollisionExit Ball"}));
                     }},
        CallbackCase{"MoveAway", [](Component& c) { c.transform().SetPosition(Vector3(10, 20, 0)); },
                     [](GameObject* b, const Ref<GameObject>&, const Counts& n, const ContactLog&) {
                       EXPECT_NEAR(b->transform().position().x, 10.0f, 1e-4f);
                       // Falling from 20 for about a second costs some 5 units, so the ball is
                       // still high: the step in progress must not write the contact position over
                       // the move.
                       EXPECT_GT(b->transform().position().y, 5.0f);
                       EXPECT_EQ(n.exit, 1);
                     }},
        CallbackCase{"AddImpulse",
                     [](Component& c) { c.GetComponent<Rigidbody2D>()->AddForce({0, 8}, ForceMode2D::Impulse); },
                     [](GameObject*, const Ref<GameObject>&, const Counts& n, const ContactLog&) {
                       // It bounced off and landed again.
                       EXPECT_GE(n.exit, 1);
                     }}),
    [](const ::testing::TestParamInfo<CallbackCase>& i) { return std::string(i.param.name); });

TEST(Physics2DContacts, ContactCallsReachTheBodyObjectOfAChildCollider) {
  Engine engine;
  Box("Floor", {0, -0.5f}, {20, 1});
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition(Vector3(0, 2, 0));
  car->AddComponent<Rigidbody2D>();
  auto& carLog = car->AddComponent<ContactLog>();
  GameObject* wheel = GameObject::Create("Wheel", &car->transform());
  wheel->transform().SetLocalPosition(Vector3(0, -0.5f, 0));
  // The wheel has no body of its own, so its circle belongs to the car's body, and both objects
  // must get the call.
  wheel->AddComponent<CircleCollider2D>().radius = 0.25f;
  auto& wheelLog = wheel->AddComponent<ContactLog>();
  engine.RunFor(2.0, testing2d::kStep);
  EXPECT_EQ(carLog.Changes(), (Lines{"CollisionEnter Floor"}));
  EXPECT_EQ(wheelLog.Changes(), (Lines{"CollisionEnter Floor"}));
  // The body rests on its child's circle.
  EXPECT_NEAR(car->transform().position().y, 0.75f, 0.02f);
  EXPECT_EQ(wheel->GetComponent<Collider2D>()->attachedRigidbody(), car->GetComponent<Rigidbody2D>());
}

// Every contact call runs with its receiver as the running owner, so that what it stores (a
// listener, a tween, a delayed call) is bound to the receiver and goes with it.
class OwnerProbe : public Component {
 public:
  std::vector<std::pair<std::string, ObjectId>> calls;
  Event<>* event = nullptr;
  int* heard = nullptr;
  void OnTriggerEnter2D(Collider2D&) override { Note("tenter"); }
  void OnTriggerStay2D(Collider2D&) override { Note("tstay"); }
  void OnTriggerExit2D(Collider2D&) override { Note("texit"); }
  void OnCollisionEnter2D(Collision2D&) override { Note("enter"); }
  void OnCollisionStay2D(Collision2D&) override { Note("stay"); }
  void OnCollisionExit2D(Collision2D&) override { Note("exit"); }

 private:
  void Note(const char* kind) {
    // Runs of the same kind are kept as one entry, so the number of stays does not affect the
    // expected list.
    if (calls.empty() || calls.back().first != kind) calls.emplace_back(kind, RunningOwner());
    // Captures the counter pointer and not the component, so nothing in the listener itself ends
    // with the receiver; only its binding to the running owner can remove it.
    if (std::string(kind) == "enter") event->AddListener([h = heard] { ++*h; });
  }
};

TEST(Physics2DContacts, EveryContactCallRunsWithItsReceiverAsTheRunningOwner) {
  Engine engine;
  Box("Floor", {0, -0.5f}, {20, 1});
  Box("Gate", {0, 3}, {2, 1}, true);
  GameObject* ball = Ball("Ball", {0, 5}, 0.4f);
  Event<> event;
  int heard = 0;
  auto& probe = ball->AddComponent<OwnerProbe>();
  probe.event = &event;
  probe.heard = &heard;
  engine.RunFor(2.0, testing2d::kStep);
  ball->GetComponent<Rigidbody2D>()->SetPosition({6, 5});  // off the floor: the contact ends
  // Three steps are enough to report the exit and too few to fall from y 5 back to the floor; x 6
  // is also clear of the gate.
  Steps(engine, 3);
  std::vector<std::string> kinds;
  for (const auto& [kind, owner] : probe.calls) {
    kinds.push_back(kind);
    EXPECT_EQ(owner, probe.id()) << kind;
  }
  EXPECT_EQ(kinds, (Lines{"tenter", "tstay", "texit", "enter", "stay", "exit"}));
  event.Invoke();
  EXPECT_EQ(heard, 1);
  // The event outlives the ball, so a listener left behind would raise heard to 2.
  DestroyImmediate(ball);
  event.Invoke();
  EXPECT_EQ(heard, 1) << "the listener added in the call went with its receiver";
}

}  // namespace
}  // namespace engine
