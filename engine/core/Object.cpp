/*
 * Implements copying that carries over only an object's name, and the global running owner.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() = default;
Object::Object(const Object& o) : name(o.name) {}
Object& Object::operator=(const Object& o) {
  name = o.name;
  return *this;
}
Object::~Object() = default;

namespace {
ObjectId g_runningOwner;  // main thread only
}  // namespace

ObjectId RunningOwner() { return g_runningOwner; }

// The previous owner is saved before it is overwritten, so nested scopes unwind in order.
RunningOwnerScope::RunningOwnerScope(ObjectId owner) : previous_(g_runningOwner) { g_runningOwner = owner; }
RunningOwnerScope::RunningOwnerScope(const Object* owner) : RunningOwnerScope(owner ? owner->id() : ObjectId{}) {}
RunningOwnerScope::~RunningOwnerScope() { g_runningOwner = previous_; }

}  // namespace engine
