#pragma once
// Multicast events. An event starts empty, so raising it needs no check.
//
// Two kinds of listener are kept apart: authored ("persistent") calls written in a scene or
// template, and run-time listeners added by code. Several features switch on only when a listener
// is authored (GetPersistentEventCount). Run-time listeners are bound to an owner object: once
// the owner is gone the listener is dropped, never called. Without an explicit owner a listener
// is bound to the component whose code added it (RunningOwner: the usual `this`); one added from
// outside any component's code lives as long as the event. A listener runs with its owner as the
// running owner, so what it stores is bound to that owner too. Copying an event (Instantiate)
// copies the authored calls only.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

// One authored call: a method, by "Type.Method" or "Method", on a target object (a GameObject,
// whose component of that type is called, or a component), with a fixed argument or, when
// `dynamic`, the event's own first argument.
struct PersistentCall {
  Ref<Object> target;
  std::string method;
  Value argument;
  bool dynamic = false;
};

// Calls one authored call; a missing target or method logs a warning and does nothing.
void InvokePersistentCall(const PersistentCall& call, const Value* eventArgument);
// The same from a copy of the call (kept for reuse, so that raising allocates nothing), for a
// call that lives in a list the call itself may change.
void InvokePersistentCallCopy(const PersistentCall& call, const Value* eventArgument);

using ListenerId = uint64_t;
ListenerId NextListenerId();

class EventBase {
 public:
  std::vector<PersistentCall> persistentCalls;
  int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }
};

template <class... Args>
class Event : public EventBase {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& o) : EventBase(o) {}
  Event& operator=(const Event& o) {
    EventBase::operator=(o);
    listeners_.clear();
    return *this;
  }
  Event(Event&& o) noexcept : EventBase(std::move(o)), listeners_(std::move(o.listeners_)) {}
  Event& operator=(Event&& o) noexcept {
    EventBase::operator=(std::move(o));
    listeners_ = std::move(o.listeners_);
    return *this;
  }
  ~Event() {
    if (alive_) *alive_ = false;
  }

  // A listener bound to the running owner (the component whose code adds it), if any.
  ListenerId AddListener(Fn fn) { return Add(RunningOwner(), std::move(fn)); }
  // A listener dropped once `owner` is destroyed; with no owner, one that lives as long as the event.
  ListenerId AddListener(const Object* owner, Fn fn) { return Add(owner ? owner->id() : ObjectId{}, std::move(fn)); }
  // Removing an id that is not (or no longer) registered does nothing.
  void RemoveListener(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) l.removed = true;
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.removed = true;
    Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (auto& l : listeners_) n += !l.removed;
    return n;
  }
  bool empty() const { return listenerCount() == 0 && persistentCalls.empty(); }

  void Invoke(Args... args) { Raise(nullptr, args...); }

  // Calls every listener on its own: one that throws is reported to onError and the others still
  // run (the subscriber-by-subscriber raise that tracking events need).
  void InvokeEach(const std::function<void(std::exception_ptr)>& onError, Args... args) { Raise(&onError, args...); }

 private:
  void Raise(const std::function<void(std::exception_ptr)>* onError, Args... args) {
    if (!persistentCalls.empty()) {
      // A call may change the list or destroy the event: the calls there at the start, each
      // from a copy, while the event lives.
      if (!alive_) alive_ = std::make_shared<bool>(true);
      std::shared_ptr<bool> alive = alive_;
      Value first;
      if constexpr (sizeof...(Args) >= 1) first = FirstAsValue(args...);
      const size_t n = persistentCalls.size();
      for (size_t i = 0; i < n && i < persistentCalls.size(); ++i) {
        try {
          InvokePersistentCallCopy(persistentCalls[i], sizeof...(Args) >= 1 ? &first : nullptr);
        } catch (...) {
          if (!onError || !*alive) throw;
          (*onError)(std::current_exception());
        }
        if (!*alive) return;
      }
    }
    if (listeners_.empty()) return;
    // A listener may destroy the object that owns this event: after each call, stop touching
    // the event when it is gone.
    if (!alive_) alive_ = std::make_shared<bool>(true);
    std::shared_ptr<bool> alive = alive_;
    ++depth_;
    const size_t n = listeners_.size();  // listeners added while raising wait for the next raise
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      if (listeners_[i].removed) continue;
      if (listeners_[i].hasOwner && !ResolveObject(listeners_[i].owner)) {
        listeners_[i].removed = true;
        continue;
      }
      Fn fn = listeners_[i].fn;  // the listener may remove itself
      RunningOwnerScope scope(listeners_[i].owner);
      try {
        fn(args...);
      } catch (...) {
        if (onError && *alive) {
          (*onError)(std::current_exception());
        } else {
          if (*alive) {
            --depth_;
            Compact();
          }
          throw;
        }
      }
      if (!*alive) return;
    }
    --depth_;
    Compact();
  }

  struct Listener {
    ListenerId id;
    ObjectId owner;
    bool hasOwner;
    bool removed;
    Fn fn;
  };

  ListenerId Add(ObjectId owner, Fn fn) {
    ListenerId id = NextListenerId();
    listeners_.push_back({id, owner, static_cast<bool>(owner), false, std::move(fn)});
    return id;
  }
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
  }
  template <class A, class... Rest>
  static Value FirstAsValue(const A& a, const Rest&...) {
    using D = std::decay_t<A>;
    if constexpr (std::is_constructible_v<Value, D>) return Value(a);
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) return Value(static_cast<Object*>(a));
    else return Value();
  }

  std::vector<Listener> listeners_;
  int depth_ = 0;
  std::shared_ptr<bool> alive_;  // false once destroyed; made on the first raise
};

}  // namespace engine
