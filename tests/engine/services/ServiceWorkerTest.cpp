// The background side shared by the service stand-ins.
#include "engine/services/ServiceWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ServiceTestUtil.h"

using namespace engine;
using servicetest::PumpUntil;

namespace {

TEST(ServiceWorkerTest, WorkRunsOffTheMainThreadAndReportsOnItInOrder) {
  TestHarness h;
  ServiceWorker w("test");
  const std::thread::id main = std::this_thread::get_id();
  // Written by the worker and read by the test, hence atomic. The report variables below are plain
  // because reports are expected on the main thread alone.
  std::atomic<bool> offMain{true};
  std::vector<int> reports;
  bool reportsOnMain = true;
  // Each job returns a closure, and that closure is what runs later on the main thread. The index
  // is captured by value in both lambdas, since the loop has moved on by the time they run.
  for (int i = 0; i < 5; ++i)
    w.Run([&, i]() -> ServiceWorker::Report {
      if (std::this_thread::get_id() == main) offMain = false;
      return [&, i] {
        reportsOnMain = reportsOnMain && std::this_thread::get_id() == main;
        reports.push_back(i);
      };
    });
  // Waits for the background jobs but delivers no reports; those need a frame.
  w.Drain();
  EXPECT_TRUE(reports.empty()) << "reports wait for the main-thread queue";
  ASSERT_TRUE(PumpUntil(h, [&] { return reports.size() == 5; }));
  EXPECT_TRUE(offMain);
  EXPECT_TRUE(reportsOnMain);
  EXPECT_EQ(reports, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ServiceWorkerTest, ReportsOfAWorkerThatIsGoneAreDropped) {
  TestHarness h;
  bool reported = false;
  {
    ServiceWorker w("test");
    w.Run([&]() -> ServiceWorker::Report { return [&] { reported = true; }; });
    // After this the job is finished and its report is on its way, so the test covers a report
    // that outlives its worker and not a job that never ran.
    w.Drain();
  }
  // Three frames are more than a delivery needs, so a report that was not dropped would show up
  // here.
  h.Step(3);
  EXPECT_FALSE(reported);
}

TEST(ServiceWorkerTest, ScriptedWorkWaitsForItsReleaseWhenHeld) {
  TestHarness h;
  ServiceWorker w("test");
  w.SetScripted(true, /*hold=*/true);
  int ran = 0, reported = 0;
  for (int i = 0; i < 3; ++i)
    w.Run([&]() -> ServiceWorker::Report {
      ++ran;
      return [&] { ++reported; };
    });
  h.Step();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(w.heldCount(), 3u);
  // Releasing runs the jobs inside the call, so two of three have run at once. Their reports still
  // wait for the next frame, and the third job stays held.
  EXPECT_EQ(w.ReleaseHeld(2), 2u);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(reported, 0);
  h.Step();
  EXPECT_EQ(reported, 2);
  EXPECT_EQ(w.heldCount(), 1u);
}

}  // namespace
