#pragma once
// Components: behaviour attached to a GameObject.
//
// Lifecycle contract (every component relies on it):
// - An object created or loaded inactive runs nothing until its first activation. Then each of
//   its components runs Awake and (when enabled) OnEnable, in the object's order, parent before
//   children. Instantiating a tree runs every Awake/OnEnable of the tree before returning.
// - Start runs before the component's first Update, after every Awake of the same
//   instantiation; never twice.
// - Disabling a component (SetEnabled(false)) calls OnDisable and stops its per-frame calls but
//   not its routines; deactivating or destroying its object stops its routines.
// - OnDestroy runs (for components that ran Awake) when the object or component is really
//   destroyed, at the end of the frame of Destroy().
// - Per frame: physics steps (FixedUpdate, then the physics world and its contact calls), input,
//   Update, routines, animation, LateUpdate, rendering, end-of-frame routines, destruction.
//   Execution order per type (lowest first, ties by creation order): the table and its reasons
//   are in engine/core/ExecutionOrder.h.
// The hooks are public so that engine modules can call them; game code never calls them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class Collider2D;
struct Collision2D;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);  // copies authored state; engine state starts fresh
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *go_; }
  Transform& transform() const;
  const TypeInfo* type() const override { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, its object active in the hierarchy, and its creation step done.
  bool isActiveAndEnabled() const;

  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;
  template <class T>
  T* GetComponent() const;

  // Routines run at once until their first suspension, then from the frame loop.
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();

  // ---- hooks called by the engine ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnOverlay() {}  // immediate-mode overlay pass, after the frame is drawn
  virtual void OnTransformParentChanged() {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnCollisionEnter2D(Collision2D&) {}
  virtual void OnCollisionStay2D(Collision2D&) {}
  virtual void OnCollisionExit2D(Collision2D&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnCollisionStay(Collision&) {}
  virtual void OnCollisionExit(Collision&) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ObjectTable;
  GameObject* go_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableReported_ = false;  // OnEnable called and no OnDisable since
  bool inUpdateList_ = false;
  int32_t updateIndex_ = -1;  // position in the engine's update list, -1 when not (yet) there
  int executionOrder_ = 0;
  uint64_t creationIndex_ = 0;
};

}  // namespace engine
