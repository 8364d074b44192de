#include "engine/core/Event.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {

ListenerId NextListenerId() {
  static std::atomic<ListenerId> next{1};
  return next++;
}

void InvokePersistentCallCopy(const PersistentCall& call, const Value* eventArgument) {
  // One reusable copy per nesting level: the call may change or free the list it came from, and
  // assigning into a kept copy reuses its storage.
  static std::vector<std::unique_ptr<PersistentCall>> copies;
  static size_t depth = 0;
  if (copies.size() <= depth) copies.push_back(std::make_unique<PersistentCall>());
  PersistentCall& copy = *copies[depth];
  copy = call;
  struct Level {
    Level() { ++depth; }
    ~Level() { --depth; }
  } level;
  InvokePersistentCall(copy, eventArgument);
}

void InvokePersistentCall(const PersistentCall& call, const Value* eventArgument) {
  Object* target = call.target.get();
  if (!target) return;  // the target is gone (or none was authored): nothing to call
  // Views into the call's own text: a raise allocates nothing.
  std::string_view typeName, methodName = call.method;
  if (size_t dot = call.method.rfind('.'); dot != std::string::npos) {
    typeName = std::string_view(call.method).substr(0, dot);
    methodName = std::string_view(call.method).substr(dot + 1);
  }
  const TypeInfo* wanted = typeName.empty() ? nullptr : TypeRegistry::Find(typeName);
  if (!typeName.empty() && !wanted) {
    LogWarning("Event: unknown type " + std::string(typeName) + " in " + call.method);
    return;
  }
  void* self = nullptr;
  const MethodInfo* m = nullptr;
  auto tryComponent = [&](Component* c) {
    if (!c || !c->type()) return false;
    if (wanted && !c->type()->IsA(*wanted)) return false;
    if (const MethodInfo* found = c->type()->FindMethod(methodName)) {
      self = c;
      m = found;
      return true;
    }
    return false;
  };
  if (auto* g = dynamic_cast<GameObject*>(target)) {
    // Methods of GameObject itself.
    if (methodName == "SetActive" && (typeName.empty() || typeName == "GameObject")) {
      bool on = call.dynamic && eventArgument ? eventArgument->asBool() : call.argument.asBool();
      g->SetActive(on);
      return;
    }
    for (Component* c : g->components())
      if (tryComponent(c)) break;
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (!tryComponent(c))
      for (Component* other : c->gameObject().components())
        if (tryComponent(other)) break;
  }
  if (!m) {
    LogWarning("Event: no method " + call.method + " on '" + target->name + "'");
    return;
  }
  Value arg = call.dynamic && eventArgument ? *eventArgument : call.argument;
  RunningOwnerScope scope(static_cast<Component*>(self));  // the called component runs now
  try {
    m->invoke(self, m->arity == 1 ? arg : Value());
  } catch (const DataError& e) {
    LogWarning("Event: " + call.method + ": " + e.what());
  }
}

}  // namespace engine
