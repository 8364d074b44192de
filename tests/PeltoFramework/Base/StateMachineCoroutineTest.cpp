/*
 * Drives the state machine and the coroutine helpers frame by frame. Test routines push marks into
 * a log vector, h.Step(n) moves time on, and the order of the marks shows who ran, waited, failed
 * or was stopped. A routine runs up to its first wait as soon as it is started, so some marks
 * appear before any step. CoroutineQueueComponent serves both as the queue under test and as a
 * plain owner for routines. The vectors and flags are locals reached by pointer or reference, so
 * they must outlive the routines that write to them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/CoroutineUtil.h"
#include "PeltoFramework/Base/StateMachine.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/core/GameObject.h"

using Quorvane::Shared::StateMachine;
using Quorvane::Shared::Utils::CoroutineUtil;
using Quorvane::Shared::Utils::ThreadUtil;
using Quorvane::Shared::Views::CoroutineQueueComponent;
using Quorvane::Shared::Views::ParallelCoroutine;

namespace {

// Unlike StatoRegistrato below, this enum is not registered with the engine, yet the refusal
// warning must still name its values.
enum class Stato { A, B, C };
enum class StatoRegistrato { Fermo = 0, Avviato = 1 };
ENGINE_REGISTER_ENUM(StatoRegistrato, {{"Fermo", 0}, {"Avviato", 1}})

class RoutineTest : public PeltoBaseTest {
 protected:
  // The base part of the fixture is built first, so h exists when ThreadUtil is initialised, and
  // one frame passes before the test body begins.
  RoutineTest() {
    ThreadUtil::Initialize();
    h.Step();
  }
};

TEST_F(RoutineTest, TransitionMovesOnlyFromTheExpectedStateAndNamesTheStatesWhenRefused) {
  StateMachine<Stato> m(Stato::A);
  EXPECT_TRUE(m.Transition(Stato::A, Stato::B));
  EXPECT_EQ(m.state(), Stato::B);
  // The machine is already in B, so a move that expects A is refused and the state stays. The
  // warning lists target, actual and expected state in that order: going to B, B instead of A.
  EXPECT_FALSE(m.Transition(Stato::A, Stato::B));
  EXPECT_EQ(m.state(), Stato::B);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "Wrong state when going to B: B instead of A"), 1);
  // A total of one also shows that the successful transition above logged nothing.
  EXPECT_EQ(CountLogs("Wrong state"), 1);

  StateMachine<StatoRegistrato> r(StatoRegistrato::Fermo);
  EXPECT_FALSE(r.Transition(StatoRegistrato::Avviato, StatoRegistrato::Fermo));
  EXPECT_TRUE(h.HasLog("Wrong state when going to Fermo: Fermo instead of Avviato"));
}

TEST_F(RoutineTest, IsInTestsAnyOfTheGivenStates) {
  StateMachine<Stato> m(Stato::C);
  // With no states given there is nothing to match, so the answer is false and not true.
  EXPECT_FALSE(m.IsIn());
  EXPECT_TRUE(m.IsIn(Stato::B, Stato::C));
  EXPECT_FALSE(m.IsIn(Stato::A, Stato::B));
}

TEST_F(RoutineTest, TwoThreadsRacingFromTheSameStateOneWins) {
  for (int round = 0; round < 200; ++round) {
    StateMachine<Stato> m(Stato::A);
    // Both threads spin on this gate, so that their Transition calls start as close together as
    // possible. Without it the first thread could finish before the second one exists.
    std::atomic<bool> go{false};
    // Plain bools are enough here: each is written by one thread and read after both joins.
    bool toB = false, toC = false;
    std::thread t1([&] {
      while (!go) std::this_thread::yield();
      toB = m.Transition(Stato::A, Stato::B);
    });
    std::thread t2([&] {
      while (!go) std::this_thread::yield();
      toC = m.Transition(Stato::A, Stato::C);
    });
    go = true;
    t1.join();
    t2.join();
    // Two bools that differ mean exactly one winner. Two successes would show that check and
    // change are not one step; two failures would show a lost transition.
    ASSERT_NE(toB, toC) << "round " << round;
    EXPECT_EQ(m.state(), toB ? Stato::B : Stato::C);
  }
  // Each of the 200 rounds has one loser, hence 200 warnings. They are raised on worker threads
  // and are counted after these extra frames.
  h.Step(20);
  EXPECT_EQ(CountLogs("Wrong state"), 200) << "every loser warns once";
}

// A routine that records when it starts and ends, taking `frames` frames.
engine::Routine Passi(std::vector<std::string>* log, std::string name, int frames) {
  log->push_back(name + "+");
  // With frames at 0 the routine never suspends, so both marks are written within the starting
  // call.
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  log->push_back(name + "-");
}

TEST_F(RoutineTest, QueuedRoutinesRunOneAfterAnother) {
  auto& q = engine::GameObject::Create("queue")->AddComponent<CoroutineQueueComponent>();
  std::vector<std::string> log;
  EXPECT_TRUE(q.IsCoroutineQueueEmpty());
  q.QueueCoroutine(Passi(&log, "a", 2));
  q.QueueCoroutine(Passi(&log, "b", 2));
  q.QueueCoroutine(Passi(&log, "c", 2));
  EXPECT_FALSE(q.IsCoroutineQueueEmpty()) << "the second and third wait";
  // Three routines of two frames each need six frames of waiting; ten leave room for the handovers
  // between them.
  h.Step(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b-", "c+", "c-"}));
  EXPECT_TRUE(q.IsCoroutineQueueEmpty());
  // The queue has run dry by now, so this checks that it starts again without a Reset.
  q.QueueCoroutine(Passi(&log, "d", 1));
  h.Step(3);
  EXPECT_EQ(log.back(), "d-") << "an idle queue picks up a new routine";
}

TEST_F(RoutineTest, ResetStopsTheRunningRoutineAndDropsTheRest) {
  auto& q = engine::GameObject::Create("queue")->AddComponent<CoroutineQueueComponent>();
  std::vector<std::string> log;
  q.QueueCoroutine(Passi(&log, "a", 1));
  q.QueueCoroutine(Passi(&log, "b", 5));
  q.QueueCoroutine(Passi(&log, "c", 1));
  // After three frames a (one frame) is over and b (five frames) is under way, while c still
  // waits. The assertion below stops the test if that is not so, since the Reset checks depend on
  // it.
  h.Step(3);
  ASSERT_EQ(log.back(), "b+");
  q.Reset();
  EXPECT_TRUE(q.IsCoroutineQueueEmpty());
  // Ten frames would be enough for b to finish and c to run, so their missing marks show that both
  // are really gone.
  h.Step(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+"}));
  q.QueueCoroutine(Passi(&log, "d", 1));
  h.Step(3);
  EXPECT_EQ(log.back(), "d-");
}

TEST_F(RoutineTest, ADeactivatedQueueLosesItsRoutineAndGoesOnWhenActiveAgain) {
  auto* g = engine::GameObject::Create("queue");
  auto& q = g->AddComponent<CoroutineQueueComponent>();
  std::vector<std::string> log;
  q.QueueCoroutine(Passi(&log, "a", 5));
  q.QueueCoroutine(Passi(&log, "b", 1));
  h.Step(2);
  // Deactivation ends a in the middle of its wait, which is why a- never appears. The waiting b is
  // kept and runs once the object is active again.
  g->SetActive(false);
  h.Step(2);
  g->SetActive(true);
  h.Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "b+", "b-"}));
}

// It throws on its third run, after two frames, so the failure comes out of a resumed routine and
// not out of the call that started it.
engine::Routine Fallisce(std::vector<std::string>* log) {
  log->push_back("1");
  co_await engine::NextFrame{};
  log->push_back("2");
  co_await engine::NextFrame{};
  throw std::runtime_error("terzo passo");
}

// The mark after the await is reached only if Try keeps the exception from passing on to this
// routine.
engine::Routine Chiamante(std::vector<std::string>* log) {
  co_await CoroutineUtil::Try(Fallisce(log));
  log->push_back("chiamante continua");
}

TEST_F(RoutineTest, TryLogsTheFailureAndTheCallerGoesOn) {
  auto* g = engine::GameObject::Create("owner");
  std::vector<std::string> log;
  g->AddComponent<CoroutineQueueComponent>().StartCoroutine(Chiamante(&log));
  h.Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "chiamante continua"}));
  EXPECT_EQ(CountLogs(engine::LogType::Exception, "terzo passo"), 1);
}

TEST_F(RoutineTest, ThrowingCoroutinesReportTheirEndOnce) {
  auto& c = engine::GameObject::Create("owner")->AddComponent<CoroutineQueueComponent>();
  std::vector<std::string> log;
  int calls = 0;
  // Starts as a non-null exception so that the null found later proves the callback was given null
  // for a normal end, not that it left the variable alone.
  std::exception_ptr got = std::make_exception_ptr(1);
  CoroutineUtil::StartThrowingCoroutine(c, Passi(&log, "ok", 1), [&](std::exception_ptr e) {
    ++calls;
    got = e;
  });
  h.Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);

  calls = 0;
  CoroutineUtil::StartThrowingCoroutine(c, Fallisce(&log), [&](std::exception_ptr e) {
    ++calls;
    got = e;
  });
  h.Step(4);
  EXPECT_EQ(calls, 1);
  ASSERT_NE(got, nullptr);
  // Describe puts the type name before the message, so the original exception type has survived
  // the trip to the callback.
  EXPECT_EQ(Quorvane::Shared::Log::Describe(got), "std::runtime_error: terzo passo");
  // The failure is logged as well as handed to the callback, but just once.
  EXPECT_EQ(CountLogs(engine::LogType::Exception, "terzo passo"), 1);
}

// Three levels: the wrapped routine awaits a middle one, which awaits the one that fails.
engine::Routine Profondo(std::vector<std::string>* log) {
  log->push_back("profondo");
  // Waiting a frame first means that all the outer routines are suspended on this one when it
  // throws.
  co_await engine::NextFrame{};
  throw std::runtime_error("due livelli sotto");
}
// Its closing mark tells whether a failure below reached it: present when the failure was held at
// its own level, absent when it passed through.
engine::Routine Mezzo(std::vector<std::string>* log) {
  log->push_back("mezzo+");
  co_await Profondo(log);
  log->push_back("mezzo-");
}
engine::Routine Avvolto(std::vector<std::string>* log) {
  log->push_back("avvolto+");
  co_await Mezzo(log);
  log->push_back("avvolto-");
}
// Only the outermost call is wrapped in Try, so the test shows that the guard also covers the
// awaits nested inside it.
engine::Routine ChiamanteProfondo(std::vector<std::string>* log) {
  co_await CoroutineUtil::Try(Avvolto(log));
  log->push_back("chiamante continua");
}

TEST_F(RoutineTest, AFailureTwoLevelsDownEndsOnlyTheRoutineThatFailedAndEveryAwaitingOneGoesOn) {
  auto* g = engine::GameObject::Create("owner");
  std::vector<std::string> log;
  std::vector<std::string> riportate;
  // Collects each exception as it is reported, which shows whether the levels in between report
  // the same failure again.
  Quorvane::Shared::Log::ExceptionAppender.AddListener(
      [&](std::exception_ptr e) { riportate.push_back(Quorvane::Shared::Log::Describe(e)); });
  g->AddComponent<CoroutineQueueComponent>().StartCoroutine(ChiamanteProfondo(&log));
  h.Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"avvolto+", "mezzo+", "profondo", "mezzo-", "avvolto-", "chiamante continua"}));
  EXPECT_EQ(riportate, (std::vector<std::string>{"std::runtime_error: due livelli sotto"}));
  EXPECT_EQ(CountLogs(engine::LogType::Exception, "due livelli sotto"), 1);
}

// A nested failure is logged, ends its routine only, and the throwing wrapper reports a normal
// end; a wrapper inside a guarded routine still reports its own routine's failure, once.
engine::Routine Interno(std::vector<std::string>* log, std::function<void(std::exception_ptr)> done) {
  // The failure of Fallisce goes to done and the wrapper then ends normally, so the line after the
  // await still runs.
  co_await CoroutineUtil::RunThrowingIterator(Fallisce(log), std::move(done));
  log->push_back("interno continua");
}

TEST_F(RoutineTest, ThrowingWrappersReportOnlyTheirOwnRoutinesFailure) {
  auto& c = engine::GameObject::Create("owner")->AddComponent<CoroutineQueueComponent>();
  std::vector<std::string> log;
  std::vector<std::exception_ptr> fini;
  auto done = [&](std::exception_ptr e) { fini.push_back(e); };
  CoroutineUtil::StartThrowingCoroutine(c, Avvolto(&log), done);
  h.Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"avvolto+", "mezzo+", "profondo", "mezzo-", "avvolto-"}));
  ASSERT_EQ(fini.size(), 1u);
  EXPECT_EQ(fini[0], nullptr) << "the wrapped routine itself finished";

  // Only the local vectors are emptied. The engine log keeps the entry from the first half, which
  // is why the last check still finds one for it.
  log.clear();
  fini.clear();
  c.StartCoroutine(CoroutineUtil::Try(Interno(&log, done)));
  h.Step(5);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "interno continua"}));
  ASSERT_EQ(fini.size(), 1u);
  ASSERT_NE(fini[0], nullptr);
  EXPECT_EQ(Quorvane::Shared::Log::Describe(fini[0]), "std::runtime_error: terzo passo");
  EXPECT_EQ(CountLogs(engine::LogType::Exception, "terzo passo"), 1);
  EXPECT_EQ(CountLogs(engine::LogType::Exception, "due livelli sotto"), 1);
}

// Without a guard a nested failure still reaches the awaiting routine and ends it there.
TEST_F(RoutineTest, WithoutTryANestedFailureEndsTheAwaitingRoutines) {
  auto* g = engine::GameObject::Create("owner");
  std::vector<std::string> log;
  g->AddComponent<CoroutineQueueComponent>().StartCoroutine(Avvolto(&log));
  h.Step(4);
  // Neither mezzo- nor avvolto- appears: the exception went up through both awaiting routines.
  EXPECT_EQ(log, (std::vector<std::string>{"avvolto+", "mezzo+", "profondo"}));
}

engine::Routine AttendiGruppo(ParallelCoroutine* p, bool* fine) {
  co_await p->WaitForAll();
  *fine = true;
}

TEST_F(RoutineTest, ParallelRoutinesAreAllWaitedFor) {
  auto& c = engine::GameObject::Create("owner")->AddComponent<CoroutineQueueComponent>();
  std::vector<std::string> log;
  ParallelCoroutine p;
  p.Add(c, Passi(&log, "lungo", 6));
  p.Add(c, Passi(&log, "corto", 1));
  bool fine = false;
  c.StartCoroutine(AttendiGruppo(&p, &fine));
  // After three frames corto (one frame) is over and lungo (six) is not, so one finished member
  // must not end the wait.
  h.Step(3);
  EXPECT_FALSE(fine);
  // Started at frame 3 with eight frames to go, it outlasts lungo. At frame 8 lungo is over and
  // this one is not, and by frame 13 both are.
  p.Add(c, Passi(&log, "aggiunto", 8));
  h.Step(5);
  EXPECT_FALSE(fine) << "a routine added while waiting is waited for too";
  h.Step(5);
  EXPECT_TRUE(fine);
  EXPECT_EQ(log.back(), "aggiunto-");
}

TEST_F(RoutineTest, ParallelTakesRoutinesAlreadyRunning) {
  auto& c = engine::GameObject::Create("owner")->AddComponent<CoroutineQueueComponent>();
  std::vector<std::string> log;
  ParallelCoroutine p;
  p.Add(c.StartCoroutine(Passi(&log, "lungo", 6)));
  p.Add(c.StartCoroutine(Passi(&log, "corto", 1)));
  p.Add(c.StartCoroutine(Passi(&log, "subito", 0)));  // already over when added
  // An empty handle stands for no routine and has to count as ended; otherwise WaitForAll would
  // never finish.
  p.Add(engine::RoutineHandle{});
  bool fine = false;
  c.StartCoroutine(AttendiGruppo(&p, &fine));
  h.Step(4);
  EXPECT_FALSE(fine);
  h.Step(4);
  EXPECT_TRUE(fine);
  // Both marks of subito come before corto-: with zero frames it had run to its end before any
  // step was made.
  EXPECT_EQ(log, (std::vector<std::string>{"lungo+", "corto+", "subito+", "subito-", "corto-", "lungo-"}));

  // A running routine stopped by its owner counts as ended.
  ParallelCoroutine q;
  engine::RoutineHandle fermato = c.StartCoroutine(Passi(&log, "fermato", 100));
  q.Add(fermato);
  bool fineQ = false;
  c.StartCoroutine(AttendiGruppo(&q, &fineQ));
  h.Step(2);
  EXPECT_FALSE(fineQ);
  // The routine still had most of its 100 frames to wait, so only the stop can explain that the
  // group finishes two frames later.
  c.StopCoroutine(fermato);
  h.Step(2);
  EXPECT_TRUE(fineQ);
}

}  // namespace
