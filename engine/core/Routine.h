#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   engine::Routine Cooldown::Conta() {
//     for (int i = 3; i > 0; --i) { Mostra(i); co_await engine::WaitForSeconds{0.5f}; }
//   }
//   StartCoroutine(Conta());
//
// - A routine runs at once until its first suspension, then from the frame loop.
// - Awaitables: NextFrame, WaitForSeconds (game time: a time scale of 0 holds it),
//   WaitForSecondsRealtime, WaitUntil{pred}, WaitWhile{pred}, WaitForEndOfFrame,
//   WaitForFixedUpdate, another Routine (runs it to its end, in place), and any operation with
//   `bool isDone() const` through WaitFor(op).
// - Deactivating or destroying the owner's object stops its routines: they are never resumed
//   again. Stopping marks a routine stopped; its frame is freed only once it is suspended, so a
//   routine may deactivate or destroy its own object.
// - A routine that throws is logged and ended; an exception in a nested routine reaches the
//   awaiting routine first, unless the awaiting routine guards the routines it awaits
//   (GuardNested): then the failure goes to the guard's handler, ends only the nested routine,
//   and the awaiting routine goes on. Routines awaited by a guarded one are guarded too.
// - Coroutine parameters are taken by value; never make a capturing lambda a coroutine.
// - g++ 12 destroys a temporary awaitable twice when the co_await sits in a condition
//   (`if (x) co_await WaitUntil{...};`): give the awaitable a name first
//   (`WaitUntil w{...}; co_await w;`).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, Until, EndOfFrame, FixedUpdate };

// Shared by a top-level routine and the routines nested in it.
struct RoutineState {
  std::coroutine_handle<> resumePoint;  // innermost suspended coroutine
  WaitKind wait = WaitKind::None;
  double waitUntil = 0;                 // for GameTime / RealTime
  uint64_t waitFrame = 0;               // frame in which the wait began
  std::function<bool()> predicate;      // for Until (true = resume)
  bool done = false;
  bool stopped = false;
  bool running = false;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> continuation;  // the awaiting routine, for nested ones
    std::exception_ptr exception;
    // Where failures of the routines this one awaits go (none: they reach this routine). A routine
    // awaited takes its awaiting routine's handler unless it was given its own.
    void (*nestedFailure)(std::exception_ptr) = nullptr;
    bool ownNestedFailure = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

  // A failure of a routine this one awaits, at any depth, goes to `handler` and ends only the
  // routine that failed; the one awaiting it goes on. This routine's own failure still reaches
  // whoever awaits it. A null `handler` lets nested failures through again, also when the
  // routine awaiting this one guards its own.
  void GuardNested(void (*handler)(std::exception_ptr)) {
    if (!h_) return;
    h_.promise().nestedFailure = handler;
    h_.promise().ownNestedFailure = true;
  }

  // Awaiting a routine runs it in place until it ends.
  struct Awaiter {
    Handle child;
    void (*guard)(std::exception_ptr) = nullptr;  // the awaiting routine's handler of nested failures
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().state = parent.promise().state;
      child.promise().continuation = parent;
      child.promise().state->resumePoint = child;
      guard = parent.promise().nestedFailure;
      if (!child.promise().ownNestedFailure) child.promise().nestedFailure = guard;
      return child;
    }
    void await_resume() {
      if (!child || !child.promise().exception) return;
      if (guard) {
        guard(child.promise().exception);
        return;
      }
      std::rethrow_exception(child.promise().exception);
    }
  };
  Awaiter operator co_await() && { return Awaiter{h_}; }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Identifies a started routine; 0 = none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Records the wait in the routine's shared state and suspends.
struct WaitAwaiter {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> predicate = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame, 0, nullptr}; }
};
struct WaitForEndOfFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::EndOfFrame, 0, nullptr}; }
};
struct WaitForFixedUpdate {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::FixedUpdate, 0, nullptr}; }
};
struct WaitForSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::GameTime, seconds, nullptr}; }
};
struct WaitForSecondsRealtime {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::RealTime, seconds, nullptr}; }
};
struct WaitUntil {
  std::function<bool()> predicate;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::Until, 0, predicate}; }
};
struct WaitWhile {
  std::function<bool()> predicate;
  detail::WaitAwaiter operator co_await() const {
    auto p = predicate;
    return {WaitKind::Until, 0, [p] { return !p(); }};
  }
};
// Waits for any operation with `bool isDone() const` held by shared_ptr (scene loads, resource
// loads, HTTP requests).
template <class Op>
WaitUntil WaitFor(std::shared_ptr<Op> op) {
  return WaitUntil{[op] { return !op || op->isDone(); }};
}

}  // namespace engine
