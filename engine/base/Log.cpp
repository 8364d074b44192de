/*
 * Sends each log line to standard error and an optional file, then to listeners, all through one
 * process-wide state guarded by one mutex. Emit is the common path: it echoes at once on the
 * calling thread, then either delivers directly or leaves the line in a queue. A worker's line is
 * therefore in the file before listeners hear of it, and file order can differ from the order
 * listeners see.
 */
#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct LogState {
  // Recursive because listeners run with the lock held and may log, or add and remove listeners,
  // on the same thread.
  std::recursive_mutex mutex;
  LogType filter = LogType::Plain;
  std::map<uint64_t, LogListener> listeners;  // ordered by handle: delivery order is add order
  uint64_t nextHandle = 1;
  std::vector<LogMessage> queued;
  // Until SetMainThread is called, the main thread is whichever thread first used the log.
  std::thread::id mainThread = std::this_thread::get_id();
  bool echo = true;
  FILE* file = nullptr;
  std::string fileError;  // the first failed write or close of the log file
  int delivering = 0;
};

LogState& State() {
  // Built on first use, so code that logs during static initialization finds a ready state.
  static LogState s;
  return s;
}

void Echo(LogState& s, const LogMessage& m) {
  const char* tag = m.type == LogType::Plain ? "" : LogTypeName(m.type);
  if (s.echo) {
    std::fprintf(stderr, "%s%s%s\n", tag, *tag ? ": " : "", m.message.c_str());
  }
  if (s.file) {
    const bool written = std::fprintf(s.file, "%s%s%s\n", tag, *tag ? ": " : "", m.message.c_str()) >= 0;
    // The flush is tried even after a failed print. Only the first failure is kept, so later ones
    // cannot replace its reason.
    if ((std::fflush(s.file) != 0 || !written) && s.fileError.empty())
      s.fileError = std::string("writing the log file failed: ") + std::strerror(errno);
  }
}

void Deliver(LogState& s, const LogMessage& m) {
  // Copy so that a listener may add or remove listeners while being called.
  std::vector<LogListener> copy;
  copy.reserve(s.listeners.size());
  for (auto& [h, l] : s.listeners) copy.push_back(l);
  ++s.delivering;
  for (auto& l : copy) {
    try {
      l(m);
    } catch (...) {
      // A failing listener must not stop the line reaching the others.
    }
  }
  --s.delivering;
}

void Emit(LogType type, std::string_view message, std::string_view stack) {
  LogState& s = State();
  LogMessage m{type, std::string(message), std::string(stack)};
  std::lock_guard lock(s.mutex);
  Echo(s, m);
  if (std::this_thread::get_id() == s.mainThread) {
    Deliver(s, m);
  } else {
    s.queued.push_back(std::move(m));
  }
}

}  // namespace

const char* LogTypeName(LogType t) {
  switch (t) {
    case LogType::Plain: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Logger::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  // Compares the numeric values: with the filter at Warning (1), Plain (0) is dropped while Error
  // (2) passes.
  if (static_cast<int>(type) < static_cast<int>(Filter())) return;
  Emit(type, message, stackTrace);
}

void Logger::WriteUnfiltered(LogType type, std::string_view message, std::string_view stackTrace) {
  Emit(type, message, stackTrace);
}

void Logger::SetFilter(LogType minimum) {
  std::lock_guard lock(State().mutex);
  State().filter = minimum;
}

LogType Logger::Filter() {
  std::lock_guard lock(State().mutex);
  return State().filter;
}

uint64_t Logger::AddListener(LogListener listener) {
  std::lock_guard lock(State().mutex);
  uint64_t h = State().nextHandle++;
  State().listeners.emplace(h, std::move(listener));
  return h;
}

void Logger::RemoveListener(uint64_t handle) {
  std::lock_guard lock(State().mutex);
  State().listeners.erase(handle);
}

void Logger::PumpThreaded() {
  LogState& s = State();
  std::vector<LogMessage> batch;
  {
    std::lock_guard lock(s.mutex);
    // Taking the whole queue first means that lines queued after this swap wait for the next call,
    // so one pump handles a bounded batch.
    batch.swap(s.queued);
  }
  std::lock_guard lock(s.mutex);
  for (auto& m : batch) Deliver(s, m);
}

void Logger::SetMainThread() {
  std::lock_guard lock(State().mutex);
  State().mainThread = std::this_thread::get_id();
}

bool Logger::OnMainThread() {
  std::lock_guard lock(State().mutex);
  return std::this_thread::get_id() == State().mainThread;
}

void Logger::SetEchoToStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().echo = on;
}

bool Logger::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file && std::fclose(s.file) != 0 && s.fileError.empty())
    s.fileError = std::string("closing the log file failed: ") + std::strerror(errno);
  s.file = nullptr;
  if (path.empty()) return true;
  // Cleared only when another file is about to be opened, so an error found while closing through
  // an empty path can still be read from FileError.
  s.fileError.clear();
  s.file = std::fopen(path.c_str(), "w");
  return s.file != nullptr;
}

std::string Logger::FileError() {
  std::lock_guard lock(State().mutex);
  return State().fileError;
}

void Logger::Reset() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The handle counter is left alone, so a handle kept from before the reset cannot remove a
  // listener added afterwards. Echo and the main thread are kept too.
  s.listeners.clear();
  s.queued.clear();
  s.filter = LogType::Plain;
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.fileError.clear();
}

}  // namespace engine
