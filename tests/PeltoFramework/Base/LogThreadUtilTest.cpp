/*
 * Checks the log, the main-thread dispatcher and the delegate helper together, since log lines
 * travel through the dispatcher's queue. Before the pump has run, lines and actions wait in that
 * queue; each frame then takes at most fifteen of them, in order. After start-up, work asked for
 * on the main thread runs at once, while work from other threads still waits for a frame. Most
 * tests therefore call Avvia first, and those about early behaviour leave it out on purpose.
 * Failures inside actions, listeners and threads are expected as exception entries in the engine
 * log.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/CoroutineUtil.h"
#include "PeltoFramework/Base/DelegateUtil.h"
#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using Quorvane::Shared::DelegateUtil;
using Quorvane::Shared::Log;
using Quorvane::Shared::SharedEvent;
using Quorvane::Shared::Utils::ThreadUtil;
using engine::LogType;

namespace {

// Adds the start-up sequence to the shared fixture without running it, so each test decides
// whether a pump exists.
class LogTest : public PeltoBaseTest {
 protected:
  // Start-up as the loader does it: the log, then the pump, then its first frame.
  void Avvia() {
    Log::Initialize();
    ThreadUtil::Initialize();
    // Without this first frame the pump would exist but not yet have run, and lines logged on the
    // main thread would not be written at once.
    h.Step();
  }
};

TEST_F(LogTest, LinesBeforeThePumpAreQueuedAndWrittenInOrderFifteenAFrame) {
  // Twenty lines are more than one frame's share, so they split into 15 in the first frame and 5
  // in the second.
  for (int i = 0; i < 20; ++i) Log::Warning("riga " + std::to_string(i));
  EXPECT_EQ(CountLogs("riga"), 0) << "nothing is written before the pump runs";
  EXPECT_EQ(ThreadUtil::queuedActions(), 20u);
  ThreadUtil::Initialize();
  h.Step();
  EXPECT_EQ(CountLogs("riga"), 15);
  h.Step();
  ASSERT_EQ(CountLogs("riga"), 20);
  int next = 0;
  for (const auto& m : h.logs()) {
    // rfind with position 0 matches only at the start of the message, which picks out these lines
    // from anything else in the log. The counter then proves their order.
    if (m.message.rfind("riga ", 0) == 0) {
      EXPECT_EQ(m.message, "riga " + std::to_string(next++));
    }
  }
}

TEST_F(LogTest, LevelsMapToEngineKindsAndOnlyErrorsCarryAStack) {
  Avvia();
  std::vector<std::pair<Log::Type, std::string>> told;
  // The appender hears all four levels, including the debug line that the engine filter drops, so
  // filtering happens separately from the appenders.
  Log::MessageAppender.AddListener([&](Log::Type t, const std::string& m) { told.emplace_back(t, m); });

  Log::Debug("debug {0}");
  Log::Info("info {0}");
  Log::Warning("warning {0}");
  Log::Error("error {0}");

  EXPECT_EQ(CountLogs("debug"), 0) << "the filter set by Initialize drops plain lines";
  struct Case {
    const char* text;
    LogType kind;
    bool stack;
  };
  // The braces in the texts show that a message is not treated as a format string.
  for (const Case& c : {Case{"info {0}", LogType::Plain, false}, Case{"warning {0}", LogType::Warning, false},
                        Case{"error {0}", LogType::Error, true}}) {
    SCOPED_TRACE(c.text);
    const engine::LogMessage* found = nullptr;
    for (const auto& m : h.logs())
      if (m.message == c.text) found = &m;
    // ASSERT rather than EXPECT, because the pointer is used in the lines that follow.
    ASSERT_NE(found, nullptr) << "the line is the message itself, braces unchanged";
    EXPECT_EQ(found->type, c.kind);
    EXPECT_EQ(!found->stackTrace.empty(), c.stack);
  }
  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(told[0], std::make_pair(Log::Type::Debug, std::string("debug {0}")));
  EXPECT_EQ(told[1].first, Log::Type::Info);
  EXPECT_EQ(told[2].first, Log::Type::Warning);
  EXPECT_EQ(told[3], std::make_pair(Log::Type::Error, std::string("error {0}")));
  EXPECT_EQ(engine::Logger::Filter(), LogType::Warning) << "an information line leaves the filter at warnings";
}

TEST_F(LogTest, InfoLeavesTheFilterAtWarningsEvenWithoutInitialize) {
  ThreadUtil::Initialize();
  h.Step();
  // The fixture resets the filter to plain, so this line gets through. Info then raises the filter
  // to warnings, which stops the identical call after it.
  Log::Debug("prima");
  Log::Info("checkpoint");
  Log::Debug("dopo");
  EXPECT_TRUE(h.HasLog("prima"));
  EXPECT_TRUE(h.HasLog("checkpoint"));
  EXPECT_FALSE(h.HasLog("dopo"));
}

TEST_F(LogTest, NullMessageWritesNothingAndTellsNobody) {
  Avvia();
  int told = 0;
  Log::MessageAppender.AddListener([&](Log::Type, const std::string&) { ++told; });
  size_t before = h.logs().size();
  // The cast makes the null arrive as a C string. Such a call must end before both the engine log
  // and the appenders.
  Log::Error(static_cast<const char*>(nullptr));
  Log::Info(static_cast<const char*>(nullptr));
  h.Step();
  EXPECT_EQ(h.logs().size(), before);
  EXPECT_EQ(told, 0);
}

TEST_F(LogTest, ExceptionsReachTheEngineLogAndTheAppenderAndAFailingAppenderDoesNotLoop) {
  Avvia();
  std::vector<std::string> seen;
  Log::ExceptionAppender.AddListener([&](std::exception_ptr e) { seen.push_back(Log::Describe(e)); });
  // This listener and the next fail on purpose. Their exceptions must reach the engine log without
  // going back to the exception appender, or the first listener would record more than one entry
  // and the failures could feed themselves.
  Log::ExceptionAppender.AddListener([&](std::exception_ptr) { throw std::runtime_error("appender rotto"); });
  Log::MessageAppender.AddListener([&](Log::Type, const std::string&) { throw std::logic_error("anche questo"); });
  try {
    throw std::out_of_range("fuori");
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  Log::Warning("avviso");
  // Extra frames give any repeated report a chance to appear before the exact counts are taken.
  h.Step(2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "std::out_of_range: fuori");
  EXPECT_EQ(CountLogs(LogType::Exception, "std::out_of_range: fuori"), 1);
  EXPECT_EQ(CountLogs(LogType::Exception, "appender rotto"), 1);
  EXPECT_EQ(CountLogs(LogType::Exception, "anche questo"), 1);
  EXPECT_EQ(CountLogs(LogType::Warning, "avviso"), 1);
}

TEST_F(LogTest, ABurstFromAWorkerRunsFifteenAFrameInOrderAndTheThresholdErrorIsWrittenOnce) {
  Avvia();
  std::vector<int> ran;
  std::thread worker([&] {
    // The worker only queues; the vector is written by the actions when the main thread runs them,
    // so it needs no lock. The index is captured by value because the loop moves on before the
    // action runs.
    for (int i = 0; i < 200; ++i) ThreadUtil::RunOnMainThread([&ran, i] { ran.push_back(i); });
  });
  // Joining first puts all 200 actions in the queue before the frame, which is well over the
  // threshold of 128. At 15 a frame they need 14 frames: 13 * 15 = 195, then the last 5.
  worker.join();
  h.Step();
  EXPECT_EQ(ran.size(), 15u);
  EXPECT_EQ(CountLogs(LogType::Error, "ACTIONS_ERROR_THRESHOLD of 128 exceeded!"), 1);
  while (ThreadUtil::queuedActions() > 0) h.Step();
  ASSERT_EQ(ran.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);

  // A second burst of the same size passes the threshold again but must not add another error.
  std::thread again([&] {
    for (int i = 0; i < 200; ++i) ThreadUtil::RunOnMainThread([] {});
  });
  again.join();
  while (ThreadUtil::queuedActions() > 0) h.Step();
  EXPECT_EQ(CountLogs("ACTIONS_ERROR_THRESHOLD"), 1) << "once in the life of the pump";
}

TEST_F(LogTest, ASmallQueueRunsInOneFrameAndReportsNothing) {
  Avvia();
  int ran = 0;
  std::thread worker([&] {
    // Ten actions fit in one frame's share of fifteen and stay far below the error threshold.
    for (int i = 0; i < 10; ++i) ThreadUtil::RunOnMainThread([&ran] { ++ran; });
  });
  worker.join();
  h.Step();
  EXPECT_EQ(ran, 10);
  EXPECT_EQ(CountLogs(LogType::Error, "ACTIONS_ERROR_THRESHOLD"), 0);
}

TEST_F(LogTest, EightThreadsFeedTheDispatcherAndEveryActionRunsOnceOnTheMainThreadInOrder) {
  Avvia();
  constexpr int kThreads = 8, kPerThread = 120;
  // One list per producer, because order is promised only among actions from the same thread; how
  // the eight threads interleave is left open.
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<int> perFrame;
  int thisFrame = 0;
  std::atomic<int> offMain{0};
  const std::thread::id main = std::this_thread::get_id();
  // Holds the producers back until all of them exist, so that they really compete for the queue.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i)
        ThreadUtil::RunOnMainThread([&, t, i] {
          // Counted with an atomic because a wrong thread is the very case being looked for. The
          // lists and the frame counter are plain, since they rely on the actions running on the
          // main thread.
          if (std::this_thread::get_id() != main) ++offMain;
          seen[static_cast<size_t>(t)].push_back(i);
          ++thisFrame;
        });
    });
  }
  go = true;
  // Frames run while the producers are still appending.
  int frames = 0;
  auto frame = [&] {
    thisFrame = 0;
    h.Step();
    perFrame.push_back(thisFrame);
    ++frames;
  };
  // Five frames take at most 75 of the 960 actions, so plenty remains for the loop after the join.
  for (int i = 0; i < 5; ++i) frame();
  for (auto& t : threads) t.join();
  while (ThreadUtil::queuedActions() > 0 && frames < 1000) frame();
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    ASSERT_EQ(seen[static_cast<size_t>(t)].size(), static_cast<size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[static_cast<size_t>(t)][static_cast<size_t>(i)], i);
  }
  EXPECT_EQ(offMain, 0);
  for (int n : perFrame) EXPECT_LE(n, 15);
}

TEST_F(LogTest, OnTheMainThreadAfterStartUpActionsRunAtOnceAndTheirFailuresAreLogged) {
  Avvia();
  EXPECT_TRUE(ThreadUtil::runningOnMainThread());
  bool ran = false;
  ThreadUtil::RunOnMainThread([&] { ran = true; });
  EXPECT_TRUE(ran);
  // A failing action is logged and does not reach the caller. A null action is different: it is
  // refused with an exception, as checked next.
  EXPECT_NO_THROW(ThreadUtil::RunOnMainThread([] { throw std::runtime_error("azione rotta"); }));
  EXPECT_EQ(CountLogs(LogType::Exception, "azione rotta"), 1);
  EXPECT_THROW(
      {
        try {
          ThreadUtil::RunOnMainThread(nullptr);
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "cannot run null!");
          // Rethrown so that EXPECT_THROW still sees the exception after its text has been
          // compared.
          throw;
        }
      },
      std::exception);
  // Starts as true so that the false checked below must have been written by the thread.
  bool fromWorker = true;
  std::thread([&] { fromWorker = ThreadUtil::runningOnMainThread(); }).join();
  EXPECT_FALSE(fromWorker);
}

TEST_F(LogTest, CallLaterRunsOnGameTime) {
  Avvia();
  int zero = 0, two = 0;
  engine::RoutineHandle handle;
  ThreadUtil::CallLater(0, [&] { ++zero; });
  EXPECT_EQ(zero, 1) << "a delay of 0 runs inside the call";
  // The last argument receives the routine's handle during the call, so it can be checked straight
  // away.
  ThreadUtil::CallLater(2, [&] { ++two; }, [&](engine::RoutineHandle hd) { handle = hd; });
  EXPECT_TRUE(handle);
  // With game time stopped, 5 seconds of running bring the 2-second call no closer.
  engine::Time::SetTimeScale(0);
  h.RunFor(5);
  EXPECT_EQ(two, 0) << "a time scale of 0 holds it";
  engine::Time::SetTimeScale(1);
  // 1.9 seconds falls just short of the delay and the next 0.2 passes it, at 2.1. The 3 seconds
  // after that show it fires only once.
  h.RunFor(1.9);
  EXPECT_EQ(two, 0);
  h.RunFor(0.2);
  EXPECT_EQ(two, 1);
  h.RunFor(3);
  EXPECT_EQ(two, 1);

  // Unlike RunOnMainThread, CallLater reports a null action in the log and does not throw.
  ThreadUtil::CallLater(1, nullptr);
  EXPECT_EQ(CountLogs(LogType::Exception, "cannot run null!"), 1);
  ThreadUtil::CallLater(0, [] { throw std::runtime_error("chiamata rotta"); });
  EXPECT_EQ(CountLogs(LogType::Exception, "chiamata rotta"), 1);
}

TEST_F(LogTest, CallLaterFromAWorkerRunsOnTheMainThreadAndOwnerBoundCallsDieWithTheOwner) {
  Avvia();
  std::thread::id where;
  // The thread has ended before the delay runs out, so the id recorded later can only be that of
  // the thread running the frames.
  std::thread([&] { ThreadUtil::CallLater(0.5f, [&] { where = std::this_thread::get_id(); }); }).join();
  auto* owner = engine::GameObject::Create("owner");
  int ownerCalls = 0;
  ThreadUtil::CallLater(owner, 0.5f, [&] { ++ownerCalls; });
  // Asked from inside a component's code: bound to that component.
  auto* autore = engine::GameObject::Create("autore");
  engine::Component& componente = autore->AddComponent<Quorvane::Shared::Views::CoroutineQueueComponent>();
  {
    // Inside this scope the component counts as the running owner, so a CallLater without an
    // explicit owner is tied to it.
    engine::RunningOwnerScope scope(&componente);
    ThreadUtil::CallLater(0.5f, [&] { ++ownerCalls; });
  }
  // Both owners go before their 0.5 seconds are up. The run of 1 second then passes the moment at
  // which the calls would have fired.
  engine::Destroy(owner);
  engine::Destroy(autore);
  h.RunFor(1);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_EQ(ownerCalls, 0);
}

TEST_F(LogTest, WithoutAPumpRoutinesFailWithNotInitialized) {
  try {
    // Avvia is left out here: routines need the pump that Initialize creates.
    ThreadUtil::StartCoroutine(ThreadUtil::CallLaterCo(1, [] {}));
    FAIL() << "expected an exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Not initialized!");
  }
}

TEST_F(LogTest, ASecondInitializeFailsAndThePumpSurvivesScenesAndFollowsThePause) {
  ThreadUtil::Initialize();
  try {
    ThreadUtil::Initialize();
    FAIL() << "expected an exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Already initialized!");
  }
  auto* pump = engine::GameObject::Find("ThreadUtil");
  ASSERT_NE(pump, nullptr);
  // The pump lives in the scene that is kept across scene changes, so loading another scene does
  // not take the queue's runner away.
  EXPECT_EQ(pump->scene(), &h.engine().dontDestroyScene());
  h.Step();
  EXPECT_FALSE(ThreadUtil::isApplicationPaused());
  // The pause flag is read after a frame, both when pausing and when resuming.
  h.Pause();
  h.Step();
  EXPECT_TRUE(ThreadUtil::isApplicationPaused());
  h.Resume();
  h.Step();
  EXPECT_FALSE(ThreadUtil::isApplicationPaused());
}

TEST_F(LogTest, RunStartsANamedThreadAndLogsItsFailure) {
  Avvia();
  std::atomic<bool> done{false};
  std::thread::id worker;
  ThreadUtil::Run("lavoratore", [&] {
    worker = std::this_thread::get_id();
    // Set after the thread id is stored, so once the main thread sees the atomic as true it can
    // read the id without a race.
    done = true;
    throw std::runtime_error("thread rotto");
  });
  while (!done) std::this_thread::yield();
  // The exception is thrown after done is set, so its log entry may come later; frames run for up
  // to 2 seconds until it appears.
  EXPECT_TRUE(h.RunUntil([&] { return CountLogs(LogType::Exception, "thread rotto") == 1; }, 2));
  EXPECT_NE(worker, std::this_thread::get_id());
}

TEST_F(LogTest, DelegateUtilCallsEverySubscriberAndLogsEachFailure) {
  Avvia();
  SharedEvent<int> evento;
  std::vector<int> calls;
  evento.AddListener([&](int v) { calls.push_back(v * 1); });
  evento.AddListener([&](int) { throw std::runtime_error("secondo rotto"); });
  evento.AddListener([&](int v) { calls.push_back(v * 3); });
  // The second listener throws, yet the third still runs: 7 * 1 = 7 and 7 * 3 = 21.
  DelegateUtil::Invoke(evento, 7);
  EXPECT_EQ(calls, (std::vector<int>{7, 21}));
  EXPECT_EQ(CountLogs(LogType::Exception, "secondo rotto"), 1);

  auto* owner = engine::GameObject::Create("owner");
  // Bound to an owner that is destroyed before the next Invoke, so only the two unbound listeners
  // answer, with 1 and 3.
  evento.AddListener(owner, [&](int v) { calls.push_back(v); });
  engine::Destroy(owner);
  h.Step();
  calls.clear();
  DelegateUtil::Invoke(evento, 1);
  EXPECT_EQ(calls, (std::vector<int>{1, 3})) << "a listener whose owner is gone is skipped";
}

}  // namespace

namespace {

TEST_F(LogTest, ANewEngineContextStartsWithAnEmptyQueueAndNoAppenders) {
  Log::MessageAppender.AddListener([](Log::Type, const std::string&) {});
  // No pump has been started, so this line stays in the queue of the fixture's engine.
  Log::Warning("resta in coda");
  EXPECT_EQ(ThreadUtil::queuedActions(), 1u);
  {
    // Queue and appenders belong to the engine context, so a new engine sees neither the waiting
    // line nor the listener. It also reports no main thread, although the calling thread is the
    // same, because no pump has run in it.
    engine::Engine other;
    EXPECT_EQ(ThreadUtil::queuedActions(), 0u);
    EXPECT_EQ(Log::MessageAppender.listenerCount(), 0);
    EXPECT_FALSE(ThreadUtil::runningOnMainThread());
  }
}

}  // namespace
