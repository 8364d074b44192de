#pragma once
// The two singleton bases of the framework's managers.
//
// Singleton<T>: a manager placed in the authored scenes. Instance() never creates one: when none
// lives it warns and yields null. SingletonIstanziabile<T>: the same, but a missing instance is
// looked up in the loaded scenes and, failing that, created on a new object named after T.
//
// The creation step (Awake) registers the first instance and removes the whole object of any later
// copy; the registered object (or its immediate parent) survives scene changes. Deriving classes
// that override Awake call the base step first and stop when it returns false:
//   void Awake() override { if (!CreaSingleton()) return; ... }
// The registration is a weak handle, so it reads as none once the object is destroyed and in
// every new engine context.
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace pelto_singleton_detail {

// The creation step shared by both bases.
template <class T>
bool Registra(engine::Ref<T>& instance, T* self) {
  T* registered = instance.get();
  if (registered && registered != self) {
    engine::Destroy(&self->gameObject());
    return false;
  }
  instance = engine::Ref<T>(self);
  engine::Transform* parent = self->transform().parent();
  engine::DontDestroyOnLoad(parent ? parent->gameObject() : self->gameObject());
  return true;
}

}  // namespace pelto_singleton_detail

template <class T>
class Singleton : public engine::Component {
 public:
  // The registered live instance; otherwise the warning and null.
  static T* Instance() {
    if (T* t = instance.get()) return t;
    engine::LogWarning("Singleton not found! I'm continuing anyway.");
    return nullptr;
  }
  static bool IsCreato() { return instance.get() != nullptr; }

  void Awake() override { CreaSingleton(); }

 protected:
  // The creation step: false when this is a later copy (its object is being destroyed).
  bool CreaSingleton() { return pelto_singleton_detail::Registra(instance, static_cast<T*>(this)); }
  bool IsIstanzaRegistrata() const { return instance.get() == static_cast<const T*>(this); }

 private:
  static inline engine::Ref<T> instance;
};

template <class T>
class SingletonIstanziabile : public engine::Component {
 public:
  // The registered live instance; else the first live T in the loaded scenes; else a new object
  // named after T with a T added. Never null.
  static T* Instance() {
    if (T* t = instance.get()) return t;
    if (T* found = engine::FindObjectOfType<T>()) {
      instance = engine::Ref<T>(found);
      return found;
    }
    engine::GameObject* go = engine::GameObject::Create(engine::TypeOf<T>().shortName);
    T& created = go->AddComponent<T>();
    if (!instance.get()) pelto_singleton_detail::Registra(instance, &created);
    return instance.get();
  }
  static bool IsCreato() { return instance.get() != nullptr; }

  void Awake() override { CreaSingleton(); }

 protected:
  bool CreaSingleton() { return pelto_singleton_detail::Registra(instance, static_cast<T*>(this)); }
  bool IsIstanzaRegistrata() const { return instance.get() == static_cast<const T*>(this); }

 private:
  static inline engine::Ref<T> instance;
};
