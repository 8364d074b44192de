/*
 * Works out a UI rectangle from its parent's and converts between the stored local position and
 * the anchored one. Nothing derived is cached: rect() climbs the chain of parents on each call,
 * and the anchored position is computed back from the local position. Setters for anchors, pivot
 * and size therefore go through KeepChildren, which records anchored positions, applies the change
 * and writes them back. CopyLocalFrom instead assigns the fields directly.
 */
#include "engine/core/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  // With no parent, or a parent that is a plain Transform, anchors have no effect and sizeDelta
  // alone is the size.
  return Rect(0, 0, 0, 0);
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  // With a parent width of 800, anchors 0.25 and 0.75 and a sizeDelta of 20, the width is 800 *
  // 0.5 + 20 = 420. Equal anchors give a fixed size.
  Vector2 size(pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
  // The pivot is the local origin: width 420 with pivot 0.5 starts at x = -210.
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::anchoredPosition() const {
  Rect pr = ParentRect();
  Vector2 ref(pr.x + pr.width * Math::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
              pr.y + pr.height * Math::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y));
  Vector3 lp = localPosition();
  return Vector2(lp.x - ref.x, lp.y - ref.y);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Rect pr = ParentRect();
  // Must stay the same formula as in anchoredPosition(), or setting a value and reading it back
  // would differ.
  Vector2 ref(pr.x + pr.width * Math::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
              pr.y + pr.height * Math::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y));
  Vector3 lp = localPosition();
  SetLocalPosition(Vector3(ref.x + v.x, ref.y + v.y, lp.z));
}

Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return Vector3(a.x, a.y, localPosition().z);
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  SetAnchoredPosition(Vector2(v.x, v.y));
  // Read again because SetAnchoredPosition has just changed x and y.
  Vector3 lp = localPosition();
  SetLocalPosition(Vector3(lp.x, lp.y, v.z));
}

void RectTransform::KeepChildren(const std::function<void()>& change) {
  // Descendants keep their anchored positions when this rectangle changes; re-applied parents
  // first, since a child's reference point depends only on its parent's (already final) rectangle.
  std::vector<std::pair<RectTransform*, Vector2>> saved;
  std::function<void(Transform&)> gather = [&](Transform& t) {
    for (Transform* c : t.children())
      if (auto* r = dynamic_cast<RectTransform*>(c)) {
        // Saved before going deeper, so parents precede their descendants in the list.
        saved.emplace_back(r, r->anchoredPosition());
        gather(*r);
      }
  };
  gather(*this);
  // Taken before the change, since the reference point depends on the anchors and pivot.
  Vector2 mine = anchoredPosition();
  change();
  SetAnchoredPosition(mine);
  for (auto& [r, a] : saved) r->SetAnchoredPosition(a);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  KeepChildren([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
  KeepChildren([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
  KeepChildren([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
  KeepChildren([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr = ParentRect();
  Vector2 sd = sizeDelta_;
  // Inverse of rect(): for a size of 300 in a parent 800 wide with anchors 0 and 1, sizeDelta
  // becomes -500.
  if (axis == 0) sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = Vector3(r.xMin(), r.yMin(), 0);
  out[1] = Vector3(r.xMin(), r.yMax(), 0);
  out[2] = Vector3(r.xMax(), r.yMax(), 0);
  out[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  GetLocalCorners(out);
  Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

void RectTransform::CopyLocalFrom(const Transform& o) {
  Transform::CopyLocalFrom(o);
  if (auto* r = dynamic_cast<const RectTransform*>(&o)) {
    // Assigned without the setters, which would rewrite local positions.
    anchorMin_ = r->anchorMin_;
    anchorMax_ = r->anchorMax_;
    pivot_ = r->pivot_;
    sizeDelta_ = r->sizeDelta_;
  }
}

void RectTransform::Reflect(Reflector<RectTransform>& r) {
  // The other setters keep the anchored position, so it ends up the same whether applied before or
  // after them.
  r.Property<Vector2>("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
      .Property<Vector2>("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
      .Property<Vector2>("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
      .Property<Vector2>("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
      .Property<Vector2>("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}

ENGINE_REGISTER_COMPONENT(engine::Transform, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::RectTransform, engine::Transform)
ENGINE_REGISTER_COMPONENT(engine::Component, void)

}  // namespace engine
