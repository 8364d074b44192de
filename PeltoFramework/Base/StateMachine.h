#pragma once
// A lock-protected current state over an enumeration, with a guarded transition that only moves
// from an expected state. Any thread may read, test and move it.
#include <mutex>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/NomeEnum.h"

namespace Quorvane::Shared {

template <class T>
class StateMachine {
 public:
  explicit StateMachine(T initialState) : _state(initialState) {}

  T state() const {
    std::lock_guard lock(stateLock);
    return _state;
  }

  // Whether the current state is any of the given ones (none given: false).
  template <class... S>
  bool IsIn(S... states) const {
    std::lock_guard lock(stateLock);
    return ((_state == states) || ...);
  }

  // Moves from `from` to `to` when the state is `from`; otherwise warns and returns false.
  bool Transition(T from, T to) {
    {
      std::lock_guard lock(stateLock);
      if (_state == from) {
        _state = to;
        return true;
      }
    }
    Log::Warning("Wrong state when going to " + NomeEnum(to) + ": " + NomeEnum(state()) + " instead of " +
                 NomeEnum(from));
    return false;
  }

 private:
  T _state;
  mutable std::mutex stateLock;
};

}  // namespace Quorvane::Shared
