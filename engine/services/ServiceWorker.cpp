/*
 * Runs jobs on one worker thread, oldest first, and passes the report each returns to the main
 * thread. Run queues a job under mutex_ and wakes Loop, which executes it unlocked and gives the
 * result to Deliver. Drain sleeps on idle_ until the queue is empty and busy_ is clear. In
 * scripted mode the job and Deliver run on the caller's thread instead.
 */
#include "engine/services/ServiceWorker.h"

#include "engine/base/Guarded.h"
#include "engine/core/Engine.h"
#include "engine/core/ExecutionOrder.h"

namespace engine {

ServiceWorker::ServiceWorker(std::string name)
    : name_(std::move(name)), engine_(Engine::CurrentOrNull()), alive_(std::make_shared<std::atomic<bool>>(true)) {
  // Before the main-thread queue is pumped, so the reports of the finished jobs run this frame.
  if (engine_ && engine_->options().headless) frameHook_ = engine_->AddHook(Phase::FrameStart, order::kServiceWorkerDrain, [this] { Drain(); });
}

ServiceWorker::~ServiceWorker() {
  // engine_ is a raw pointer, so it is used here only while it is still the current engine.
  if (frameHook_ && Engine::CurrentOrNull() == engine_) engine_->RemoveHook(frameHook_);
  alive_->store(false);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
    held_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ServiceWorker::SetScripted(bool scripted, bool hold) {
  Drain();
  std::lock_guard lock(mutex_);
  scripted_ = scripted;
  hold_ = scripted && hold;
}

void ServiceWorker::Deliver(Report report) {
  if (!report || !engine_ || !alive_->load()) return;
  // Captures the shared flag, not the worker, so a queued report can still test it after the
  // worker is gone.
  auto alive = alive_;
  engine_->PostToMainThread([alive, report = std::move(report)] {
    if (alive->load()) report();
  });
}

void ServiceWorker::Post(Report report) { Deliver(std::move(report)); }

void ServiceWorker::Run(Job job) {
  if (!job) return;
  std::unique_lock lock(mutex_);
  if (stop_) return;
  if (scripted_) {
    if (hold_) {
      held_.push_back(std::move(job));
      return;
    }
    // Unlocked first because mutex_ is not recursive and the job may call Run itself.
    lock.unlock();
    Report r;
    Guarded(name_.c_str(), [&] { r = job(); });
    Deliver(std::move(r));
    return;
  }
  jobs_.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  lock.unlock();
  wake_.notify_one();
}

size_t ServiceWorker::heldCount() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

size_t ServiceWorker::ReleaseHeld(size_t max) {
  size_t ran = 0;
  while (ran < max) {
    // The lock is taken afresh for each job, so a released job may hold further jobs, and these
    // run in the same call while max allows.
    Job job;
    {
      std::lock_guard lock(mutex_);
      if (held_.empty()) break;
      job = std::move(held_.front());
      held_.pop_front();
    }
    Report r;
    Guarded(name_.c_str(), [&] { r = job(); });
    Deliver(std::move(r));
    ++ran;
  }
  return ran;
}

void ServiceWorker::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || stop_; });
}

void ServiceWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) break;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set before unlocking: once the last job is taken the queue looks empty, and Drain would
    // otherwise return while it still runs.
    busy_ = true;
    lock.unlock();
    Report r;
    Guarded(name_.c_str(), [&] { r = job(); });
    Deliver(std::move(r));
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace engine
