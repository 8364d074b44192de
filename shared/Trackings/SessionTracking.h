#pragma once
// SessionTracking: counts sessions and active days and measures the time spent in the
// foreground. Coming back from the background within 300 s continues the session; later starts
// a new one. A tracking module: the hub creates it and it listens to the pause event.
#include <string>

#include "PeltoFramework/Libreria/DateTime.h"
#include "engine/core/Event.h"
#include "shared/Models/ModelBase.h"
#include "shared/Trackings/ITracking.h"

namespace Quorvane::Shared::Trackings {

class SessionTracking : public Models::ModelBase, public ITracking {
 public:
  static inline const std::string SESSION_STARTED_AT_PREF = "sessionStartedAt";
  static inline const std::string SESSION_ENDED_AT_PREF = "sessionEndeddAt";
  static inline const std::string ACTIVE_DAYS_IN_A_ROW_PREF = "activeDaysInARow";
  static inline const std::string TOTAL_DAYS_ACTIVE_PREF = "totalDaysActive";
  static inline const std::string SESSIONS_COUNT_PREF = "sessionsCount";
  // Seconds away after which coming back starts a new session.
  static constexpr double NEW_SESSION_SECONDS = 300;

  SessionTracking();
  ~SessionTracking() override;

  // The started module; null before the hub started it.
  static SessionTracking* instance();

  // Throws "Cannot have more than 1 instance!" when one is already started.
  void Initialize() override;
  // true: the application goes to the background; false: it returns.
  void OnApplicationPause(bool pause);

  float activeSecondsSinceStartup() const;
  int sessionLength() const;
  bool noAdsInSession() const { return noAdsInSessionNumber == sessionsCount_; }
  void ActivateNoAdsInSession() { noAdsInSessionNumber = sessionsCount_; }

  int sessionsCount() const { return sessionsCount_; }
  int activeDaysInARow() const { return activeDaysInARow_; }
  int totalDaysActive() const { return totalDaysActive_; }
  int daysSinceLastSession() const { return daysSinceLastSession_; }
  const PeltoFramework::DateTime& sessionStartedAt() const { return sessionStartedAt_; }
  const PeltoFramework::DateTime& sessionEndedAt() const { return sessionEndedAt_; }
  float pausedSecondsSinceStartup() const { return pausedSecondsSinceStartup_; }

  std::string storageName() const override { return "SessionTracking"; }
  void Save() override;
  void Load() override;

 private:
  void HandleSessionStart();

  PeltoFramework::DateTime sessionStartedAt_ = PeltoFramework::DateTime::MinValue();
  PeltoFramework::DateTime sessionEndedAt_ = PeltoFramework::DateTime::MinValue();
  int activeDaysInARow_ = 0;
  int totalDaysActive_ = 0;
  int sessionsCount_ = 0;
  int daysSinceLastSession_ = 0;
  float pausedAtRealtimeSinceStartup_ = 0;
  float pausedSecondsSinceStartup_ = 0;
  int noAdsInSessionNumber = 0;
  engine::ListenerId pauseListener_ = 0;
};

}  // namespace Quorvane::Shared::Trackings
