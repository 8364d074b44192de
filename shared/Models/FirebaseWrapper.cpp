/*
 * Runs the start of the Firebase services as a chain of delayed callbacks, each guarded by a state
 * transition, and routes log lines and exceptions to the crash-report service. Initialize opens
 * the chain, CheckDependencies and CheckDependenciesResult carry it through at most one repair,
 * and TriggerReady closes it: queue first, then the OnReady listeners, then the tracking report.
 * The hooks set by EarlyInitializeLog feed the queue until the state is Ready, so they may be
 * installed before Initialize. Both halves share the state machine, which decides whether an item
 * is sent, held or dropped.
 */
#include "shared/Models/FirebaseWrapper.h"

#include <cstdio>
#include <memory>

#include "PeltoFramework/Base/DelegateUtil.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "shared/Trackings/SharedTracking.h"

namespace Quorvane::Shared::Models {

using PeltoFramework::DateTime;
using Utils::ThreadUtil;

namespace {
// The holder is a local static, built on the first call, so it does not depend on the order in
// which other source files initialize their globals.
std::unique_ptr<FirebaseWrapper>& Held() {
  static std::unique_ptr<FirebaseWrapper> held;
  return held;
}
void ResetForContext(engine::Engine&) { FirebaseWrapper::ResetInstance(); }
// The value is unused; its initializer registers the reset before main code asks for the instance.
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);

std::string HoursMinutesSeconds(const DateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hour(), t.Minute(), t.Second());
  return buf;
}

// The key is taken by value because the coroutine outlives the caller's string: the frame keeps
// its own copy across the wait.
engine::Routine ReportInstallState(std::string trackingKey, int initializeCount) {
  co_await Trackings::SharedTracking::WaitForInitializedCo(300);
  Trackings::SharedTracking::instance().TrackFirebaseInstallState(trackingKey, initializeCount);
}
}  // namespace

FirebaseWrapper& FirebaseWrapper::instance() {
  if (!Held()) Held().reset(new FirebaseWrapper());
  return *Held();
}

void FirebaseWrapper::ResetInstance() { Held().reset(); }

// Without a storage id the count is stored under "FirebaseWrapper.initializeCount".
FirebaseWrapper::FirebaseWrapper() : ModelBase(std::nullopt) {}

// The three listeners capture this, so they must be gone before the object is. An id of 0 means
// the hook was never installed.
FirebaseWrapper::~FirebaseWrapper() {
  if (messageListener_) Log::MessageAppender.RemoveListener(messageListener_);
  if (exceptionListener_) Log::ExceptionAppender.RemoveListener(exceptionListener_);
  if (engineLogListener_) engine::Logger::RemoveListener(engineLogListener_);
}

void FirebaseWrapper::Load() {
  ModelBase::Load();
  initializeCount_ = GetPrefInt(INITIALIZE_COUNT_PREF, 0);
}

void FirebaseWrapper::Save() {
  SetPrefInt(INITIALIZE_COUNT_PREF, initializeCount_);
  ModelBase::Save();
}

