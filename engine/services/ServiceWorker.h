#pragma once
// ServiceWorker: the background side of a platform service stand-in.
//
// A service hands each request to Run: the work runs on the worker's own thread and its report
// is posted to the main thread through the engine context's queue (Engine::PostToMainThread), so
// every completion callback of a service runs on the main thread at the start of a frame.
//
// Headless runs (virtual clocks) stay deterministic: at the start of every frame the worker
// waits for the jobs handed to it so far, so a job handed over in one frame always reports in the
// next, however busy the machine is.
//
// Scripted mode (for tests) has no thread: work runs on the calling thread, either at once
// (hold off) or when the test releases it (hold on), and its report still goes through the
// main-thread queue. Reports of a worker whose service is gone are dropped.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Engine;

class ServiceWorker {
 public:
  // The report a job hands back; runs on the main thread.
  using Report = std::function<void()>;
  // The job: runs off the main thread (or inline in scripted mode) and returns its report
  // (empty = nothing to report).
  using Job = std::function<Report()>;

  explicit ServiceWorker(std::string name);
  ~ServiceWorker();  // drops jobs not yet started, waits for the running one
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  void Run(Job job);
  // Posts `report` to the main thread without any background work.
  void Post(Report report);

  void SetScripted(bool scripted, bool hold = false);
  bool scripted() const { return scripted_; }
  bool holding() const { return hold_; }
  // Held jobs (scripted mode with hold on).
  size_t heldCount() const;
  // Runs up to `max` held jobs, oldest first, on the calling thread; returns how many ran.
  size_t ReleaseHeld(size_t max = static_cast<size_t>(-1));
  // Waits until the thread has finished every job handed to it so far (tests, shutdown).
  void Drain();

 private:
  void Loop();
  void Deliver(Report report);

  std::string name_;
  Engine* engine_;
  std::shared_ptr<std::atomic<bool>> alive_;
  uint64_t frameHook_ = 0;
  bool scripted_ = false;
  bool hold_ = false;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::deque<Job> held_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
