/*
 * Takes the Firebase wrapper from its first Initialize call to Ready or Failed and checks who is
 * answered and which log lines reach the crash service. The dependency statuses are set first,
 * then Initialize starts the check and Settled steps frames until the state machine has reached
 * one of the two end states. Lines logged after EarlyInitializeLog are held in a queue meanwhile:
 * Ready sends them on, Failed empties the queue and ends the holding. Crash records belong to a
 * shared service, so they are cleared before the tests look at them.
 */
#include <gtest/gtest.h>

#include "tests/shared/LoopbackServer.h"
#include "tests/shared/SharedTestUtil.h"
#include "engine/services/Analytics.h"
#include "shared/Models/FirebaseWrapper.h"
#include "shared/Trackings/SharedTracking.h"

using namespace Quorvane;
using Shared::Log;
using Shared::Models::FirebaseWrapper;
using Shared::Trackings::SharedTracking;

namespace {

class FirebaseWrapperTest : public SharedTest {
 protected:
  FirebaseWrapperTest() { engine::CrashReportService::Instance().ClearRecords(); }
  FirebaseWrapper& fw() { return FirebaseWrapper::instance(); }
  // Waits on wall time, up to 5 s, instead of the virtual clock, and accepts either end state, so
  // a test has to check for itself which one was reached.
  bool Settled() {
    return StepUntil(h, [&] { return fw().stateMachine.IsIn(FirebaseWrapper::State::Ready, FirebaseWrapper::State::Failed); });
  }
  // Picks the messages of one record type in the order they were recorded.
  std::vector<std::string> CrashLines(const char* type) {
    std::vector<std::string> out;
    for (const auto& r : engine::CrashReportService::Instance().records())
      if (r.value("type", "") == type) out.push_back(r.value("message", ""));
    return out;
  }
};

TEST_F(FirebaseWrapperTest, StartsOnceAndAnswersEveryCaller) {
  std::string state;
  int count = 0;
  SharedTracking::OnFirebaseInstallState.AddListener([&](const std::string& s, int c) {
    state = s;
    count = c;
  });
  SharedTracking::Initialize({});
  std::vector<bool> answers;
  fw().Initialize([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(prefs().GetInt("FirebaseWrapper.initializeCount"), 1) << "counted before the check runs";
  fw().Initialize([&](bool ok) { answers.push_back(ok); });
  // A missing callback is accepted; this caller simply gets no answer.
  fw().Initialize(nullptr);
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(fw().ready());
  // Three calls share a single check. The second and third arrive while it is pending and join it,
  // which leaves two answers for the two callbacks given.
  EXPECT_EQ(engine::AppServices::Instance().checkCount(), 1);
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  fw().Initialize([&](bool ok) { answers.push_back(ok); });
  // No frame is stepped between the call and this check, so the answer must come from inside
  // Initialize.
  EXPECT_EQ(answers.size(), 3u) << "answered at once once ready";
  h.Step(2);
  EXPECT_EQ(state, "OK");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(CountLogs("FirebaseWrapper ready: OK"), 1);
}

TEST_F(FirebaseWrapperTest, MissingDependenciesAreFixedOnce) {
  // The first status is the one the initial check finds, the second the one found after the fix.
  engine::AppServices::Instance().SetDependencies(engine::DependencyStatus::UnavailableMissing,
                                                  engine::DependencyStatus::Available);
  fw().Initialize(nullptr);
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(fw().ready());
  std::vector<std::string> lines;
  for (const auto& m : h.logs())
    if (m.message.rfind("FirebaseWrapper", 0) == 0) lines.push_back(m.message);
  // The complete sequence is compared, so a second fix or a third check would fail here. The texts
  // must match letter for letter, including their spacing.
  EXPECT_EQ(lines, (std::vector<std::string>{"FirebaseWrapper: CheckDependencies ", "FirebaseWrapper: FixDepenencies",
                                             "FirebaseWrapper: CheckDependencies  again", "FirebaseWrapper ready: Fixed"}));
}

TEST_F(FirebaseWrapperTest, HeldLinesAreSentOnceReadyWithTheirQueueingTime) {
  fw().EarlyInitializeLog();
  Log::Info("prima");
  Log::Debug("riga di debug");
  Log::Error("guasto");
  // Nothing may be sent before the wrapper is ready; until then the lines exist in its queue
  // alone.
  EXPECT_TRUE(engine::CrashReportService::Instance().records().empty());
  fw().Initialize(nullptr);
  ASSERT_TRUE(Settled());
  h.Step();
  const std::vector<std::string> logs = CrashLines("log");
  ASSERT_GE(logs.size(), 2u);
  // A held line gets the time at which it was queued, since the crash service receives it later
  // than it was logged.
  EXPECT_EQ(logs[0], "prima (queued at 00:00:00)");
  EXPECT_EQ(logs[1].rfind("guasto\n", 0), 0u) << "errors come back through the engine log with their stack";
  for (const auto& l : logs) EXPECT_EQ(l.find("riga di debug"), std::string::npos);
  const std::vector<std::string> nonFatal = CrashLines("non_fatal");
  // An error leaves two records, a log line and a non-fatal report, while the info line leaves
  // just the first.
  ASSERT_EQ(nonFatal.size(), 1u);
  EXPECT_EQ(nonFatal[0].rfind("guasto\n", 0), 0u);

  Log::Info("dopo");
  h.Step();
  EXPECT_EQ(CrashLines("log").back(), "dopo") << "sent at once when ready";
}

TEST_F(FirebaseWrapperTest, HeldLinesAreCappedAndDroppedWhenTheStartFails) {
  // The fix changes nothing here, so the second check finds the same status and the start ends in
  // Failed.
  engine::AppServices::Instance().SetDependencies(engine::DependencyStatus::UnavailableMissing,
                                                  engine::DependencyStatus::UnavailableMissing);
  fw().EarlyInitializeLog();
  for (size_t i = 0; i < FirebaseWrapper::MAX_QUEUED_ITEMS + 50; ++i) Log::Info("riga " + std::to_string(i));
  EXPECT_EQ(fw().messageQueue().size(), FirebaseWrapper::MAX_QUEUED_ITEMS);
  EXPECT_EQ(*fw().messageQueue().front().message, "riga 50") << "the oldest go first";
  std::vector<bool> answers;
  fw().Initialize([&](bool ok) { answers.push_back(ok); });
  ASSERT_TRUE(Settled());
  EXPECT_EQ(fw().stateMachine.state(), FirebaseWrapper::State::Failed);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(CountLogs(engine::LogType::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
  EXPECT_TRUE(fw().messageQueue().empty());
  Log::Info("ancora");
  Log::Error("ancora");
  // With no later start to send them, held lines would only take up memory.
  EXPECT_TRUE(fw().messageQueue().empty()) << "nothing is held once the start failed";
  fw().Initialize([&](bool ok) { answers.push_back(ok); });
  // A call after the failure is answered at once with false and does not try the start again.
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_TRUE(engine::CrashReportService::Instance().records().empty());
}

}  // namespace
