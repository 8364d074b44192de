#pragma once
// What the shell's game road asks of the app services: active time and ad-free sessions, the
// level tracking events, the per-game level, the in-game banner and the "GameFinished"
// interstitial. One place, so the road itself reads as the game flow it is.
#include <functional>
#include <optional>
#include <string>

namespace Quorvane::Vessaros::ServiziApp {

// Seconds since start-up without the time spent in the background.
double TempoAttivo();
// The current session is one without ads (the user agreed to rate the application in it).
bool NoAdsInSession();

void TrackLevelBegin(const std::string& id, const std::string& playType, const std::string& difficulty,
                     int levelNumber, double menuSeconds);
void TrackLevelQuit(const std::string& id, const std::string& playType, const std::string& difficulty,
                    int levelNumber, double playSeconds);
void TrackLevelFinished(const std::string& id, const std::string& playType, const std::string& difficulty,
                        int levelNumber, double playSeconds);
// levelNumber of the game's per-game record.
int LevelNumber(const std::string& id);

// The "InGame" banner; the callback gets (success, height in screen pixels).
void ShowBanner(std::function<void(bool, float)> callback);
bool IsBannerActive();
void DestroyBanner();

// Interstitial loading is held back around the games so the in-game banner loads first.
void SetInterstitialLoadingBlocked(bool blocked);
bool IsInterstitialReady();
// The callback gets (shown, ad information text).
void ShowInterstitial(std::function<void(bool, std::optional<std::string>)> callback);
// adsInterstitialsInterval of the remote configuration (seconds; may be 0 or less).
int AdsInterstitialsInterval();

}  // namespace Quorvane::Vessaros::ServiziApp
