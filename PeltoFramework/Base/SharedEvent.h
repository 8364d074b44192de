#pragma once
// A multicast event that any thread may subscribe to and unsubscribe from while the main thread
// raises it. The listener list is immutable: adding or removing replaces it whole under a short
// lock, and raising works on the list as it was at that moment. Listeners may be bound to an owner
// object; once the owner is gone they are skipped (owners are resolved on the main thread).
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Quorvane::Shared {

template <class... Args>
class SharedEvent {
 public:
  using Fn = std::function<void(Args...)>;
  struct Listener {
    engine::ListenerId id = 0;
    engine::ObjectId owner;
    bool hasOwner = false;
    Fn fn;
    // Whether the listener may still be called (main thread only).
    bool live() const { return !hasOwner || engine::ResolveObject(owner) != nullptr; }
  };
  using List = std::vector<Listener>;

  SharedEvent() = default;
  SharedEvent(const SharedEvent&) = delete;
  SharedEvent& operator=(const SharedEvent&) = delete;

  engine::ListenerId AddListener(Fn fn) { return Add(engine::ObjectId{}, false, std::move(fn)); }
  engine::ListenerId AddListener(const engine::Object* owner, Fn fn) {
    return Add(owner ? owner->id() : engine::ObjectId{}, owner != nullptr, std::move(fn));
  }
  void RemoveListener(engine::ListenerId id) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    std::erase_if(*next, [id](const Listener& l) { return l.id == id; });
    list_ = std::move(next);
  }
  void RemoveAllListeners() {
    std::lock_guard lock(mutex_);
    list_ = std::make_shared<const List>();
  }
  int listenerCount() const { return static_cast<int>(Listeners()->size()); }

  // The listeners at this moment, in subscription order.
  std::shared_ptr<const List> Listeners() const {
    std::lock_guard lock(mutex_);
    return list_;
  }

  // Calls every live listener in subscription order; an exception stops the raise and reaches
  // the caller (DelegateUtil::Invoke calls them one by one instead).
  void Invoke(Args... args) const {
    auto list = Listeners();
    for (const Listener& l : *list)
      if (l.fn && l.live()) l.fn(args...);
  }

 private:
  engine::ListenerId Add(engine::ObjectId owner, bool hasOwner, Fn fn) {
    engine::ListenerId id = engine::NextListenerId();
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    next->push_back(Listener{id, owner, hasOwner, std::move(fn)});
    list_ = std::move(next);
    return id;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
};

}  // namespace Quorvane::Shared
