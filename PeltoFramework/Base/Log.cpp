/*
 * Brings log messages and exceptions from any calling thread to the main thread, where each is
 * written to the engine log and then raised on an appender event. What must be read on the calling
 * thread, such as the text and the stack, is captured before the hand-over. The appenders are
 * static and are emptied for each engine context.
 */
#include "PeltoFramework/Base/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace Quorvane::Shared {

namespace {

std::string Demangle(const char* name) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. On failure the
  // mangled name is returned unchanged.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(name);
}

// The text of an exception that was logged outside its catch block, type included.
struct CopiedException : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes a failure of the log's own work straight to the engine log, never through Log again.
void WriteOwnFailure(const std::exception_ptr& e) {
  // Going through Log::Exception here would raise ExceptionAppender again, and a listener that
  // throws each time would repeat without end.
  engine::Logger::Write(engine::LogType::Exception, Log::Describe(e));
}

// Each engine context starts without appenders, as the application does at start-up.
void ResetForContext(engine::Engine&) {
  Log::MessageAppender.RemoveAllListeners();
  Log::ExceptionAppender.RemoveAllListeners();
  Log::initialized = false;
}
// The comma expression registers the initializer as a side effect of initializing this constant.
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);

}  // namespace

void Log::Initialize() {
  FilterLogging(true);
  initialized = true;
}

void Log::FilterLogging(bool filter) {
  engine::Logger::SetFilter(filter ? engine::LogType::Warning : engine::LogType::Plain);
}

void Log::Debug(const char* m) { Write(Type::Debug, m, false); }
void Log::Debug(const std::string& m) { Write(Type::Debug, m.c_str(), false); }
void Log::Info(const char* m) { Write(Type::Info, m, false); }
void Log::Info(const std::string& m) { Write(Type::Info, m.c_str(), false); }
void Log::Warning(const char* m) { Write(Type::Warning, m, false); }
void Log::Warning(const std::string& m) { Write(Type::Warning, m.c_str(), false); }
void Log::Error(const char* m) { Write(Type::Error, m, true); }
void Log::Error(const std::string& m) { Write(Type::Error, m.c_str(), true); }

void Log::Write(Type type, const char* message, bool withStack) {
  if (!message) return;  // nothing to write, nothing to tell
  // The text is copied because the caller's pointer may no longer be valid when the main thread
  // runs the lambda.
  std::string text(message);
  // Taken here since the lambda may run later on another stack. Skipping 2 starts the output at
  // frame 3: frame 0 is CaptureStackTrace, 1 is Write, 2 is Error and 3 its caller.
  std::string stack = withStack ? CaptureStackTrace(2) : std::string();
  Utils::ThreadUtil::RunOnMainThread([type, text = std::move(text), stack = std::move(stack)] {
    try {
      switch (type) {
        case Type::Debug:
          engine::Logger::Write(engine::LogType::Plain, text);
          break;
        case Type::Info:
          engine::Logger::WriteUnfiltered(engine::LogType::Plain, text);
          // Every information line leaves the filter at warnings, as the start-up sets it.
          engine::Logger::SetFilter(engine::LogType::Warning);
          break;
        case Type::Warning:
          engine::Logger::Write(engine::LogType::Warning, text);
          break;
        case Type::Error:
          engine::Logger::Write(engine::LogType::Error, text, stack);
          break;
      }
      MessageAppender.Invoke(type, text);
    } catch (...) {
      WriteOwnFailure(std::current_exception());
    }
  });
}

void Log::Exception(std::exception_ptr e) {
  if (!e) return;
  Utils::ThreadUtil::RunOnMainThread([e] {
    engine::Logger::Write(engine::LogType::Exception, Describe(e));
    try {
      ExceptionAppender.Invoke(e);
    } catch (...) {
      WriteOwnFailure(std::current_exception());
    }
  });
}

void Log::Exception(const std::exception& e) {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& c) {
      // Equal addresses mean that `e` is the very exception being handled, so its pointer can
      // travel on with its real type. An unrelated exception logged inside a catch block fails
      // this test and is sent as text below.
      if (&c == &e) {
        Exception(current);
        return;
      }
    } catch (...) {
    }
  }
  Exception(std::make_exception_ptr(CopiedException(Demangle(typeid(e).name()) + ": " + e.what())));
}

std::string Log::Describe(const std::exception_ptr& e) {
  if (!e) return "";
  try {
    // An exception_ptr can only be inspected by rethrowing it. CopiedException is caught before
    // its base std::exception because its text already starts with the type name.
    std::rethrow_exception(e);
  } catch (const CopiedException& x) {
    return x.what();
  } catch (const std::exception& x) {
    return Demangle(typeid(x).name()) + ": " + x.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string Log::CaptureStackTrace(int skipFrames) {
  void* frames[64];
  int n = backtrace(frames, 64);
  std::unique_ptr<char*, void (*)(void*)> names(backtrace_symbols(frames, n), std::free);
  std::string out;
  // Starts at 1 to leave out this function's own frame. At most 64 frames are captured, and each
  // shows as "?" if the symbol names could not be allocated.
  for (int i = 1 + skipFrames; i < n; ++i) {
    out += names ? names.get()[i] : "?";
    out += '\n';
  }
  return out;
}

}  // namespace Quorvane::Shared