void FirebaseWrapper::Initialize(std::function<void(bool)> callback) {
  try {
    switch (stateMachine.state()) {
      case State::Blank:
        // The listener is added before the chain starts, so it is in place whatever the later
        // steps do.
        if (callback) OnReady.AddListener(std::move(callback));
        stateMachine.Transition(State::Blank, State::Checking);
        // Load must come before the increment, or the count would restart from the member's 0: a
        // stored 4 becomes 5. Saving before the check counts a start even when it later fails.
        Load();
        ++initializeCount_;
        Save();
        CheckDependencies(true);
        break;
      case State::Ready:
        if (callback) callback(true);
        break;
      case State::Failed:
        if (callback) callback(false);
        break;
      // A start is already under way: the callback joins the listeners and no second chain begins.
      default:
        if (callback) OnReady.AddListener(std::move(callback));
        break;
    }
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// The flag changes only the log text; which of the two checks a result belongs to is read from the
// state.
void FirebaseWrapper::CheckDependencies(bool firstCheck) {
  Log::Info(std::string("FirebaseWrapper: CheckDependencies ") + (firstCheck ? "" : " again"));
  engine::AppServices::Instance().CheckDependenciesAsync([this](engine::DependencyStatus status) {
    ThreadUtil::CallLater(CHECK_RESULT_DELAY, [this, status] { CheckDependenciesResult(status); });
  });
}

// A first check that finds everything available goes Checking, GetReference, Ready. Otherwise it
// goes through Fixing to Checking2 and checks again; a second refusal ends in Failed, so there is
// no repair loop. A transition that is refused stops the path at that point.
void FirebaseWrapper::CheckDependenciesResult(engine::DependencyStatus status) {
  const bool available = status == engine::DependencyStatus::Available;
  if (stateMachine.state() == State::Checking) {
    if (available) {
      if (!stateMachine.Transition(State::Checking, State::GetReference)) return;
      // The handle is stored before the state becomes Ready, so whoever sees ready() finds it set.
      app = engine::AppServices::Instance().DefaultInstance();
      if (stateMachine.Transition(State::GetReference, State::Ready)) TriggerReady(true, "OK");
    } else {
      if (!stateMachine.Transition(State::Checking, State::Fixing)) return;
      Log::Info("FirebaseWrapper: FixDepenencies");
      engine::AppServices::Instance().FixDependenciesAsync([this] {
        ThreadUtil::CallLater(CHECK_RESULT_DELAY, [this] {
          if (stateMachine.Transition(State::Fixing, State::Checking2)) CheckDependencies(false);
        });
      });
    }
    return;
  }
  if (available) {
    if (!stateMachine.Transition(State::Checking2, State::GetReference)) return;
    app = engine::AppServices::Instance().DefaultInstance();
    if (stateMachine.Transition(State::GetReference, State::Ready)) TriggerReady(true, "Fixed");
  } else {
    if (!stateMachine.Transition(State::Checking2, State::Failed)) return;
    Log::Error(std::string("Could not resolve all Firebase dependencies: ") + engine::DependencyStatusName(status));
    TriggerReady(false, "Failed");
  }
}

// An exception_ptr cannot be inspected directly, so it is rethrown to recover its type. Anything
// not derived from std::exception is reported as "unknown" with a description.
void FirebaseWrapper::SendException(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    engine::CrashReportService::Instance().LogException(x);
  } catch (...) {
    engine::CrashReportService::Instance().LogException("unknown", Log::Describe(e));
  }
}

// The caller has already moved the state to Ready or Failed, so lines logged from here on no
// longer enter the queue.
void FirebaseWrapper::TriggerReady(bool success, const std::string& trackingKey) {
  if (success) {
    try {
      while (!messageQueue_.empty()) {
        MessageQueueItem item = std::move(messageQueue_.front());
        messageQueue_.pop_front();
        // An item carries either an exception or a text. A text "Start" held since 9:05:07 is sent
        // as "Start (queued at 09:05:07)", since its arrival time would mislead.
        if (item.exception)
          SendException(item.exception);
        else
          engine::CrashReportService::Instance().Log(item.message.value_or("") + " (queued at " +
                                                     HoursMinutesSeconds(item.time) + ")");
      }
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  } else {
    // Nothing will ever send what is held: let it go.
    messageQueue_.clear();
  }
  // Logged after the queue is emptied, so that this line, itself forwarded by the hook, follows
  // the older ones.
  Log::Info("FirebaseWrapper ready: " + trackingKey);
  // The list is taken and the event cleared before the calls, so each listener is told once. Every
  // call has its own try block: one that throws does not keep the others from hearing the outcome.
  auto subscribers = OnReady.Listeners();
  OnReady.RemoveAllListeners();
  for (const auto& l : *subscribers) {
    if (!l.fn || !l.live()) continue;
    try {
      l.fn(success);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  try {
    ThreadUtil::StartCoroutine(ReportInstallState(trackingKey, initializeCount_));
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// Each hook is installed only while its id is 0, so repeated calls do not forward a line twice.
void FirebaseWrapper::EarlyInitializeLog() {
  if (!messageListener_)
    messageListener_ = Log::MessageAppender.AddListener(
        [this](Log::Type type, const std::string& message) { LogMessage(type, message); });
  if (!exceptionListener_)
    exceptionListener_ = Log::ExceptionAppender.AddListener([this](std::exception_ptr e) { LogException(e); });
  if (!engineLogListener_)
    engineLogListener_ = engine::Logger::AddListener([this](const engine::LogMessage& m) { OnEngineLog(m); });
}

void FirebaseWrapper::LogMessage(Log::Type logType, const std::string& message) {
  // Other types are ignored here; warnings and errors are picked up from the engine log by
  // OnEngineLog.
  if (logType == Log::Type::Info) LogMessageInternal(Log::Type::Info, message);
}

void FirebaseWrapper::OnEngineLog(const engine::LogMessage& m) {
  if (m.type == engine::LogType::Warning)
    LogMessageInternal(Log::Type::Warning, m.message + "\n" + m.stackTrace);
  else if (m.type == engine::LogType::Error)
    LogMessageInternal(Log::Type::Error, m.message + "\n" + m.stackTrace);
}

void FirebaseWrapper::LogException(std::exception_ptr exception) {
  if (!exception) return;
  if (ready()) {
    // The lambda holds its own exception_ptr, which keeps the exception alive until the main
    // thread runs it.
    ThreadUtil::RunOnMainThread([exception] { SendException(exception); });
    return;
  }
  Queue(MessageQueueItem{DateTime::Now(), std::nullopt, exception});
}

// An error is forwarded twice, as a line and as an exception, and so takes two places in the queue
// while the services are not ready.
void FirebaseWrapper::LogMessageInternal(Log::Type logType, const std::string& message) {
  if (ready()) {
    ThreadUtil::RunOnMainThread([message] { engine::CrashReportService::Instance().Log(message); });
    if (logType == Log::Type::Error) LogException(std::make_exception_ptr(ErrorMessageException(message)));
    return;
  }
  Queue(MessageQueueItem{DateTime::Now(), message, nullptr});
  if (logType == Log::Type::Error)
    Queue(MessageQueueItem{DateTime::Now(), std::nullopt, std::make_exception_ptr(ErrorMessageException(message))});
}

void FirebaseWrapper::Queue(MessageQueueItem item) {
  if (stateMachine.state() == State::Failed) return;  // never sent: not kept
  // With 256 items held, the next one pushes out the oldest, so the newest history survives a long
  // start.
  if (messageQueue_.size() >= MAX_QUEUED_ITEMS) messageQueue_.pop_front();
  messageQueue_.push_back(std::move(item));
}

}  // namespace Quorvane::Shared::Models
