/*
 * Checks two parts of the engine core: coroutines that a component starts and the frame loop
 * resumes, and events that call a list of listeners. The coroutine tests start one of the probe
 * component's routines, move time on by stepping the engine, and compare the strings the routine
 * left in a shared trace. The order of that trace shows when a routine was resumed, stopped or
 * ended by an exception. The event tests need no frames: they raise an event directly and count
 * what the listeners did, including listeners that destroy objects or throw while the event is
 * being raised.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
struct Runner : Component {
  std::vector<std::string> trace;
  Routine Waits() {
    trace.push_back("start");
    co_await NextFrame{};
    trace.push_back("frame");
    co_await WaitForSeconds{0.3f};
    trace.push_back("game");
    co_await WaitForSecondsRealtime{0.2f};
    trace.push_back("real");
  }
  Routine Child(int n) {
    for (int i = 0; i < n; ++i) {
      trace.push_back("child" + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Routine Parent() {
    trace.push_back("parent");
    co_await Child(2);
    trace.push_back("parent-end");
  }
  Routine Forever() {
    for (;;) {
      trace.push_back("tick");
      co_await NextFrame{};
    }
  }
  // The second push must not be reached: deactivation lets the current stretch run on to its next
  // co_await, and the routine is not resumed after that.
  Routine DeactivatesSelf() {
    co_await NextFrame{};
    gameObject().SetActive(false);
    trace.push_back("after-deactivate");
    co_await NextFrame{};
    trace.push_back("never");
  }
  Routine DestroysSelf() {
    co_await NextFrame{};
    // The component that owns this running routine dies here, so nothing after this line may touch
    // a member. That is why it leaves no trace entry.
    DestroyImmediate(&gameObject());
    co_await NextFrame{};
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  // An exception from an awaited routine comes out of the co_await expression, so an ordinary try
  // block around it works.
  Routine CatchesChild() {
    try {
      co_await Throws();
    } catch (const std::exception& e) {
      trace.push_back(std::string("caught ") + e.what());
    }
  }
};

struct RoutineTest : ::testing::Test {
  Engine engine;
  Runner* r = nullptr;
  void SetUp() override { r = &GameObject::Create("r")->AddComponent<Runner>(); }
};
}  // namespace

TEST_F(RoutineTest, RunsAtOnceThenFromTheFrameLoop) {
  r->StartCoroutine(r->Waits());
  EXPECT_EQ(r->trace, (std::vector<std::string>{"start"}));
  // This frame resumes the routine after NextFrame, and the 0.3 s wait begins here. The next two
  // steps bring it to 0.2 s and the third to 0.3 s.
  engine.Step(0.1);
  EXPECT_EQ(r->trace.back(), "frame");
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(r->trace.back(), "frame") << "0.2 s of 0.3";
  engine.Step(0.1);
  EXPECT_EQ(r->trace.back(), "game") << "0.3 s reached despite float drift";
  // The real-time wait began in the frame that pushed "game", so this step makes 0.1 s of 0.2 and
  // the next one completes it.
  engine.Step(0.1);
  EXPECT_EQ(r->trace.back(), "game");
  engine.Step(0.1);
  EXPECT_EQ(r->trace.back(), "real");
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsButNotRealTimeWaits) {
  r->StartCoroutine(r->Waits());
  engine.Step(0.1);
  Time::SetTimeScale(0);
  // Two seconds pass here with scaled time standing still, far longer than the 0.3 s wait, so a
  // wait counted in real time would show up.
  engine.RunFor(2.0, 0.1);
  EXPECT_EQ(r->trace.back(), "frame");
  Time::SetTimeScale(1);
  engine.RunFor(0.31, 0.1);
  EXPECT_EQ(r->trace.back(), "game");
  Time::SetTimeScale(0);
  engine.RunFor(0.3, 0.1);
  EXPECT_EQ(r->trace.back(), "real");
}

TEST_F(RoutineTest, NestedRoutineRunsInPlace) {
  r->StartCoroutine(r->Parent());
  EXPECT_EQ(r->trace, (std::vector<std::string>{"parent", "child0"}));
  // Child(2) pushes child1 in this frame. In the next its loop ends and the parent goes on within
  // the same frame, with no extra frame lost on the return.
  engine.Step(0.02);
  engine.Step(0.02);
  EXPECT_EQ(r->trace, (std::vector<std::string>{"parent", "child0", "child1", "parent-end"}));
}

TEST_F(RoutineTest, OwnerDeactivationStopsAndDisablingDoesNot) {
  // The routine ticks once at the start and once in the first step, which gives the 2 that must
  // hold to the end.
  r->StartCoroutine(r->Forever());
  r->SetEnabled(false);
  engine.Step(0.02);
  EXPECT_EQ(r->trace.size(), 2u) << "a disabled component's routines go on";
  r->gameObject().SetActive(false);
  engine.Step(0.02);
  r->gameObject().SetActive(true);
  engine.Step(0.02);
  EXPECT_EQ(r->trace.size(), 2u) << "deactivation stopped it for good";
}

TEST_F(RoutineTest, RoutineMayDeactivateOrDestroyItsOwnObject) {
  r->StartCoroutine(r->DeactivatesSelf());
  engine.Step(0.02);
  engine.Step(0.02);
  EXPECT_EQ(r->trace, (std::vector<std::string>{"after-deactivate"}));
  // A second object is needed because the first one is inactive by now.
  auto& d = GameObject::Create("d")->AddComponent<Runner>();
  Ref<GameObject> ref(&d.gameObject());
  d.StartCoroutine(d.DestroysSelf());
  engine.Step(0.02);
  engine.Step(0.02);
  EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndReachesTheAwaitingRoutine) {
  std::vector<std::string> errors;
  Logger::AddListener([&](const LogMessage& m) {
    if (m.type == LogType::Exception) errors.push_back(m.message);
  });
  // Two separate runs of Throws: this one has no awaiting routine, so its exception goes to the
  // log, while the other is caught by CatchesChild. Hence exactly one logged error.
  r->StartCoroutine(r->Throws());
  r->StartCoroutine(r->CatchesChild());
  engine.Step(0.02);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_EQ(r->trace, (std::vector<std::string>{"caught boom"}));
  // The listener holds a reference to the local vector, so it must not be called once this test
  // has returned.
  Logger::Reset();
}

TEST_F(RoutineTest, StopCoroutineByHandle) {
  auto h = r->StartCoroutine(r->Forever());
  engine.Step(0.02);
  r->StopCoroutine(h);
  engine.Step(0.02);
  engine.Step(0.02);
  EXPECT_EQ(r->trace.size(), 2u);
}

TEST(EventTest, OwnerBoundListenerIsDroppedOnceTheOwnerIsGone) {
  Engine engine;
  Event<int> ev;
  int sum = 0;
  GameObject* owner = GameObject::Create("owner");
  ev.AddListener(owner, [&](int v) { sum += v; });
  auto id = ev.AddListener([&](int v) { sum += 10 * v; });
  ev.Invoke(1);
  // 1 from the owned listener plus 10 from the free one. After the owner is destroyed a second
  // raise adds 10 alone, giving 21.
  EXPECT_EQ(sum, 11);
  DestroyImmediate(owner);
  ev.Invoke(1);
  EXPECT_EQ(sum, 21);
  ev.RemoveListener(id);
  // Removing an id that was never handed out must do no harm.
  ev.RemoveListener(9999);
  ev.Invoke(1);
  EXPECT_EQ(sum, 21);
  EXPECT_EQ(ev.listenerCount(), 0);
}

TEST(EventTest, ListenerMayDestroyTheObjectOwningTheEvent) {
  struct Owner : Component {
    Event<> ev;
  };
  Engine engine;
  auto& o = GameObject::Create("o")->AddComponent<Owner>();
  int later = 0;
  // This destroys the component and the event inside it while Invoke is still running, so Invoke
  // may not touch the event afterwards. The test does not use o again either.
  o.ev.AddListener([&] { DestroyImmediate(&o.gameObject()); });
  o.ev.AddListener([&] { ++later; });
  o.ev.Invoke();
  EXPECT_EQ(later, 0) << "raising stops once the event is gone";
}

TEST(EventTest, InvokeEachCallsEveryListenerOnItsOwn) {
  Engine engine;
  Event<int> ev;
  int calls = 0, errors = 0;
  ev.AddListener([&](int) { ++calls; throw std::runtime_error("one"); });
  ev.AddListener([&](int) { ++calls; });
  // The first listener's exception goes to the handler and the second listener still runs: 2
  // calls, 1 error. Plain Invoke lets the exception out to its caller instead.
  ev.InvokeEach([&](std::exception_ptr) { ++errors; }, 1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(errors, 1);
  EXPECT_THROW(ev.Invoke(1), std::runtime_error);
}
