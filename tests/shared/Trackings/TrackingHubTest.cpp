/*
 * Tests how the tracking hub starts its modules, passes events to listeners and lets coroutines
 * wait for its start, and then how time in the background changes the session and day counts.
 * Modules are handed to SharedTracking::Initialize as types, so the hub builds the objects and the
 * tests see them through static members or instance(). Events enter through Track calls on the hub
 * and leave through its listener lists. The session tests use the same path: a pause and a resume
 * are sent to the hub, and the outcome is read from SessionTracking, which has to be started
 * first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/shared/SharedTestUtil.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/SharedTracking.h"
#include "shared/Trackings/Tracking.h"
#include "engine/core/Time.h"

using namespace Quorvane;
using PeltoFramework::DateTime;
using Shared::Trackings::ITracking;
using Shared::Trackings::SessionTracking;
using Shared::Trackings::SharedTracking;
using Shared::Trackings::TrackingType;
using Vessaros::Trackings::Tracking;

namespace {

struct Counted : ITracking {
  // Static because the hub builds the module from its type and the test holds no pointer to it.
  static inline int started = 0;
  void Initialize() override { ++started; }
};
// Fails while being built, before Initialize can be reached.
struct Throwing : ITracking {
  Throwing() { throw std::runtime_error("no module"); }
  void Initialize() override {}
};
// Does not derive from ITracking, yet TrackingType::Of compiles for it, so the mismatch comes out
// when the hub starts.
struct NotAModule {};

using TrackingHubTest = SharedTest;

TEST_F(TrackingHubTest, ModulesStartOnceAndAFailingOneDoesNotStopTheOthers) {
  Counted::started = 0;
  SharedTracking::instance().TrackAdRequest("admob", "banner", "InGame");  // nobody listens: nothing happens
  // Both unusable types come before Counted, so a count of 1 shows that the start went on past
  // each of them.
  SharedTracking::Initialize({TrackingType::Of<Throwing>("Throwing"), TrackingType::Of<NotAModule>("NotAModule"),
                              TrackingType::Of<Counted>("Counted")});
  EXPECT_TRUE(SharedTracking::initialized());
  EXPECT_EQ(Counted::started, 1);
  h.Step();
  int exceptions = 0;
  for (const auto& m : h.logs()) exceptions += m.type == engine::LogType::Exception;
  EXPECT_EQ(exceptions, 2);
  SharedTracking::Initialize({TrackingType::Of<Counted>("Counted")});
  EXPECT_EQ(Counted::started, 1) << "a second start makes nothing";
}

TEST_F(TrackingHubTest, AThrowingSubscriberDoesNotKeepTheNextFromItsArguments) {
  std::vector<float> seen;
  SharedTracking::OnAdLoaded.AddListener(
      [](const std::string&, const std::string&, const std::string&, float, float) { throw std::runtime_error("x"); });
  SharedTracking::OnAdLoaded.AddListener(
      [&](const std::string& n, const std::string& t, const std::string& p, float a, float b) {
        // Joining the three strings checks their values and their order at once.
        EXPECT_EQ(n + t + p, "admobinterstitialGameFinished");
        seen = {a, b};
      });
  SharedTracking::instance().TrackAdLoaded("admob", "interstitial", "GameFinished", 1.5f, 2.5f);
  EXPECT_EQ(seen, (std::vector<float>{1.5f, 2.5f}));
  std::string play;
  Tracking::OnLevelBegin.AddListener(
      [&](const std::string&, const std::string& p, const std::string& d, int, float) { play = p + "/" + d; });
  Tracking::instance().TrackLevelBegin("7_TRIS", "MultiPlayer", "", 0, 1.0f);
  EXPECT_EQ(play, "MultiPlayer/");
}

TEST_F(TrackingHubTest, WaitingForTheHubEndsAtOnceOrAtItsTimeout) {
  bool ended = false;
  // The flag is a parameter, not a capture: parameters are kept in the coroutine's frame, while
  // captures die with the temporary lambda at the end of this statement.
  Shared::Utils::ThreadUtil::StartCoroutine([](bool* e) -> engine::Routine {
    co_await SharedTracking::WaitForInitializedCo(0);
    *e = true;
  }(&ended));
  EXPECT_TRUE(ended) << "a timeout of 0 ends at the first step";
  ended = false;
  Shared::Utils::ThreadUtil::StartCoroutine([](bool* e) -> engine::Routine {
    co_await SharedTracking::WaitForInitializedCo(10);
    *e = true;
  }(&ended));
  h.RunFor(1);
  EXPECT_FALSE(ended);
  // An empty list still counts as a start. Only about 1 s of the 10 s has passed, so the wait ends
  // because of this call and not its timeout.
  SharedTracking::Initialize({});
  h.Step();
  EXPECT_TRUE(ended);
}

class SessionTrackingTest : public SharedTest {
 protected:
  SessionTracking* Start() {
    SharedTracking::Initialize({TrackingType::Of<SessionTracking>("SessionTracking")});
    return SessionTracking::instance();
  }
  // In the background for exactly `seconds` of calendar time, `frameSeconds` of which run as
  // frames (frames move the real-time clock and the calendar).
  void Away(double seconds, double frameSeconds = 0) {
    SharedTracking::instance().TrackApplicationPause(true);
    const double before = engine::Time::NowUtcSeconds();
    if (frameSeconds > 0) h.RunFor(frameSeconds);
    // Frames have already moved the calendar, so just the remainder is added: Away(299, 9) runs
    // about 9 s of frames and jumps about 290 s. frameSeconds should not exceed seconds.
    h.AdvanceCalendar(seconds - (engine::Time::NowUtcSeconds() - before));
    SharedTracking::instance().TrackApplicationPause(false);
  }
};

TEST_F(SessionTrackingTest, FirstLaunchStartsTheFirstSession) {
  SessionTracking* s = Start();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sessionsCount(), 1);
  EXPECT_EQ(s->totalDaysActive(), 1);
  EXPECT_EQ(s->activeDaysInARow(), 1);
  // Exact equality holds because no frame has moved the harness's clock since Start.
  EXPECT_EQ(s->sessionStartedAt(), DateTime::UtcNow());
  EXPECT_EQ(prefs().GetInt("SessionTracking.sessionsCount"), 1);
  EXPECT_THROW(s->Initialize(), std::runtime_error);
}

TEST_F(SessionTrackingTest, ComingBackEitherSideOfThreeHundredSeconds) {
  SessionTracking* s = Start();
  const DateTime started = s->sessionStartedAt();
  Away(299, 9);
  EXPECT_EQ(s->sessionsCount(), 1) << "299 s away continues the session";
  // The start moves forward by the time away, so a continued session does not count its background
  // time.
  EXPECT_EQ(s->sessionStartedAt(), started.AddSeconds(299));
  EXPECT_EQ(s->sessionEndedAt(), DateTime::MinValue());
  Away(300, 10);
  EXPECT_EQ(s->sessionsCount(), 2) << "300 s away starts a new one";
  EXPECT_EQ(s->totalDaysActive(), 1) << "the same calendar day";
  // 9 + 10 = 19: the calendar jumps of about 290 s each do not move the real-time clock.
  EXPECT_NEAR(s->pausedSecondsSinceStartup(), 19, 0.05) << "the background time that ran in this process";
  EXPECT_NEAR(s->activeSecondsSinceStartup(), engine::Time::realtimeSinceStartup() - 19, 0.05);
}

TEST_F(SessionTrackingTest, ActiveDaysFollowTheCalendar) {
  SessionTracking* s = Start();
  Away(86400);
  EXPECT_EQ(s->activeDaysInARow(), 2);
  EXPECT_EQ(s->totalDaysActive(), 2);
  // Two days on, one calendar day was skipped: the row falls back to 1, while the total still
  // grows from 2 to 3.
  Away(2 * 86400);
  EXPECT_EQ(s->activeDaysInARow(), 1);
  EXPECT_EQ(s->totalDaysActive(), 3);
  EXPECT_EQ(s->daysSinceLastSession(), 2);
  EXPECT_EQ(s->sessionsCount(), 3);
}

TEST_F(SessionTrackingTest, AProcessEndedInTheForegroundStartsANewSessionNextLaunch) {
  // A stored start with no stored end stands for a process that ended in the foreground. The
  // values must be written before Start, which loads them; the stored day is the one before the
  // harness's today, so the row goes from 3 to 4.
  prefs().SetString("SessionTracking.sessionStartedAt", "2025-12-31 23:59:00Z");
  prefs().SetInt("SessionTracking.sessionsCount", 6);
  prefs().SetInt("SessionTracking.activeDaysInARow", 3);
  prefs().SetInt("SessionTracking.totalDaysActive", 9);
  SessionTracking* s = Start();
  EXPECT_EQ(s->sessionsCount(), 7);
  EXPECT_EQ(s->activeDaysInARow(), 4);
  EXPECT_EQ(s->totalDaysActive(), 10);
}

TEST_F(SessionTrackingTest, NoAdsLastsForTheMarkedSessionOnly) {
  SessionTracking* s = Start();
  s->ActivateNoAdsInSession();
  EXPECT_TRUE(s->noAdsInSession());
  Away(10);
  EXPECT_TRUE(s->noAdsInSession());
  // 400 s passes the 300 s limit, so a new session begins and the mark is dropped; the 10 s pause
  // before it continued the old one.
  Away(400);
  EXPECT_FALSE(s->noAdsInSession());
}

}  // namespace
