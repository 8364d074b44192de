/*
 * Connects colliders to the 2D physics world. Enabling one stores the world's entry for it in
 * entry_, disabling clears that again, and the world queries here answer empty or false while it
 * is null. bounds, OverlapPoint and Cast first let the world sync, then read the Box2D body and
 * fixtures from the entry; the two touching tests sync nothing and ask about contacts already
 * recorded. Each shape class copies its fields into a ShapeDesc and compares them with one built
 * earlier, so a shape field must appear in both methods for a change to be noticed.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/detail/Query2D.h"
#include "engine/physics2d/detail/World2D.h"

namespace engine {

using physics2d::CastHit;
using physics2d::ColliderEntry;
using physics2d::FromB2;
using physics2d::ShapeDesc;
using physics2d::ToB2;
using physics2d::World;

// ---- Collider2D ----------------------------------------------------------------------------

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Walks from the collider's own object up to the root; a disabled or inactive body is passed
  // over, so one further up can be the answer.
  for (const GameObject* g = &gameObject(); g; g = g->parentObject())
    for (Component* c : g->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Bounds Collider2D::bounds() const {
  Vector3 here = transform().position();
  ColliderEntry* e = entry_.value;
  if (!e) return Bounds(here, Vector3::zero());
  World::Get().SyncIfAuto();
  // Tested after the sync, which may change the fixtures; an entry with no fixtures or body gives
  // the same zero box as no entry.
  if (e->fixtures.empty() || !e->b2body) return Bounds(here, Vector3::zero());
  const b2Transform& xf = e->b2body->GetTransform();
  bool any = false;
  b2Vec2 lo(0, 0), hi(0, 0);
  for (b2Fixture* f : e->fixtures) {
    // A Box2D chain shape has one child per segment, other shapes have one, so the children
    // together cover the whole fixture.
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2DistanceProxy p;
      physics2d::SetExactProxy(p, f, child);
      for (int32 i = 0; i < p.m_count; ++i) {
        // Vertices are in the body's frame, so they are transformed first and padded by the radius
        // afterwards. A circle of radius 0.5 centred at (2, 3) has one vertex and gives lo (1.5,
        // 2.5), hi (2.5, 3.5).
        b2Vec2 v = b2Mul(xf, p.m_vertices[i]);
        b2Vec2 r(p.m_radius, p.m_radius);
        // The first vertex seeds both corners; without the flag the box would also stretch to the
        // world origin.
        lo = any ? b2Min(lo, v - r) : v - r;
        hi = any ? b2Max(hi, v + r) : v + r;
        any = true;
      }
    }
  }
  Bounds b;
  b.SetMinMax(Vector3(lo.x, lo.y, e->depth), Vector3(hi.x, hi.y, e->depth));
  return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  ColliderEntry* e = entry_.value;
  if (!e) return false;
  World::Get().SyncIfAuto();
  if (!e->b2body || !e->b2body->IsEnabled()) return false;
  // One fixture containing the point is enough. Box2D's edge and chain shapes have no inside and
  // answer false.
  for (b2Fixture* f : e->fixtures)
    if (f->TestPoint(ToB2(point))) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  World* w = World::Find();
  ColliderEntry* a = entry_.value;
  ColliderEntry* b = other.entry_.value;
  return w && a && b && w->IsTouching(*a, *b);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  World* w = World::Find();
  ColliderEntry* a = entry_.value;
  return w && a && w->IsTouchingLayers(*a, layerMask);
}

int Collider2D::Cast(Vector2 direction, std::span<RaycastHit2D> results, float distance,
                     bool ignoreSiblingColliders) const {
  ColliderEntry* self = entry_.value;
  if (!self || results.empty()) return 0;
  World& w = World::Get();
  w.SyncIfAuto();
  Vector2 dir = direction.normalized();
  // NaN needs its own test because it compares false with 0. Infinity passes here and becomes a
  // finite length below; a distance of 0 is accepted.
  if (!self->b2body || !self->b2body->IsEnabled() || dir == Vector2::zero() || std::isnan(distance) || distance < 0)
    return 0;
  const b2Transform& xf = self->b2body->GetTransform();
  float length = std::isfinite(distance) ? distance : w.ReachFrom(xf.p);
  // Decides which colliders may be hit. Siblings let in by ignoreSiblingColliders = false must
  // still pass the trigger setting and ShouldCollideEntries.
  physics2d::CandidateFilter accept = [&](const ColliderEntry& o) {
    if (&o == self) return false;
    if (ignoreSiblingColliders && o.b2body == self->b2body) return false;
    if (o.trigger && !w.queriesHitTriggers) return false;
    return w.ShouldCollideEntries(*self, o);
  };
  // Every piece of this shape is cast separately, so one target can appear in the list several
  // times.
  std::vector<CastHit> all, one;
  for (b2Fixture* f : self->fixtures) {
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2DistanceProxy query;
      physics2d::SetExactProxy(query, f, child);
      physics2d::ShapeHits(w, query, xf, dir, length, accept, true, one);
      all.insert(all.end(), one.begin(), one.end());
    }
  }
  // Sorting comes before duplicates are dropped, so the hit kept for each collider is its nearest.
  std::stable_sort(all.begin(), all.end(), [](const CastHit& a, const CastHit& b) { return a.distance < b.distance; });
  size_t n = 0;
  // Keeps one hit per collider until the span is full. Hits A at 1.0, B at 1.5 and A at 2.0 give
  // A, B and a return of 2; with room for one, only A is written. Elements past the returned count
  // are left untouched.
  for (size_t i = 0; i < all.size() && n < results.size(); ++i) {
    bool seen = false;
    for (size_t j = 0; j < n; ++j)
      if (results[j].collider == all[i].e->collider) seen = true;
    if (seen) continue;
    RaycastHit2D h = physics2d::ToHit(all[i], length);
    h.centroid = FromB2(xf.p) + dir * all[i].distance;  // the body's origin moved along
    results[n++] = h;
  }
  return static_cast<int>(n);
}

void Collider2D::OnEnable() { entry_.value = World::Get().AddCollider(*this); }

void Collider2D::OnDisable() {
  // The entry is cleared even when the world is already gone, so no stale pointer remains and a
  // second call does nothing.
  if (ColliderEntry* e = entry_.value) {
    if (World* w = World::Find()) w->RemoveCollider(e);
    entry_.value = nullptr;
  }
}

// Passes the collider itself, not entry_, which OnDisable may already have cleared.
void Collider2D::OnDestroy() {
  // The exits of this collider's pairs cannot wait for the next step: it is about to go.
  if (World* w = World::Find()) w->FlushExitsOf(*this);
}

void Collider2D::Reflect(Reflector<Collider2D>& r) {
  ENGINE_FIELDS(r, offset, isTrigger, sharedMaterial, density);
  r.Method("IsTouchingLayers", &Collider2D::IsTouchingLayers)
      .Method("OverlapPoint", &Collider2D::OverlapPoint);
}

// ---- shapes ----------------------------------------------------------------------------------

void BoxCollider2D::DescribeShape(ShapeDesc& out) const {
  // Resetting first keeps fields of another shape kind from surviving in a reused description.
  out = ShapeDesc{};
  out.type = ShapeDesc::Type::Box;
  out.offset = offset;
  out.size = size;
  out.edgeRadius = edgeRadius;
}
// Compares field by field against the built shape, without filling a second ShapeDesc.
bool BoxCollider2D::ShapeMatches(const ShapeDesc& b) const {
  return b.type == ShapeDesc::Type::Box && b.offset == offset && b.size == size && b.edgeRadius == edgeRadius;
}
void BoxCollider2D::Reflect(Reflector<BoxCollider2D>& r) {
  ENGINE_FIELDS(r, size, edgeRadius);
}

void CircleCollider2D::DescribeShape(ShapeDesc& out) const {
  out = ShapeDesc{};
  out.type = ShapeDesc::Type::Circle;
  out.offset = offset;
  out.radius = radius;
}
bool CircleCollider2D::ShapeMatches(const ShapeDesc& b) const {
  return b.type == ShapeDesc::Type::Circle && b.offset == offset && b.radius == radius;
}
void CircleCollider2D::Reflect(Reflector<CircleCollider2D>& r) { ENGINE_FIELDS(r, radius); }

void CapsuleCollider2D::DescribeShape(ShapeDesc& out) const {
  out = ShapeDesc{};
  out.type = ShapeDesc::Type::Capsule;
  out.offset = offset;
  out.size = size;
  out.direction = static_cast<int>(direction);
}
bool CapsuleCollider2D::ShapeMatches(const ShapeDesc& b) const {
  return b.type == ShapeDesc::Type::Capsule && b.offset == offset && b.size == size &&
         b.direction == static_cast<int>(direction);
}
void CapsuleCollider2D::Reflect(Reflector<CapsuleCollider2D>& r) {
  ENGINE_FIELDS(r, size, direction);
}

PolygonCollider2D::PolygonCollider2D() : paths{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}} {}

// Replaces the first path only, creating it if there is none; other paths stay.
void PolygonCollider2D::SetPoints(std::vector<Vector2> pts) {
  if (paths.empty()) paths.emplace_back();
  paths[0] = std::move(pts);
}

// A negative count acts as 0. Shrinking drops paths from the end, growing appends empty ones.
void PolygonCollider2D::SetPathCount(int n) { paths.resize(static_cast<size_t>(std::max(0, n))); }

// The reference points into paths, so resizing the list can invalidate it.
const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount())
    throw std::out_of_range("PolygonCollider2D.GetPath: no path " + std::to_string(index));
  return paths[static_cast<size_t>(index)];
}

// With 2 paths, setting index 4 grows the list to 5 and leaves paths 2 and 3 empty.
void PolygonCollider2D::SetPath(int index, std::vector<Vector2> pts) {
  if (index < 0) throw std::out_of_range("PolygonCollider2D.SetPath: negative path index");
  if (index >= pathCount()) paths.resize(static_cast<size_t>(index) + 1);
  paths[static_cast<size_t>(index)] = std::move(pts);
}

void PolygonCollider2D::DescribeShape(ShapeDesc& out) const {
  out = ShapeDesc{};
  out.type = ShapeDesc::Type::Polygon;
  out.offset = offset;
  out.paths = paths;
}
bool PolygonCollider2D::ShapeMatches(const ShapeDesc& b) const {
  return b.type == ShapeDesc::Type::Polygon && b.offset == offset && b.paths == paths;
}
void PolygonCollider2D::Reflect(Reflector<PolygonCollider2D>& r) {
  // The property has no storage of its own: it reads and writes the first element of paths, which
  // is also reflected.
  r.Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
  ENGINE_FIELDS(r, paths);
}

EdgeCollider2D::EdgeCollider2D() : points{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::DescribeShape(ShapeDesc& out) const {
  out = ShapeDesc{};
  out.type = ShapeDesc::Type::Edge;
  out.offset = offset;
  out.edgeRadius = edgeRadius;
  out.paths.push_back(points);
}
bool EdgeCollider2D::ShapeMatches(const ShapeDesc& b) const {
  // The size test must precede the access to paths[0], which would be out of bounds on an empty
  // list.
  return b.type == ShapeDesc::Type::Edge && b.offset == offset && b.edgeRadius == edgeRadius && b.paths.size() == 1 &&
         b.paths[0] == points;
}
void EdgeCollider2D::Reflect(Reflector<EdgeCollider2D>& r) {
  ENGINE_FIELDS(r, points, edgeRadius);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::CapsuleDirection2D)
ENGINE_REGISTER_COMPONENT(engine::Collider2D, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::BoxCollider2D, engine::Collider2D)
ENGINE_REGISTER_COMPONENT(engine::CircleCollider2D, engine::Collider2D)
ENGINE_REGISTER_COMPONENT(engine::CapsuleCollider2D, engine::Collider2D)
ENGINE_REGISTER_COMPONENT(engine::PolygonCollider2D, engine::Collider2D)
ENGINE_REGISTER_COMPONENT(engine::EdgeCollider2D, engine::Collider2D)
