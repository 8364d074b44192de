/*
 * Runs a self-renewing timer that offers the worker a chance to load, and keeps the counts and
 * back-off that decide when the next chance comes. Poll checks the cheap conditions and sends a
 * connection probe, and OnProbe checks again and starts the load. The provider then reports the
 * outcome through the Notify calls, which end the load, set the next allowed time and pass the
 * event to tracking. Back-off times are in UTC seconds while load ages use real time since
 * start-up, so the two must not be mixed.
 */
#include "shared/Ads/AdsLoader.h"

#include <algorithm>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "PeltoFramework/Libreria/ApplicationUtil.h"
#include "engine/core/Time.h"
#include "shared/Ads/AdsManager.h"
#include "shared/Trackings/SharedTracking.h"

namespace Quorvane::Shared::Ads {

using Shared::Trackings::SharedTracking;
using Shared::Utils::ApplicationUtil;
using Shared::Utils::ThreadUtil;

AdsLoader::AdsLoader(std::string trackingNetwork_, std::string adType_, IAdsLoaderWorker* worker_)
    : trackingNetwork(std::move(trackingNetwork_)),
      adType(std::move(adType_)),
      worker(worker_),
      alive_(std::make_shared<bool>(true)) {
  SchedulePoll();
}

// Pending timers and probes hold only a weak pointer to this token. Once it is gone they do
// nothing, so they never touch a destroyed loader.
AdsLoader::~AdsLoader() { alive_.reset(); }

void AdsLoader::SchedulePoll() {
  std::weak_ptr<bool> alive = alive_;
  try {
    ThreadUtil::CallLater(POLL_INTERVAL, [this, alive] {
      if (alive.lock()) Poll();
    });
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

void AdsLoader::ExpireLostLoads() {
  const double now = engine::Time::realtimeSinceStartup();
  // Lost placements are collected first because NotifyAdFailedToLoad erases from inFlight_, which
  // would break a loop still walking that map.
  std::vector<std::string> lost;
  for (auto& [placement, startedAt] : inFlight_)
    if (now - startedAt >= LOAD_TIMEOUT) lost.push_back(placement);
  for (auto& placement : lost) {
    Log::Warning("AdsLoader: load timed out " + trackingNetwork + " " + adType + " " + placement);
    NotifyAdFailedToLoad(placement, engine::Time::NowUtcSeconds(), "Load timed out");
  }
}

void AdsLoader::Poll() {
  // A probe is still unanswered, so this round only renews the timer; otherwise a slow probe would
  // be overtaken by further ones.
  if (pollLoadActive) {
    SchedulePoll();
    return;
  }
  try {
    ExpireLostLoads();
    pollLoadActive = true;
    // Asked first at every poll, so ads are created and expired even while other loads run.
    if (worker->WillLoadAd() && !AdsManager::instance().loading() && engine::Time::NowUtcSeconds() > loadNextAt) {
      // From here pollLoadActive stays set until OnProbe clears it. The other branch and the
      // exception handler clear it themselves, since no answer would come to do so.
      std::weak_ptr<bool> alive = alive_;
      AdsManager::CheckConnection([this, alive](bool connected) {
        if (alive.lock()) OnProbe(connected);
      });
    } else {
      pollLoadActive = false;
    }
  } catch (const std::exception& e) {
    Log::Exception(e);
    pollLoadActive = false;
  }
  SchedulePoll();
}

void AdsLoader::OnProbe(bool connected) {
  try {
    AdsManager& ads = AdsManager::instance();
    // Loading is checked again because another format may have started a load while the probe was
    // out.
    if (connected && ads.enoughFreeRam() && !ads.loading()) {
      // Set before LoadAd, so the wait also applies when the worker starts nothing or throws.
      loadNextAt = engine::Time::NowUtcSeconds() + loadInterval;
      std::optional<std::string> placement = worker->LoadAd();
      if (placement) {
        const double now = engine::Time::realtimeSinceStartup();
        loadingStartedAtByPlacement[*placement] = now;
        inFlight_[*placement] = now;
        ++startedCounts;
        SharedTracking::instance().TrackAdRequest(trackingNetwork, adType, *placement);
        Log::Info("AdsLoader loading " + trackingNetwork + " " + adType + " " + *placement);
      }
    }
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  pollLoadActive = false;
}

bool AdsLoader::EndLoad(const std::string& placement) {
  if (inFlight_.erase(placement) == 0) return false;
  ++endedCounts;
  return true;
}

void AdsLoader::NotifyAdLoaded(const std::string& placement, double time) {
  if (!EndLoad(placement)) {
    Log::Warning("AdsLoader: late load result for " + adType + " " + placement + " (already ended)");
    return;
  }
  loadInterval = MIN_LOAD_INTERVAL;
  loadNextAt = time + MIN_LOAD_INTERVAL;
  const double now = engine::Time::realtimeSinceStartup();
  float duration = -1;
  auto it = loadingStartedAtByPlacement.find(placement);
  // The start time is read from this map because EndLoad has already removed the inFlight_ entry.
  // A duration of -1 tells tracking that the start is unknown.
  if (it == loadingStartedAtByPlacement.end())
    Log::Warning("AdsLoader: Cannot compute load duration for placement " + placement);
  else
    duration = static_cast<float>(now - it->second);
  SharedTracking::instance().TrackAdLoaded(trackingNetwork, adType, placement, static_cast<float>(now), duration);
}

void AdsLoader::NotifyAdFailedToLoad(const std::string& placement, double time, const std::string& error) {
  if (!EndLoad(placement)) {
    Log::Warning("AdsLoader: late load result for " + adType + " " + placement + " (already ended)");
    return;
  }
  Log::Info("AdsLoader failed loading " + trackingNetwork + " " + adType + " " + placement);
  // From the 5 s minimum, failures in a row give waits of 10, 20, 40, 80, 160 and then 300 s, as
  // 320 is cut to the maximum. A timed-out load takes this path too.
  loadInterval = std::min(loadInterval * 2, MAX_LOAD_INTERVAL);
  loadNextAt = time + loadInterval;
  SharedTracking::instance().TrackAdFailedToLoad(trackingNetwork, adType, placement, error);
}

void AdsLoader::NotifyAdShow(const std::string&, double time) { showAt = time; }

void AdsLoader::NotifyAdOpening(const std::string& placement, double time) {
  // showAt is set by NotifyAdShow and cleared by an impression or a failed show, so the opening
  // has to be reported between those to get a delay.
  if (!showAt) {
    Log::Error("Ad opening without show! " + placement);
    return;
  }
  SharedTracking::instance().TrackAdOpenDelay(trackingNetwork, adType, placement, static_cast<float>(time - *showAt));
}

void AdsLoader::NotifyAdImpression(const std::string& placement, double time) {
  // The next load waits one current interval from the impression: with an interval of 40 s, an
  // impression at 2000 allows a load after 2040.
  loadNextAt = time + loadInterval;
  showAt.reset();
  SharedTracking::instance().TrackAdImpression(trackingNetwork, adType, placement);
}

void AdsLoader::NotifyAdShowFailed(const std::string& placement, const std::string& error) {
  showAt.reset();
  SharedTracking::instance().TrackAdFailedToShow(trackingNetwork, adType, placement, error);
}

}  // namespace Quorvane::Shared::Ads
