/*
 * Passes ad requests to one provider per format and wraps each full-screen show in a sequence that
 * hides the canvases, pauses audio, shows the ad and puts everything back. Both full-screen
 * formats share ShowSequence and the showInProgress_ flag, so they exclude each other. Initialize
 * has to create the providers first; until then shows are answered as failed and readiness is
 * false. The static memory and connection checks also serve the service start-up and the load
 * scheduler.
 */
#include "shared/Ads/AdsManager.h"

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/NomeEnum.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "PeltoFramework/Libreria/ApplicationUtil.h"
#include "PeltoFramework/Libreria/MemoryInfo.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "shared/Ads/AdMob/AdMobBanner.h"
#include "shared/Ads/AdMob/AdMobInterstitial.h"
#include "shared/Ads/AdMob/AdMobWrapper.h"
#include "shared/Models/Container.h"
#include "shared/Models/RemoteConfigBase.h"

namespace Quorvane::Shared::Ads {

using Shared::Utils::ThreadUtil;

namespace {
std::unique_ptr<AdsManager>& Slot() {
  static std::unique_ptr<AdsManager> m;
  return m;
}

// Exceptions from the caller's callback are logged and stop here, so they cannot disturb the show
// sequence that is answering.
void Answer(const FullScreenCallback& cb, bool success, const AdInfo& info) {
  if (!cb) return;
  try {
    cb(success, info);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}
}  // namespace

AdsManager& AdsManager::instance() {
  auto& m = Slot();
  if (!m) m = std::make_unique<AdsManager>();
  return *m;
}

void AdsManager::ResetInstance() {
  // Dropping the facade destroys the providers it owns; the tables and hooks below are static and
  // would otherwise carry over into the next context.
  Slot().reset();
  AdMob::AdMobInterstitial::adUnitsByPlacement.clear();
  AdMob::AdMobInterstitial::loadingBlocked = false;
  AdMob::AdMobRewardedAd::adUnitsByPlacement.clear();
  AdMob::AdMobBanner::adUnitsByPlacement.clear();
  AdMob::AdMobBanner::adHoldersByPlacement.clear();
  freeMemoryReader = nullptr;
  connectivityCheck = nullptr;
}

void AdsManager::CheckConnection(std::function<void(bool)> callback) {
  if (connectivityCheck) return connectivityCheck(std::move(callback));
  Shared::Utils::ApplicationUtil::CheckInternetConnection(std::move(callback));
}

void AdsManager::Initialize(Provider provider) {
  try {
    if (provider == Provider::AdMob) {
      banner = std::make_unique<AdMob::AdMobBanner>();
      interstitial = std::make_unique<AdMob::AdMobInterstitial>();
      rewardedAd = std::make_unique<AdMob::AdMobRewardedAd>();
    } else {
      Log::Error("Unsupported ad provider: " + NomeEnum(provider));
    }
    // The banner has no start step of its own. An exception from the interstitial's start skips
    // the rewarded ad's.
    if (interstitial) interstitial->Initialize();
    if (rewardedAd) rewardedAd->Initialize();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

bool AdsManager::loading() const {
  return (interstitial && interstitial->loading()) || (rewardedAd && rewardedAd->loading()) ||
         (banner && banner->loading());
}

bool AdsManager::enoughFreeRam() {
  const int freeMB = freeMemoryReader ? freeMemoryReader() : Models::MemoryInfo::freeMemoryMB();
  // The 32 MB default stands when there is no configuration object or when the container throws,
  // as it does for an unregistered type. With it, 31 MB free is refused, 32 MB passes, and a
  // negative reading passes as unknown.
  int minFree = 32;
  try {
    if (auto* config = Models::Container::instance().GetInstance<Models::RemoteConfigBase>())
      minFree = config->adsMinFreeRam();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
  return IsEnoughFreeRam(freeMB, minFree);
}

void AdsManager::ShowBanner(const std::string& placement, BannerCallback callback) {
  if (banner) return banner->Show(placement, std::move(callback));
  if (!callback) return;
  try {
    callback(false, 0);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

void AdsManager::DestroyBanner(const std::string& placement) {
  if (banner) banner->Destroy(placement);
}

bool AdsManager::IsBannerActive(const std::string& placement) { return banner && banner->IsActive(placement); }

bool AdsManager::IsInterstitialReady(const std::string& placement) {
  // A load of any format, even a banner, makes this false, so an interstitial that is already
  // loaded has to wait for that load to end.
  return interstitial && !loading() && interstitial->IsReady(placement);
}

bool AdsManager::IsRewardedAdReady(const std::string& placement) {
  return rewardedAd && !loading() && rewardedAd->IsReady(placement);
}

void AdsManager::ShowInterstitial(const std::string& placement, FullScreenCallback callback) {
  if (!interstitial || !IsInterstitialReady(placement) || showInProgress_)
    return Answer(callback, false, std::nullopt);
  IInterstitial* provider = interstitial.get();
  ShowSequence(placement, [provider](const std::string& p, FullScreenCallback cb) { provider->Show(p, std::move(cb)); },
               std::move(callback));
}

void AdsManager::ShowRewardedAd(const std::string& placement, FullScreenCallback callback) {
  if (!rewardedAd || !IsRewardedAdReady(placement) || showInProgress_) return Answer(callback, false, std::nullopt);
  IRewardedAd* provider = rewardedAd.get();
  ShowSequence(placement, [provider](const std::string& p, FullScreenCallback cb) { provider->Show(p, std::move(cb)); },
               std::move(callback));
}

void AdsManager::ShowSequence(const std::string& placement, ShowFn show, FullScreenCallback callback) {
  showInProgress_ = true;
  // Hide every active canvas (their objects), remembering exactly which.
  auto hidden = std::make_shared<std::vector<engine::Ref<engine::GameObject>>>();
  for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>()) {
    engine::GameObject& g = c->gameObject();
    // Objects that are already inactive are left out, so the restore does not switch on something
    // the application had hidden itself.
    if (!g.activeSelf()) continue;
    hidden->push_back(engine::Ref<engine::GameObject>(&g));
  }
  for (auto& r : *hidden)
    if (auto* g = r.get()) g->SetActive(false);
  engine::AudioListener::SetPause(true);

  std::weak_ptr<bool> alive = alive_;
  auto restore = [this, alive, hidden] {
    for (auto& r : *hidden)
      if (auto* g = r.get()) g->SetActive(true);
    hidden->clear();
    engine::AudioListener::SetPause(false);
    // Canvases and audio are restored even if the facade is gone by then; only this member needs
    // it alive.
    if (alive.lock()) showInProgress_ = false;
  };
  // Handed to the provider as its callback. The restore runs before the answer, so the caller
  // finds its canvases back and may ask for another show from inside the callback. If the delay
  // cannot be scheduled, both happen at once.
  auto finish = [restore, callback](bool success, const AdInfo& info) {
    try {
      ThreadUtil::CallLater(POST_AD_DELAY, [restore, callback, success, info] {
        restore();
        Answer(callback, success, info);
      });
    } catch (...) {
      Log::Exception(std::current_exception());
      restore();
      Answer(callback, success, info);
    }
  };
  try {
    ThreadUtil::CallLater(PRE_AD_DELAY, [show, placement, finish] {
      try {
        show(placement, finish);
      } catch (...) {
        Log::Exception(std::current_exception());
        // A provider that throws is treated as a failed show; without this the canvases would stay
        // hidden and later shows would be refused.
        finish(false, std::nullopt);
      }
    });
  } catch (...) {
    // The ad was never scheduled, so everything is undone right away and the caller is told that
    // nothing was shown.
    Log::Exception(std::current_exception());
    restore();
    Answer(callback, false, std::nullopt);
  }
}

}  // namespace Quorvane::Shared::Ads
