#pragma once
// TrackingBase: what the tracking hubs share. Track raises an event subscriber by subscriber;
// one that throws is logged and the others still run.
#include <utility>

#include "PeltoFramework/Base/DelegateUtil.h"
#include "PeltoFramework/Base/SharedEvent.h"

namespace Quorvane::Shared::Trackings {

class TrackingBase {
 public:
  template <class... Args, class... P>
  static void Track(const SharedEvent<Args...>& event, P&&... arguments) {
    DelegateUtil::Invoke(event, std::forward<P>(arguments)...);
  }
};

}  // namespace Quorvane::Shared::Trackings
