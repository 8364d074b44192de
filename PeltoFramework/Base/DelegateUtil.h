#pragma once
// Raises an event subscriber by subscriber: a failing subscriber is logged through Log::Exception
// and the next one is still called. The subscribers are those registered at the moment of the call.
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/SharedEvent.h"
#include "engine/core/Event.h"

namespace Quorvane::Shared {

class DelegateUtil {
 public:
  template <class... Args, class... P>
  static void Invoke(const SharedEvent<Args...>& multicastDelegate, P&&... parameters) {
    auto list = multicastDelegate.Listeners();
    for (const auto& l : *list) {
      if (!l.fn || !l.live()) continue;
      try {
        l.fn(parameters...);
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    }
  }

  template <class... Args, class... P>
  static void Invoke(const std::vector<std::function<void(Args...)>>& subscribers, P&&... parameters) {
    const auto copy = subscribers;
    for (const auto& fn : copy) {
      if (!fn) continue;
      try {
        fn(parameters...);
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    }
  }

  // An engine event cannot be walked listener by listener from outside: a failing listener is
  // logged and ends the raise. Events raised through here should be SharedEvent.
  template <class... Args, class... P>
  static void Invoke(engine::Event<Args...>& multicastDelegate, P&&... parameters) {
    try {
      multicastDelegate.Invoke(std::forward<P>(parameters)...);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
};

}  // namespace Quorvane::Shared
