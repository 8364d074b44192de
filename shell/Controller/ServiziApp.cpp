#include "shell/Controller/ServiziApp.h"

#include "engine/core/Time.h"
#include "shared/Models/GameUser.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/Tracking.h"

namespace Quorvane::Vessaros::ServiziApp {

using Shared::Trackings::SessionTracking;
using Trackings::Tracking;

double TempoAttivo() {
  // Before the tracking hub has started the session counter (a game opened straight from the
  // command line) no time has been spent in the background yet.
  if (SessionTracking* s = SessionTracking::instance()) return s->activeSecondsSinceStartup();
  return engine::Time::realtimeSinceStartup();
}

bool NoAdsInSession() {
  SessionTracking* s = SessionTracking::instance();
  return s && s->noAdsInSession();
}

void TrackLevelBegin(const std::string& id, const std::string& playType, const std::string& difficulty,
                     int levelNumber, double menuSeconds) {
  Tracking::instance().TrackLevelBegin(id, playType, difficulty, levelNumber, static_cast<float>(menuSeconds));
}

void TrackLevelQuit(const std::string& id, const std::string& playType, const std::string& difficulty,
                    int levelNumber, double playSeconds) {
  Tracking::instance().TrackLevelQuit(id, playType, difficulty, levelNumber, static_cast<float>(playSeconds));
}

void TrackLevelFinished(const std::string& id, const std::string& playType, const std::string& difficulty,
                        int levelNumber, double playSeconds) {
  Tracking::instance().TrackLevelFinished(id, playType, difficulty, levelNumber, static_cast<float>(playSeconds));
}

int LevelNumber(const std::string& id) {
  Model::GameUser* u = Model::GameUser::FindOrInitialize(id);
  return u ? u->levelNumber : 0;
}

// ---- ads: what the facade answers before it has been given a provider ----

void ShowBanner(std::function<void(bool, float)> callback) {
  if (callback) callback(false, 0);
}

bool IsBannerActive() { return false; }

void DestroyBanner() {}

void SetInterstitialLoadingBlocked(bool) {}

bool IsInterstitialReady() { return false; }

void ShowInterstitial(std::function<void(bool, std::optional<std::string>)> callback) {
  if (callback) callback(false, std::nullopt);
}

int AdsInterstitialsInterval() { return 0; }

}  // namespace Quorvane::Vessaros::ServiziApp
