/*
 * Static front for the 3D world: the calls fetch the World and pass the work to it. Query
 * overloads taking a Ray or two points reduce to the origin and direction forms, which turn the
 * QueryTriggerInteraction into a yes or no through HitTriggers. The overlap queries build a
 * temporary Bullet shape, and sizes that make no volume are answered here without asking World.
 */
#include "engine/physics3d/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/detail/World.h"

namespace engine {

using physics3d::ToBt;
using physics3d::World;

Vector3 Physics::gravity() { return World::Get().gravity; }

// Gravity is kept twice, in World for gravity() to return and in Bullet's dynamics world for the
// simulation, so both must be set together.
void Physics::SetGravity(const Vector3& g) {
  World& w = World::Get();
  w.gravity = g;
  w.dynamics().setGravity(ToBt(g));  // bodies pick it up at the next step
}

bool Physics::queriesHitTriggers() { return World::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { World::Get().queriesHitTriggers = on; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!LayerMatrix::Valid(layer1) || !LayerMatrix::Valid(layer2)) {
    LogError("IgnoreLayerCollision: layer numbers must be between 0 and 31");
    return;
  }
  World& w = World::Get();
  // Nothing is refiltered during this call; the flag leaves that to World, and is raised only when
  // SetByCode returns true.
  if (w.layers.SetByCode(layer1, layer2, ignore)) w.refilterAll = true;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return World::Get().layers.Ignored(layer1, layer2); }

void Physics::SyncTransforms() { World::Get().Sync(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  World& w = World::Get();
  // The null hit pointer asks for the yes or no answer alone.
  return w.Raycast(origin, direction, maxDistance, layerMask, w.HitTriggers(q), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  World& w = World::Get();
  return w.Raycast(origin, direction, maxDistance, layerMask, w.HitTriggers(q), &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
  World& w = World::Get();
  return w.RaycastAll(origin, direction, maxDistance, layerMask, w.HitTriggers(q));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

// The segment becomes a ray whose length limit is the distance between the points: from (0,0,0) to
// (3,4,0) the limit is 5. The direction is handed on without being normalised.
bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
  return Raycast(start, end - start, (end - start).magnitude(), layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
  return Raycast(start, end - start, hit, (end - start).magnitude(), layerMask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
  World& w = World::Get();
  return w.SphereCast(origin, radius, direction, maxDistance, layerMask, w.HitTriggers(q), &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  // Refuses zero, negative and NaN radii with an empty result.
  if (!(radius > 0)) return out;
  World& w = World::Get();
  btSphereShape sphere(radius);
  w.Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, w.HitTriggers(q), out, false);
  return out;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask, QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  // Negative half extents count by their size, so (-1, 2, 1) is the same box as (1, 2, 1). A zero
  // or NaN on one axis gives an empty result.
  Vector3 he(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
  if (!(he.x > 0 && he.y > 0 && he.z > 0)) return out;
  World& w = World::Get();
  btBoxShape box(ToBt(he));
  // The margin is part of the box in Bullet, so it must stay below the smallest half extent. Half
  // extents (1, 1, 0.1) give 0.02, while (1, 1, 1) would give 0.2 and is held at 0.04.
  box.setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
  w.Overlap(box, btTransform(ToBt(orientation.normalized()), ToBt(center)), layerMask, w.HitTriggers(q), out, false);
  return out;
}

// Same test as OverlapSphere, except that the last argument to Overlap is true: only whether out
// received something matters here, not the full list.
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  if (!(radius > 0)) return false;
  World& w = World::Get();
  btSphereShape sphere(radius);
  w.Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, w.HitTriggers(q), out, true);
  return !out.empty();
}

// Tests the two shapes at the poses given, not where the colliders are now, so a move can be tried
// before it is made. Both colliders still need an entry with a shape in World. The outputs are
// zeroed first, so the early false return leaves a zero direction and distance.
bool Physics::ComputePenetration(const Collider& a, const Vector3& posA, const Quaternion& rotA, const Collider& b,
                                 const Vector3& posB, const Quaternion& rotB, Vector3& direction, float& distance) {
  direction = Vector3::zero();
  distance = 0;
  World& w = World::Get();
  // Sync comes before the entries are looked up, so the shapes and offsets used below take in
  // recent field changes.
  w.Sync();
  const physics3d::ColliderEntry* ea = w.EntryOf(a);
  const physics3d::ColliderEntry* eb = w.EntryOf(b);
  if (!ea || !eb || !ea->shape || !eb->shape) return false;
  // The offset is applied first, in the object's frame, and then the given pose. With posA
  // (5,0,0), no rotation and an offset of (0,1,0), the shape sits at (5,1,0); the reverse order
  // would go wrong as soon as there is a rotation.
  btTransform pa = btTransform(ToBt(rotA.normalized()), ToBt(posA)) * ea->shapeOffset;
  btTransform pb = btTransform(ToBt(rotB.normalized()), ToBt(posB)) * eb->shapeOffset;
  return w.ComputePenetration(*ea, pa, *eb, pb, direction, distance);
}

}  // namespace engine
