#pragma once
// Container: the process's registry of model singletons.
//
// RegisterSingleton<Requested, Implementation>() maps a requested type to an implementation
// type; several requested types may share one implementation and then share its one object.
// GetInstance<T>() hands out that object, creating it on the first request with its
// parameterless constructor (which may be private when the class befriends Container). The
// lookup and creation hold the container's re-entrant lock, so two threads asking at once get
// one object, and a constructor that itself asks the container for another model does not
// deadlock.
//
// Registering a requested type twice throws std::invalid_argument and keeps the first mapping;
// asking for a type never registered throws std::out_of_range. Registration happens once, on
// the main thread, before the first request. Each engine context starts with an empty container.
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Quorvane::Shared::Models {

class Container {
 public:
  static Container& instance();

  template <class TRequested, class TImplementation>
  void RegisterSingleton() {
    static_assert(std::is_base_of_v<TRequested, TImplementation>, "the implementation must be a requested type");
    const std::type_index impl(typeid(TImplementation));
    if (!singletons.contains(impl)) {
      Slot slot;
      slot.create = [] {
        return std::shared_ptr<void>(new TImplementation(), [](void* p) { delete static_cast<TImplementation*>(p); });
      };
      singletons.emplace(impl, std::move(slot));
    }
    const std::type_index requested(typeid(TRequested));
    if (singletonInterfaces.contains(requested))
      throw std::invalid_argument(std::string("An item with the same key has already been added: ") +
                                  typeid(TRequested).name());
    singletonInterfaces.emplace(requested, Mapping{impl, [](void* p) -> void* {
                                                     return static_cast<TRequested*>(static_cast<TImplementation*>(p));
                                                   }});
  }

  template <class T>
  T* GetInstance() {
    return static_cast<T*>(Resolve(typeid(T)));
  }

  // Forgets every registration and object (a new engine context starts this way).
  void Clear();

 private:
  struct Mapping {
    std::type_index implementation;
    void* (*cast)(void*);  // implementation pointer to requested pointer
  };
  struct Slot {
    std::function<std::shared_ptr<void>()> create;
    std::shared_ptr<void> object;  // empty until first requested
  };

  void* Resolve(const std::type_index& requested);

  std::recursive_mutex lock_;
  std::unordered_map<std::type_index, Mapping> singletonInterfaces;
  std::unordered_map<std::type_index, Slot> singletons;
};

}  // namespace Quorvane::Shared::Models
