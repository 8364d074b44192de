// Analytics, crash reports and the dependency check of the stand-ins.
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "ServiceTestUtil.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"

using namespace engine;
using servicetest::PumpUntil;

namespace {

// Splits a file into lines without their newlines; a newline at the end adds no empty line. The
// read result is not checked, so an unreadable file comes back as no lines and the callers' size
// checks catch it.
std::vector<std::string> Lines(const std::string& path) {
  std::string all;
  Files::ReadAll(path, all);
  std::vector<std::string> out;
  std::istringstream in(all);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Five calls leave three lines: the event, the property and the record of collection being
// switched off. What is logged after the switch is neither written nor remembered.
TEST(AnalyticsTest, EventsAndPropertiesAreReadableJsonLinesInOrder) {
  TestHarness h;
  auto& a = AnalyticsService::Instance();
  a.LogEvent("paid_ad_impression", {{"valuemicros", int64_t{1500}}, {"currency", "EUR"}, {"precision", 1},
                                    {"ratio", 0.5}});
  a.SetUserProperty("first_app_version", "1.0.0");
  a.SetAnalyticsCollectionEnabled(false);
  a.LogEvent("dropped");
  a.SetUserProperty("dropped", "x");
  // The test reads the file itself, so pending lines have to be written out first.
  a.Flush();
  auto lines = Lines(a.path());
  ASSERT_EQ(lines.size(), 3u);
  // A search limited to position 0 that returns 0 means "starts with". The time value differs from
  // run to run, so the line is checked in two pieces around it.
  EXPECT_EQ(lines[0].rfind(R"({"type":"event","time":)", 0), 0u) << lines[0];
  // Parameters keep the order they were given in, numbers stay unquoted, and the two closing
  // braces pin that nothing follows the parameters.
  EXPECT_NE(lines[0].find(R"("name":"paid_ad_impression","parameters":{"valuemicros":1500,"currency":"EUR","precision":1,"ratio":0.5}})"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find(R"("type":"user_property")"), std::string::npos);
  EXPECT_NE(lines[2].find(R"("type":"collection")"), std::string::npos);
  EXPECT_EQ(a.userProperty("first_app_version"), "1.0.0");
  EXPECT_FALSE(a.userProperty("dropped"));
}

// The lines are parsed here instead of compared as text, so the order of keys does not matter. The
// exception is stored under its readable C++ type name, with its message apart.
TEST(AnalyticsTest, CrashReportsKeepLinesAndNonFatalExceptions) {
  TestHarness h;
  auto& c = CrashReportService::Instance();
  c.Log("hello (queued at 10:00:00)");
  c.LogException(std::runtime_error("boom"));
  c.Flush();
  auto lines = Lines(c.path());
  ASSERT_EQ(lines.size(), 2u);
  auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["type"], "non_fatal");
  EXPECT_EQ(second["exception"], "std::runtime_error");
  EXPECT_EQ(second["message"], "boom");
  EXPECT_EQ(nlohmann::json::parse(lines[0])["message"], "hello (queued at 10:00:00)");
}

// Checks, fixes and checks again. "fixable" goes from missing to available, while a disabled
// status is the same after the fix; with nothing set, the services are available from the start.
TEST(AnalyticsTest, DependencyCheckAnswersAsTheSettingSays) {
  struct Case {
    std::string setting;
    DependencyStatus before, after;
  };
  const Case cases[] = {
      {"", DependencyStatus::Available, DependencyStatus::Available},
      {"fixable", DependencyStatus::UnavailableMissing, DependencyStatus::Available},
      {"UnavailableDisabled", DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.setting + "'");
    TestHarness h;
    if (!c.setting.empty()) Settings::SetOverride("services.dependencies", c.setting);
    auto& app = AppServices::Instance();
    // Empty means not answered yet, which keeps a missing answer apart from a real status. Each
    // call is awaited before the next, so the second check sees the finished fix.
    std::optional<DependencyStatus> first, second;
    bool fixed = false;
    app.CheckDependenciesAsync([&](DependencyStatus s) { first = s; });
    ASSERT_TRUE(PumpUntil(h, [&] { return first.has_value(); }));
    app.FixDependenciesAsync([&] { fixed = true; });
    ASSERT_TRUE(PumpUntil(h, [&] { return fixed; }));
    app.CheckDependenciesAsync([&](DependencyStatus s) { second = s; });
    ASSERT_TRUE(PumpUntil(h, [&] { return second.has_value(); }));
    EXPECT_EQ(*first, c.before);
    EXPECT_EQ(*second, c.after);
    EXPECT_STREQ(DependencyStatusName(*first), DependencyStatusName(c.before));
  }
}

}  // namespace
