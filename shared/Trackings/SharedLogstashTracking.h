#pragma once
// The metrics sink: every tracking event, and every error or exception of the engine log, becomes
// one JSON record sent by HTTP PUT to the metrics collector, one request at a time. Best effort:
// answers are never read, nothing is stored or retried. With no endpoint nothing is built or sent.
//
// Record: "action", "env" "live", "os" "Android", the kind's own fields, then for a sampled
// installation "sampling", "os_v", "sessions_count", "user", "v"; the product adds
// "games_layout" last. An installation is sampled when the hash of its user id is a multiple of
// the remote value trackingsLogstashSampling (0: never).
//
// A failure while a record is completed, converted or queued is logged and the record is lost;
// the sink never turns the log lines of its own failures into new records.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "shared/Trackings/ITracking.h"
#include "shared/Trackings/LogstashRecord.h"

namespace engine {
struct LogMessage;
}

namespace Quorvane::Shared::Trackings {

class SharedLogstashTracking : public ITracking {
 public:
  // Sends the queued requests one after another. Lives on the hidden object
  // "_LogstashTrackingSender", which survives scene loads.
  class Sender : public engine::Component {
   public:
    static constexpr size_t MAX_QUEUE_SIZE = 10;
    static constexpr float REQUEST_TIMEOUT_SECONDS = 30;

    // Queues one request; more than MAX_QUEUE_SIZE waiting drops the oldest waiting one.
    void Send(const std::string& targetUrl, const std::string& json);

    bool sending() const { return sending_; }
    size_t waiting() const { return queue_.size(); }

    static void Reflect(engine::Reflector<Sender>& r);

   private:
    engine::Routine QueueRoutine();

    engine::ResetOnCopy<std::deque<std::pair<std::string, std::string>>> queue_;
    engine::ResetOnCopy<bool> sending_ = false;
  };

  static inline const std::string SENDER_OBJECT_NAME = "_LogstashTrackingSender";

  explicit SharedLogstashTracking(std::string targetUrl);
  ~SharedLogstashTracking() override;

  void Initialize() override;
  virtual void PopulateFields(LogstashRecord& fields);

  const std::string& targetUrl() const { return targetUrl_; }
  Sender* sender() const { return sender_.get(); }

  // Record builders, one per event.
  void OnAdRequest(const std::string& network, const std::string& adType, const std::string& placement);
  void OnAdLoaded(const std::string& network, const std::string& adType, const std::string& placement,
                  float timeSinceStartup, float loadDuration);
  void OnAdOpenDelay(const std::string& network, const std::string& adType, const std::string& placement,
                     float delay);
  void OnAdImpression(const std::string& network, const std::string& adType, const std::string& placement);
  void OnAdFailedToLoad(const std::string& network, const std::string& adType, const std::string& placement,
                        const std::string& error);
  void OnAdFailedToShow(const std::string& network, const std::string& adType, const std::string& placement,
                        const std::string& error);
  void OnFirebaseInstallState(const std::string& state, int initializeCount);
  void OnNotificationClick(const std::string& key);
  void OnRemoteConfigDelay(float delay);
  void OnStartConsent(bool targetedAds);
  void OnStartSession(int sessionCount);
  void OnLogMessage(const engine::LogMessage& message);

  static LogstashRecord GetFields(const std::string& action);
  // Completes the record on the main thread and hands it to the sender.
  void Track(LogstashRecord fields);

  // The 32-bit hash of a user id over its UTF-16 code units ("abc" gives 1099313834).
  static int UserIdHash(const std::string& utf8);

 protected:
  // Subscribes `fn` to `event` until this module goes.
  template <class E, class F>
  void Subscribe(E& event, F fn) {
    const engine::ListenerId id = event.AddListener(std::move(fn));
    unsubscribe_.push_back([&event, id] { event.RemoveListener(id); });
  }
  std::vector<std::function<void()>> unsubscribe_;

 private:
  void Complete(LogstashRecord& fields);

  std::string targetUrl_;
  engine::Ref<Sender> sender_;
  uint64_t logListener_ = 0;
  // Texts of the sink's own logged failures whose log lines are still to come back.
  std::deque<std::string> ownFailures_;
};

}  // namespace Quorvane::Shared::Trackings

namespace Quorvane::Vessaros::Trackings {

class VessarosLogstashTracking : public Shared::Trackings::SharedLogstashTracking {
 public:
  static inline const std::string PATH = "/vessaros";
  // The collector's base address setting.
  static inline const std::string HOST_SETTING = "net.metricsHost";

  VessarosLogstashTracking();

  void Initialize() override;
  void PopulateFields(Shared::Trackings::LogstashRecord& fields) override;

  void OnLevelBegin(const std::string& levelName, const std::string& playType, const std::string& difficulty,
                    int levelNumber, float menuTime);
  void OnLevelQuit(const std::string& levelName, const std::string& playType, const std::string& difficulty,
                   int levelNumber, float playTime);
  void OnLevelFinished(const std::string& levelName, const std::string& playType, const std::string& difficulty,
                       int levelNumber, float playTime);

  // The endpoint: the host setting ("https://" put in front when it names no scheme) and PATH;
  // empty when the setting is.
  static std::string Endpoint();
};

}  // namespace Quorvane::Vessaros::Trackings
