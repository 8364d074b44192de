#include "engine/base/Log.h"

#include <gtest/gtest.h>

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
  t.join();
  EXPECT_TRUE(seen.empty());
  Logger::PumpThreaded();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, "from worker");
}

TEST_F(LogFixture, ThrowingListenerDoesNotStopOthers) {
  Logger::Reset();
  Logger::SetEchoToStderr(false);
  Logger::AddListener([](const LogMessage&) { throw 1; });
  Logger::AddListener([this](const LogMessage& m) { seen.push_back(m); });
  LogError("x");
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(LogFixture, ListenerMayRemoveItselfWhileCalled) {
  uint64_t h = 0;
  h = Logger::AddListener([&](const LogMessage&) { Logger::RemoveListener(h); });
  LogPlain("a");
  LogPlain("b");
  EXPECT_EQ(seen.size(), 2u);
}
