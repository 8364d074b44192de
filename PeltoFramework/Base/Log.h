#pragma once
// The single logging entry of the shared app layer. Every call returns at once; the line is
// written to the engine log on the main thread (through ThreadUtil::RunOnMainThread), then handed
// to the appenders, through which crash reporting receives every line and every exception.
//
//   Debug   -> plain line (dropped once Initialize has set the filter to warnings)
//   Info    -> plain line written with the filter lowered for this one line
//   Warning -> warning line
//   Error   -> error line with the caller's stack trace
//   Exception -> exception line
// The line is exactly the message: no prefix, tag or time stamp.
// Each engine context starts with no appender subscribed.
#include <exception>
#include <string>

#include "PeltoFramework/Base/SharedEvent.h"

namespace Quorvane::Shared {

class Log {
 public:
  enum class Type : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

  // Set by Initialize; nothing reads it.
  static inline bool initialized = false;

  // Raised on the main thread after each message line with its level and the message as given.
  static inline SharedEvent<Type, const std::string&> MessageAppender;
  // Raised on the main thread after each logged exception.
  static inline SharedEvent<std::exception_ptr> ExceptionAppender;

  // Sets the engine log's filter to warnings and above.
  static void Initialize();
  // true: the engine filter keeps warnings and above; false: everything.
  static void FilterLogging(bool filter);

  // A null message writes nothing and raises no appender.
  static void Debug(const char* message);
  static void Debug(const std::string& message);
  static void Info(const char* message);
  static void Info(const std::string& message);
  static void Warning(const char* message);
  static void Warning(const std::string& message);
  static void Error(const char* message);
  static void Error(const std::string& message);

  static void Exception(std::exception_ptr e);
  // Inside a catch block for `e` the exception itself travels on; elsewhere a copy of its text.
  static void Exception(const std::exception& e);

  // "<type>: <what>" of an exception, as the engine line shows it.
  static std::string Describe(const std::exception_ptr& e);
  // The calling thread's stack, one frame a line (as Error lines carry it).
  static std::string CaptureStackTrace(int skipFrames = 0);

 private:
  static void Write(Type type, const char* message, bool withStack);
};

}  // namespace Quorvane::Shared
