#include "shared/Models/Container.h"

#include "engine/core/Engine.h"

namespace Quorvane::Shared::Models {

namespace {
// Each engine context starts with nothing registered and no object made.
void ResetForContext(engine::Engine&) { Container::instance().Clear(); }
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);
}  // namespace

Container& Container::instance() {
  static Container container;
  return container;
}

void Container::Clear() {
  // Objects are released outside the lock: their destructors may not ask the container again.
  std::unordered_map<std::type_index, Slot> old;
  {
    std::lock_guard lock(lock_);
    singletonInterfaces.clear();
    old.swap(singletons);
  }
}

void* Container::Resolve(const std::type_index& requested) {
  std::lock_guard lock(lock_);
  auto m = singletonInterfaces.find(requested);
  if (m == singletonInterfaces.end())
    throw std::out_of_range(std::string("The given key was not present in the dictionary: ") + requested.name());
  Slot& slot = singletons.at(m->second.implementation);
  if (!slot.object) slot.object = slot.create();
  return m->second.cast(slot.object.get());
}

}  // namespace Quorvane::Shared::Models
