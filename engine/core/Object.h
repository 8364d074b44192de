#pragma once
// Objects, their table and weak handles.
//
// Every GameObject and Component lives in the engine context's object table. A handle (`Ref<T>`)
// is a (slot, serial) pair: serials are never reused in a process, so a handle to a destroyed
// object - or to an object of an earlier engine context - reads as none. Handles are main-thread
// only, cheap to copy, and never keep an object alive.
//
// Lifetime contract: Destroy() takes effect at the end of the frame. Until then the object is
// alive and found by lookups; afterwards every handle to it reads as none.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;
class TypeInfo;

struct ObjectId {
  uint32_t slot = 0;
  uint32_t serial = 0;  // 0 = none
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return serial != 0; }
};

// Looks a handle up in the current engine context; nullptr when gone.
Object* ResolveObject(ObjectId id);

// The owner of the code the engine is running now: the component whose hook or routine runs, or
// the owner of the stored callback being called; none outside such code (and for a callback
// stored without an owner). Every stored callback (tweens, delayed calls, run-time listeners)
// made without an explicit owner is bound to it, and is dropped, never called, once it is gone.
ObjectId RunningOwner();

// Makes `owner` the running owner for its lifetime, then restores the previous one.
class RunningOwnerScope {
 public:
  explicit RunningOwnerScope(ObjectId owner);
  explicit RunningOwnerScope(const Object* owner);
  ~RunningOwnerScope();
  RunningOwnerScope(const RunningOwnerScope&) = delete;
  RunningOwnerScope& operator=(const RunningOwnerScope&) = delete;

 private:
  ObjectId previous_;
};

class Object {
 public:
  Object();
  Object(const Object&);             // a copy is a new object: it gets its own identity
  Object& operator=(const Object&);  // identity is kept
  virtual ~Object();

  ObjectId id() const { return id_; }
  uint32_t serial() const { return id_.serial; }
  // The registered type of the most derived class (set by the factory or the registry).
  virtual const TypeInfo* type() const { return nullptr; }
  // True between the Destroy() call and the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  std::string name;

 private:
  friend class ObjectTable;
  friend class Engine;
  ObjectId id_;
  bool destroyPending_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : id_(o.id()) {}

  T* get() const { return id_ ? static_cast<T*>(ResolveObject(id_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when the handle was set to an object at some time (even if that object is gone).
  bool assigned() const { return static_cast<bool>(id_); }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  ObjectId id_;
};

// A live object's address or nullptr, for code that holds raw pointers within one call.
template <class T>
bool IsAlive(const T* p) {
  return p && ResolveObject(static_cast<const Object*>(p)->id()) == p;
}

}  // namespace engine
