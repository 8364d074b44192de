#pragma once
// Position, rotation and scale in a hierarchy. Every GameObject has exactly one; UI objects have
// a RectTransform, which derives from it, so that whatever moves or scales an object moves or
// scales UI too. World values are computed from the parent chain.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& o);  // local values only; no parent, no children

  // Local placement.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World placement.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void SetUp(const Vector3& up);        // rotates so that up() points along `up`
  void SetRight(const Vector3& right);
  void SetForward(const Vector3& fwd);

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& d, Space relativeTo = Space::Self);
  void Rotate(const Vector3& euler, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // worldPositionStays: keep the world placement (true) or the local values (false).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view pathOrName) const;  // "A/B/C" below this transform
  bool IsChildOf(const Transform* t) const;            // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Bumps whenever this transform or any ancestor changes: physics and renderers compare it.
  // Copies local placement (and, for rect transforms, the rectangle) from another transform.
  virtual void CopyLocalFrom(const Transform& o);

  uint64_t version() const;
  bool hasChanged = false;  // set on every change; cleared by whoever watches it

  // The transforms changed (each listed once, by handle; a change moves the descendants too)
  // since the last TakeChanged, so that a watcher pushes only what moved. Kept only while some
  // watcher is registered; one watcher takes them (the physics world of the context).
  static void WatchChanges(bool on);
  static void TakeChanged(std::vector<ObjectId>& out);

 protected:
  virtual void OnLocalChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  void Unlink();

 protected:
  void Touch();
  void SetLocalPositionRaw(const Vector3& p) { localPosition_ = p; Touch(); }

 private:

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t localVersion_ = 1;
  uint64_t changedMark_ = 0;  // generation of the change list this transform is on
};

}  // namespace engine
