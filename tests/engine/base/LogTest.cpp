/*
 * Exercises the process-wide Logger through a listener that collects what it is given, covering
 * the filter, lines from other threads, listeners that throw or remove themselves, and write
 * errors of the log file. Since the state is static, the fixture resets it before and after each
 * test.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

using namespace engine;

namespace {
struct LogFixture : ::testing::Test {
  std::vector<LogMessage> seen;
  void SetUp() override {
    Logger::Reset();
    Logger::SetMainThread();
    Logger::SetEchoToStderr(false);
    // The listener holds a pointer to the fixture, so the Reset in TearDown must drop it before
    // the fixture is gone.
    Logger::AddListener([this](const LogMessage& m) { seen.push_back(m); });
  }
  void TearDown() override {
    Logger::Reset();
    Logger::SetEchoToStderr(true);
  }
};
}  // namespace

TEST_F(LogFixture, FilterDropsLowerKinds) {
  Logger::SetFilter(LogType::Warning);
  LogPlain("plain");
  LogWarning("warn");
  LogError("err");
  Logger::WriteUnfiltered(LogType::Plain, "forced");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, "warn");
  EXPECT_EQ(seen[1].type, LogType::Error);
  EXPECT_EQ(seen[2].message, "forced");
}

TEST_F(LogFixture, OtherThreadLinesWaitForThePump) {
  std::thread t([] { LogWarning("from worker"); });
  // Joining first means the line has certainly been written, so the empty list shows it is queued
  // and not merely late.
  t.join();
  EXPECT_TRUE(seen.empty());
  Logger::PumpThreaded();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "from worker");
}

TEST_F(LogFixture, ThrowingListenerDoesNotStopOthers) {
  // Reset removes the fixture's own listener; otherwise the line would be counted twice.
  Logger::Reset();
  Logger::SetEchoToStderr(false);
  Logger::AddListener([](const LogMessage&) { throw 1; });
  Logger::AddListener([this](const LogMessage& m) { seen.push_back(m); });
  LogError("x");
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(LogFixture, ListenerMayRemoveItselfWhileCalled) {
  uint64_t h = 0;
  // The handle is known only after AddListener returns, so the lambda captures the variable by
  // reference.
  h = Logger::AddListener([&](const LogMessage&) { Logger::RemoveListener(h); });
  LogPlain("a");
  LogPlain("b");
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LogFixture, AFailedWriteOfTheLogFileIsReportedWithItsReason) {
  // /dev/full takes the open and refuses every write with "no space left".
  ASSERT_TRUE(Logger::SetFile("/dev/full"));
  EXPECT_EQ(Logger::FileError(), "");
  LogPlain("a line that cannot be kept");
  EXPECT_TRUE(Logger::SetFile(""));
  // The error is read after the file is closed, since buffered text may not reach the device
  // before then.
  EXPECT_NE(Logger::FileError().find("No space left on device"), std::string::npos) << Logger::FileError();

  // A new file starts with a clean record.
  const std::string path = ::testing::TempDir() + "/ludo-log-ok.txt";
  ASSERT_TRUE(Logger::SetFile(path));
  LogPlain("kept");
  EXPECT_TRUE(Logger::SetFile(""));
  EXPECT_EQ(Logger::FileError(), "");
  std::remove(path.c_str());
}
