/*
 * Keeps session and active-day counts that survive restarts, driven by the pause event. Initialize
 * loads the saved values and then acts as if the application had just returned. From then on
 * OnApplicationPause either continues the session or lets HandleSessionStart count a new one, and
 * it saves on leaving as well as on returning.
 */
#include "shared/Trackings/SessionTracking.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "shared/Trackings/SharedTracking.h"

namespace Quorvane::Shared::Trackings {

using PeltoFramework::DateTime;

namespace {
SessionTracking*& Current() {
  static SessionTracking* current = nullptr;
  return current;
}
void ResetForContext(engine::Engine&) { Current() = nullptr; }
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);
}  // namespace

SessionTracking::SessionTracking() : ModelBase(std::nullopt) {}

SessionTracking::~SessionTracking() {
  if (pauseListener_) SharedTracking::OnApplicationPause.RemoveListener(pauseListener_);
  // A second module whose Initialize threw never took the slot, so its end must not clear the
  // running one.
  if (Current() == this) Current() = nullptr;
}

SessionTracking* SessionTracking::instance() { return Current(); }

void SessionTracking::Initialize() {
  if (Current()) throw std::runtime_error("Cannot have more than 1 instance!");
  Current() = this;
  Load();
  pauseListener_ = SharedTracking::OnApplicationPause.AddListener([this](bool pause) { OnApplicationPause(pause); });
  // Load has to come first: the end time saved by the last pause decides whether this launch
  // continues that session.
  OnApplicationPause(false);
}

void SessionTracking::OnApplicationPause(bool pause) {
  const DateTime now = DateTime::UtcNow();
  const float realtime = static_cast<float>(engine::Time::realtimeSinceStartup());
  if (pause) {
    sessionEndedAt_ = now;
    pausedAtRealtimeSinceStartup_ = realtime;
  } else {
    // Zero means not paused. Leaving at 100 s and returning at 130 s adds 30 to the paused time,
    // which activeSecondsSinceStartup subtracts.
    if (pausedAtRealtimeSinceStartup_ != 0) {
      pausedSecondsSinceStartup_ += realtime - pausedAtRealtimeSinceStartup_;
      pausedAtRealtimeSinceStartup_ = 0;
    }
    if (sessionEndedAt_ == DateTime::MinValue()) {
      HandleSessionStart();
    } else {
      const int64_t awayTicks = now.Ticks() - sessionEndedAt_.Ticks();
      const double away = static_cast<double>(awayTicks) / DateTime::TicksPerSecond;
      // Moving the start forward keeps the time away out of sessionLength: started 10:00, left
      // 10:05, back 10:07 gives a start of 10:02 and still five minutes.
      if (away < NEW_SESSION_SECONDS)
        sessionStartedAt_ = DateTime(sessionStartedAt_.Ticks() + awayTicks, sessionStartedAt_.kind());
      else
        HandleSessionStart();
      sessionEndedAt_ = DateTime::MinValue();
    }
  }
  Save();
}

void SessionTracking::HandleSessionStart() {
  // The old start must be read before it is overwritten below. Local calendar days count, not
  // 24-hour spans: 23:50 to 00:10 is one day and extends the streak, the same day changes neither
  // counter, and a longer gap sets the streak to 1.
  const DateTime previousDay = sessionStartedAt_.ToLocalTime().Date();
  const DateTime today = DateTime::Now().Date();
  ++sessionsCount_;
  daysSinceLastSession_ = static_cast<int>((today.Ticks() - previousDay.Ticks()) / DateTime::TicksPerDay);
  if (daysSinceLastSession_ >= 1) {
    ++totalDaysActive_;
    activeDaysInARow_ = daysSinceLastSession_ == 1 ? activeDaysInARow_ + 1 : 1;
  }
  sessionStartedAt_ = DateTime::UtcNow();
}

float SessionTracking::activeSecondsSinceStartup() const {
  return static_cast<float>(engine::Time::realtimeSinceStartup()) - pausedSecondsSinceStartup_;
}

int SessionTracking::sessionLength() const {
  return static_cast<int>((DateTime::UtcNow().Ticks() - sessionStartedAt_.Ticks()) / DateTime::TicksPerSecond);
}

void SessionTracking::Load() {
  ModelBase::Load();
  sessionStartedAt_ = GetPrefDateTime(SESSION_STARTED_AT_PREF, DateTime::MinValue());
  sessionEndedAt_ = GetPrefDateTime(SESSION_ENDED_AT_PREF, DateTime::MinValue());
  activeDaysInARow_ = GetPrefInt(ACTIVE_DAYS_IN_A_ROW_PREF, 0);
  totalDaysActive_ = GetPrefInt(TOTAL_DAYS_ACTIVE_PREF, 0);
  sessionsCount_ = GetPrefInt(SESSIONS_COUNT_PREF, 0);
}

void SessionTracking::Save() {
  SetPrefDateTime(SESSION_STARTED_AT_PREF, sessionStartedAt_);
  SetPrefDateTime(SESSION_ENDED_AT_PREF, sessionEndedAt_);
  SetPrefInt(ACTIVE_DAYS_IN_A_ROW_PREF, activeDaysInARow_);
  SetPrefInt(TOTAL_DAYS_ACTIVE_PREF, totalDaysActive_);
  SetPrefInt(SESSIONS_COUNT_PREF, sessionsCount_);
  ModelBase::Save();
}

}  // namespace Quorvane::Shared::Trackings
