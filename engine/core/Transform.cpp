/*
 * Stores placement relative to the parent and derives world placement on demand by walking up the
 * parent chain, so moving a parent needs no update of its descendants. World setters convert their
 * input into the parent's space and store local values. Changes end in Touch, which renews the
 * version and, while someone watches, puts the transform on the change list. SetParent keeps the
 * parent links, the scene's root list and the active state in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// One counter serves all transforms, so a later change has a greater number than any earlier one,
// whichever transform it hit; version() relies on this. The first number given out is 2, above the
// initial localVersion_ of 1.
uint64_t NextVersion() {
  static uint64_t v = 1;
  return ++v;
}

// The change list (main thread only). A transform is on it when its mark equals the generation;
// taking the list starts a new generation, so no mark ever needs clearing.
int g_watchers = 0;
// Starts at 1 because a new transform's mark is 0, which must not count as listed.
uint64_t g_generation = 1;
std::vector<ObjectId>& Changed() {
  static std::vector<ObjectId> list;
  return list;
}
}  // namespace

// Calls must be paired. When the last watcher leaves, the pending list is dropped and the
// generation advances; otherwise transforms marked in the old generation would not be listed for
// the next watcher.
void Transform::WatchChanges(bool on) {
  g_watchers += on ? 1 : -1;
  if (g_watchers <= 0) {
    g_watchers = 0;
    Changed().clear();
    ++g_generation;
  }
}

// The swap hands over the list and keeps the caller's emptied vector as the next one, so its
// storage is reused when the same vector is passed each time.
void Transform::TakeChanged(std::vector<ObjectId>& out) {
  out.clear();
  out.swap(Changed());
  ++g_generation;
}

Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

void Transform::CopyLocalFrom(const Transform& o) {
  localPosition_ = o.localPosition_;
  localRotation_ = o.localRotation_;
  localScale_ = o.localScale_;
  Touch();
}

// Call after the new values are stored: OnLocalChanged runs last and sees both them and the new
// version. Only the first change in a generation adds an entry.
void Transform::Touch() {
  localVersion_ = NextVersion();
  hasChanged = true;
  if (g_watchers > 0 && changedMark_ != g_generation) {
    changedMark_ = g_generation;
    Changed().push_back(id());
  }
  OnLocalChanged();
}

// The greatest number on the way to the root. With 5 here and 9 on the parent the result is 9;
// moving the grandparent next gives it at least 10, and the result follows.
uint64_t Transform::version() const {
  uint64_t v = localVersion_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->localVersion_);
  return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

// Recurses to the root on each call without caching, so the cost grows with depth.
Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
  Touch();
}
Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the local part is the parent's inverse times q.
  // Normalizing stops rounding errors from building up over repeated turns.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
  Touch();
}
// Multiplies scales per axis and ignores rotations, so it is only approximate when a rotated child
// sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  Vector3 p = parent_->lossyScale();
  return Vector3(p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetRotation(q);
  SetPosition(p);
}

void Transform::SetUp(const Vector3& up) { SetRotation(Quaternion::FromToRotation(Vector3::up(), up)); }
void Transform::SetRight(const Vector3& right) { SetRotation(Quaternion::FromToRotation(Vector3::right(), right)); }
void Transform::SetForward(const Vector3& fwd) { SetRotation(Quaternion::LookRotation(fwd)); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
// Directions are only rotated and keep their length; vectors are also scaled, and points are
// scaled and moved.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

void Transform::Translate(const Vector3& d, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::World ? d : TransformDirection(d)));
}
void Transform::Rotate(const Vector3& euler, Space relativeTo) {
  Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}
void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}
// Turns the offset from the pivot, then the object itself. With the pivot at (1, 0, 0), an object
// at (3, 0, 0) turned 180 degrees about y has its offset go from 2 to -2 and lands at (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  Vector3 p = position();
  SetPosition(point + q * (p - point));
  SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) {
    LogError("Transform child out of bounds");
    return nullptr;
  }
  return children_[static_cast<size_t>(i)];
}

// Takes the first child with a matching name at each level and does not go back to try a later
// namesake. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
  }
  Scene* s = gameObject().scene();
  if (!s) return 0;
  auto& r = s->rootObjects();
  return static_cast<int>(std::find(r.begin(), r.end(), &gameObject()) - r.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& v = parent_->children_;
  // Removed before clamping, so the index counts the other siblings only. As one of three
  // children, SetAsLastSibling passes 3, which is clamped to 2, the end.
  std::erase(v, this);
  i = std::clamp(i, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + i, this);
  parent_->Touch();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Cuts the parent link only; the scene's root list is left to the caller.
void Transform::Unlink() {
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  }
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  if (p && p->IsChildOf(this)) {
    LogError("Cannot make an object a child of itself or of one of its descendants.");
    return;
  }
  GameObject& g = gameObject();
  // World values and the scene must be read before unlinking, because they may come through the
  // old parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Scene* oldScene = g.scene();
  // Only a parentless object is in a scene's root list, so it leaves the list before gaining a
  // parent.
  if (!parent_ && g.scene_) {
    g.scene_->RemoveRoot(&g);
    g.scene_ = nullptr;
  }
  Unlink();
  if (p) {
    parent_ = p;
    p->children_.push_back(this);
  } else if (!g.isTemplate()) {
    Scene* s = oldScene ? oldScene : &Engine::Current().activeScene();
    g.scene_ = s;
    s->AddRoot(&g);
  }
  if (worldPositionStays) {
    SetRotation(wr);
    SetPosition(wp);
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent scale cannot be
    // divided out, so the world value is used as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
  }
  // Needed even after the setters above: localScale_ was written directly, and without
  // worldPositionStays nothing has recorded the change yet.
  Touch();
  g.RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
  // Iterates over a copy because a callback may add or destroy components; IsAlive skips those
  // destroyed on the way.
  for (Component* c : std::vector<Component*>(g.components()))
    if (IsAlive(c) && c->isActiveAndEnabled()) c->OnTransformParentChanged();
}

void Transform::DetachChildren() {
  // Copied because each SetParent call erases the child from children_.
  auto kids = children_;
  for (Transform* k : kids) k->SetParent(nullptr, true);
}

}  // namespace engine

#include "engine/core/Reflection.h"

ENGINE_REGISTER_ENUM(engine::Space)
