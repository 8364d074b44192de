#pragma once
// Shared set-up of the framework tests: a fresh harness per test, the engine log's filter and
// the log appenders back to their start-up state before and after each test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "PeltoFramework/Base/Log.h"
#include "engine/base/Log.h"
#include "engine/testing/TestHarness.h"

class PeltoBaseTest : public ::testing::Test {
 protected:
  PeltoBaseTest() { Pulisci(); }
  ~PeltoBaseTest() override { Pulisci(); }

  static void Pulisci() {
    engine::Logger::SetFilter(engine::LogType::Plain);
    Quorvane::Shared::Log::MessageAppender.RemoveAllListeners();
    Quorvane::Shared::Log::ExceptionAppender.RemoveAllListeners();
  }

  int CountLogs(engine::LogType type, std::string_view text) const {
    int n = 0;
    for (const auto& m : h.logs())
      if (m.type == type && m.message.find(text) != std::string::npos) ++n;
    return n;
  }
  int CountLogs(std::string_view text) const {
    int n = 0;
    for (const auto& m : h.logs())
      if (m.message.find(text) != std::string::npos) ++n;
    return n;
  }

  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
};
