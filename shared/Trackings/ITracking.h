#pragma once
// ITracking: a tracking module. Initialize subscribes its handlers to the hubs' events and sets up
// whatever the module needs.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Quorvane::Shared::Trackings {

class ITracking {
 public:
  virtual ~ITracking() = default;
  virtual void Initialize() = 0;
};

// A module type as the start-up names it: its name and a maker through its parameterless
// constructor. The maker throws std::bad_cast when the type is not a tracking module.
struct TrackingType {
  std::string name;
  std::function<std::unique_ptr<ITracking>()> create;

  template <class T>
  static TrackingType Of(std::string name) {
    TrackingType t;
    t.name = std::move(name);
    t.create = []() -> std::unique_ptr<ITracking> {
      if constexpr (std::is_base_of_v<ITracking, T>) {
        return std::unique_ptr<ITracking>(new T());
      } else {
        T made;  // created as asked, then refused
        (void)made;
        throw std::bad_cast();
      }
    };
    return t;
  }
};

}  // namespace Quorvane::Shared::Trackings
