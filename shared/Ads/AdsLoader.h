#pragma once
// AdsLoader: decides when a provider's next ad load may start. It polls once a second and starts
// a load only when the provider has something to load, no ad of any format is loading, the
// back-off time has passed, the network answers and there is enough free memory. Failed loads
// double the wait (5 s up to 300 s); a success brings it back to 5 s.
//
// A load whose outcome never arrives is given up after LOAD_TIMEOUT seconds of real time and
// counted as a failure, so one lost answer cannot hold back every later load and show; an
// outcome that still arrives for it afterwards changes no count.
//
// Main thread only. Times given to the Notify calls are UTC seconds (engine::Time::NowUtcSeconds).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "shared/Ads/AdsInterfaces.h"

namespace Quorvane::Shared::Ads {

class AdsLoader {
 public:
  static constexpr float MIN_LOAD_INTERVAL = 5;
  static constexpr float MAX_LOAD_INTERVAL = 300;
  static constexpr float LOAD_TIMEOUT = 60;
  static constexpr float POLL_INTERVAL = 1;

  AdsLoader(std::string trackingNetwork, std::string adType, IAdsLoaderWorker* worker);
  ~AdsLoader();
  AdsLoader(const AdsLoader&) = delete;
  AdsLoader& operator=(const AdsLoader&) = delete;

  bool loading() const { return endedCounts < startedCounts; }

  void NotifyAdLoaded(const std::string& placement, double time);
  void NotifyAdFailedToLoad(const std::string& placement, double time, const std::string& error);
  void NotifyAdShow(const std::string& placement, double time);
  void NotifyAdOpening(const std::string& placement, double time);
  void NotifyAdImpression(const std::string& placement, double time);
  void NotifyAdShowFailed(const std::string& placement, const std::string& error);

  const std::string trackingNetwork;
  const std::string adType;
  IAdsLoaderWorker* const worker;
  float loadInterval = MIN_LOAD_INTERVAL;
  double loadNextAt = -1e300;  // before any time
  int startedCounts = 0;
  int endedCounts = 0;
  std::map<std::string, double> loadingStartedAtByPlacement;  // real time since start-up
  std::optional<double> showAt;
  bool pollLoadActive = false;

 private:
  void SchedulePoll();
  void Poll();
  void OnProbe(bool connected);
  void ExpireLostLoads();
  // Ends the placement's load in flight; false when none was (already ended or timed out).
  bool EndLoad(const std::string& placement);

  std::map<std::string, double> inFlight_;  // placement -> real time its load started
  std::shared_ptr<bool> alive_;
};

}  // namespace Quorvane::Shared::Ads
