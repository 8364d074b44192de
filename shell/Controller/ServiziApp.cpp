/*
 * Forwards the shell's requests to the session, tracking, user, ads and configuration singletons.
 * Apart from two cached placement names it holds no state, so the order of calls is up to
 * Controller. A missing session, user record or configuration is turned into a plain default here,
 * which spares the callers those checks.
 */
#include "shell/Controller/ServiziApp.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "shared/Ads/AdMob/AdMobInterstitial.h"
#include "shared/Ads/AdPlacements.h"
#include "shared/Ads/AdsManager.h"
#include "shared/Models/GameUser.h"
#include "shared/Models/RemoteConfigBase.h"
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
  // Without a session tracker the answer is false, so ads are not held back on that account.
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
  // The caller subtracts its two times first, so only the short span is narrowed to float, not the
  // time since start-up.
  Tracking::instance().TrackLevelFinished(id, playType, difficulty, levelNumber, static_cast<float>(playSeconds));
}

int LevelNumber(const std::string& id) {
  // A game without a record is reported as level 0.
  Model::GameUser* u = Model::GameUser::FindOrInitialize(id);
  return u ? u->levelNumber : 0;
}

// ---- ads ----

namespace {
// The name is built on the first call and kept for the whole run, so the returned reference stays
// valid.
const std::string& Banner() {
  static const std::string nome = Ads::PlacementName(Ads::BannerPlacement::InGame);
  return nome;
}
const std::string& Interstitial() {
  static const std::string nome = Ads::PlacementName(Ads::InterstitialPlacement::GameFinished);
  return nome;
}
}  // namespace

void ShowBanner(std::function<void(bool, float)> callback) {
  Shared::Ads::AdsManager::instance().ShowBanner(Banner(), std::move(callback));
}

bool IsBannerActive() { return Shared::Ads::AdsManager::instance().IsBannerActive(Banner()); }

void DestroyBanner() { Shared::Ads::AdsManager::instance().DestroyBanner(Banner()); }

// A plain flag, not a counter: the last call wins, so two blocks followed by one release leave
// loading released.
void SetInterstitialLoadingBlocked(bool blocked) { Shared::Ads::AdMob::AdMobInterstitial::loadingBlocked = blocked; }

bool IsInterstitialReady() { return Shared::Ads::AdsManager::instance().IsInterstitialReady(Interstitial()); }

void ShowInterstitial(std::function<void(bool, std::optional<std::string>)> callback) {
  Shared::Ads::AdsManager::instance().ShowInterstitial(
      Interstitial(), [callback = std::move(callback)](bool shown, const Shared::Ads::AdInfo& adInfo) {
        // An empty callback is skipped, so an interstitial can be shown without listening for its
        // result.
        if (callback) callback(shown, adInfo);
      });
}

int AdsInterstitialsInterval() {
  try {
    Models::RemoteConfigModel* config = Models::RemoteConfigModel::instance();
    // Controller::interstitialsInterval turns this 0 into its 90 seconds.
    return config ? config->adsInterstitialsInterval() : 0;
  } catch (const std::out_of_range&) {
    // A run that skipped the start-up (a game opened from the command line) has no configuration
    // model: the default interval applies.
    return 0;
  }
}

}  // namespace Quorvane::Vessaros::ServiziApp
