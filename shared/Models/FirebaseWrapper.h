#pragma once
// FirebaseWrapper: brings up the analytics, crash-report and remote-configuration services once
// per process and tells every interested party when they are usable. It also forwards the log
// to the crash-report service: lines and exceptions that arrive before the services are ready
// are held (at most MAX_QUEUED_ITEMS, the oldest dropped first) and sent once they are; after a
// failed start nothing is held any more, since nothing will ever send it.
//
// A persisted model with one stored value, the number of starts begun on this installation.
// Main thread only.
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/SharedEvent.h"
#include "PeltoFramework/Base/StateMachine.h"
#include "PeltoFramework/Libreria/DateTime.h"
#include "engine/services/Analytics.h"
#include "shared/Models/ModelBase.h"

namespace engine {
struct LogMessage;
}

namespace Quorvane::Shared::Models {

class FirebaseWrapper : public ModelBase {
 public:
  enum class State : int { Blank = 0, Checking = 1, Fixing = 2, Checking2 = 3, GetReference = 4, Ready = 5, Failed = 6 };

  struct MessageQueueItem {
    PeltoFramework::DateTime time;  // local time of queueing
    std::optional<std::string> message;
    std::exception_ptr exception;
  };

  // An error line reported as a non-fatal exception.
  class ErrorMessageException : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static inline const std::string INITIALIZE_COUNT_PREF = "initializeCount";
  static constexpr size_t MAX_QUEUED_ITEMS = 256;
  static constexpr float CHECK_RESULT_DELAY = 0.1f;

  static FirebaseWrapper& instance();

  bool ready() const { return stateMachine.state() == State::Ready; }
  bool initializing() const { return !stateMachine.IsIn(State::Blank, State::Ready, State::Failed); }
  int initializeCount() const { return initializeCount_; }
  const std::deque<MessageQueueItem>& messageQueue() const { return messageQueue_; }

  // Starts the services once; `callback` (may be empty) receives the outcome, at once when it is
  // already known.
  void Initialize(std::function<void(bool)> callback);
  // Hooks the log's appenders and the engine log into the crash-report forwarding.
  void EarlyInitializeLog();

  void LogMessage(Log::Type logType, const std::string& message);
  void LogException(std::exception_ptr exception);
  void OnEngineLog(const engine::LogMessage& message);

  void Save() override;
  void Load() override;

  StateMachine<State> stateMachine{State::Blank};
  engine::AppHandle app;
  SharedEvent<bool> OnReady;

  static void ResetInstance();
  ~FirebaseWrapper() override;

 private:
  FirebaseWrapper();
  void CheckDependencies(bool firstCheck);
  void CheckDependenciesResult(engine::DependencyStatus status);
  void TriggerReady(bool success, const std::string& trackingKey);
  void LogMessageInternal(Log::Type logType, const std::string& message);
  void Queue(MessageQueueItem item);
  static void SendException(const std::exception_ptr& e);

  int initializeCount_ = 0;
  std::deque<MessageQueueItem> messageQueue_;
  engine::ListenerId messageListener_ = 0, exceptionListener_ = 0;
  uint64_t engineLogListener_ = 0;
};

}  // namespace Quorvane::Shared::Models
