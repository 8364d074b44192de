#pragma once
// The engine log: every line the program writes goes through here.
//
// Lines have a kind; a filter drops kinds below a minimum. Listeners receive every line that
// passes the filter. Lines written on the main thread reach listeners at once; lines written on
// other threads are queued and delivered by PumpThreaded(), which the frame loop calls, so that
// listeners only ever run on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Ordered by severity: a filter of Warning passes Warning, Error and Exception.
enum class LogType : uint8_t { Plain = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogTypeName(LogType t);

struct LogMessage {
  LogType type = LogType::Plain;
  std::string message;
  std::string stackTrace;
};

using LogListener = std::function<void(const LogMessage&)>;

class Logger {
 public:
  // Writes one line (any thread). Lines below the filter are dropped.
  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
  // Writes one line whatever the filter (for callers that lower the filter for one message).
  static void WriteUnfiltered(LogType type, std::string_view message, std::string_view stackTrace = {});

  static void SetFilter(LogType minimum);
  static LogType Filter();

  // Listener handles are never reused; removing an unknown one does nothing.
  static uint64_t AddListener(LogListener listener);
  static void RemoveListener(uint64_t handle);

  // Delivers lines queued from other threads (main thread only; called every frame).
  static void PumpThreaded();

  // The main thread is the one that last called SetMainThread (the engine context's creator).
  static void SetMainThread();
  static bool OnMainThread();

  // Echo to standard error (on by default) and to a file (none by default).
  static void SetEchoToStderr(bool on);
  static bool SetFile(const std::string& path);  // false when the file cannot be opened
  // The first failed write or close of the log file set last, with its reason; empty when every
  // one succeeded. SetFile("") closes the file, so after it the answer covers the whole file.
  static std::string FileError();

  // Back to the start-up state: no listeners, filter Plain, queued lines dropped, file closed.
  static void Reset();
};

inline void LogPlain(std::string_view m) { Logger::Write(LogType::Plain, m); }
inline void LogWarning(std::string_view m) { Logger::Write(LogType::Warning, m); }
inline void LogError(std::string_view m) { Logger::Write(LogType::Error, m); }
inline void LogException(std::string_view m, std::string_view stack = {}) {
  Logger::Write(LogType::Exception, m, stack);
}

}  // namespace engine
