/*
 * Links collider components to the Bullet shapes held by World and answers geometric questions
 * about a single collider. Enabling a collider hands it to World, whose entry is kept in entry_;
 * disabling or destroying it takes it out again. DescribeShape copies the plain shape fields into
 * a ShapeDesc, and SameAs tells whether two such descriptions would give the same shape. The
 * queries run World's Sync before they use the entry's shape and pose, so they see recent field
 * and transform changes.
 */
#include "engine/physics3d/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/detail/World.h"

namespace engine {

using physics3d::ColliderEntry;
using physics3d::FromBt;
using physics3d::ShapeDesc;
using physics3d::ToBt;
using physics3d::World;

// Compares only the fields that the type uses, so a box ignores radius and a sphere ignores size.
// Mesh lists are compared by address and length, not by content: moving one vertex in place
// changes neither, and only a raised meshVersion then makes the descriptions differ.
bool ShapeDesc::SameAs(const ShapeDesc& o) const {
  if (type != o.type || !(center == o.center)) return false;
  switch (type) {
    case Type::Box: return size == o.size;
    case Type::Sphere: return radius == o.radius;
    case Type::Capsule: return radius == o.radius && height == o.height && direction == o.direction;
    case Type::Mesh:
      return convex == o.convex && mesh == o.mesh && meshVersion == o.meshVersion && vertexData == o.vertexData &&
             triangleData == o.triangleData && vertexCount == o.vertexCount && triangleCount == o.triangleCount;
  }
  return false;
}

// Passes false where OnDisable passes true. World::Find may give null, in which case there is
// nothing to leave.
Collider::~Collider() {
  if (entry_)
    if (World* w = World::Find()) w->RemoveCollider(*this, false);
}

void Collider::OnEnable() { World::Get().AddCollider(*this); }

void Collider::OnDisable() {
  if (entry_)
    if (World* w = World::Find()) w->RemoveCollider(*this, true);
}

// Starts at the collider's own object and climbs. A disabled Rigidbody does not end the search, so
// an active one higher up can still be the owner.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  World* w = World::Find();
  if (!w || !entry_) return Bounds();
  w->Sync();
  // Tested again because Sync works on World's entries, so the check made before it no longer
  // counts.
  if (!entry_ || !entry_->shape) return Bounds();
  btVector3 mn, mx;
  entry_->shape->getAabb(w->ShapeWorldPose(*entry_), mn, mx);
  // Takes kAabbPad off each side of Bullet's box. An empty shape is left out, since a box without
  // extent would end up with its minimum above its maximum.
  if (entry_->shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
    const btVector3 pad(physics3d::kAabbPad, physics3d::kAabbPad, physics3d::kAabbPad);
    mn += pad;
    mx -= pad;
  }
  Bounds b;
  b.SetMinMax(FromBt(mn), FromBt(mx));
  return b;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
  World* w = World::Find();
  if (!w || !entry_) return position;
  w->Sync();
  const ColliderEntry* e = entry_;
  if (!e || !e->shape) return position;
  const btTransform pose = w->ShapeWorldPose(*e);
  const btVector3 p = ToBt(position);
  const btVector3 local = pose.invXform(p);
  const btCollisionShape* shape = e->shape.get();
  // The choice goes by the Bullet shape that was built, not by the collider class: a mesh may
  // arrive here as a convex hull or as a triangle mesh.
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      // Clamping each axis gives the nearest point, and leaves an inside point where it is. With
      // half extents (1, 1, 1), local (3, 0.5, -2) becomes (1, 0.5, -1). The extents must include
      // the margin, which Bullet keeps apart from the stored box size.
      btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      btVector3 q(std::clamp(local.x(), -he.x(), he.x()), std::clamp(local.y(), -he.y(), he.y()),
                  std::clamp(local.z(), -he.z(), he.z()));
      return FromBt(pose * q);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(shape)->getRadius();
      // Besides answering inside points, this return keeps a zero vector away from normalized()
      // when the point is the centre.
      if (local.length2() <= r * r) return position;
      return FromBt(pose * (local.normalized() * r));
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      int axis = cap->getUpAxis();
      // Bullet's half height covers only the segment between the cap centres. With hh 0.5, r 0.5
      // and axis y, local (3, 4.5, 0) gives seg (0, 0.5, 0), d (3, 4, 0) of length 5, and the
      // result (0.3, 0.9, 0).
      float hh = cap->getHalfHeight(), r = cap->getRadius();
      btVector3 seg(0, 0, 0);
      seg[axis] = std::clamp(local[axis], -hh, hh);
      btVector3 d = local - seg;
      if (d.length2() <= r * r) return position;
      return FromBt(pose * (seg + d.normalized() * r));
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
      // GJK works on two convex shapes, so the query point is passed as a sphere of radius 0. The
      // hull is shape B, and m_pointInWorld lies on B.
      btSphereShape point(0);
      point.setMargin(0);
      btVoronoiSimplexSolver simplex;
      btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(shape), &simplex, nullptr);
      btGjkPairDetector::ClosestPointInput in;
      in.m_transformA = btTransform(btQuaternion::getIdentity(), p);
      in.m_transformB = pose;
      btPointCollector out;
      gjk.getClosestPoints(in, out, nullptr);
      // No result or a distance of 0 or less counts as touching or inside, which by the method's
      // contract returns the position itself.
      if (!out.m_hasResult || out.m_distance <= 0) return position;
      return FromBt(out.m_pointInWorld);
    }
    // Tests each triangle in turn, so the cost grows with the mesh. A triangle mesh has no inside
    // here: a point enclosed by it still gets a surface point. With no triangles, best stays at
    // the query point.
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      const auto& v = e->meshVertices;
      const auto& idx = e->meshIndices;
      btVector3 best = local;
      float bestD = -1;
      auto vert = [&](int i) {
        size_t k = static_cast<size_t>(i) * 3;
        return btVector3(v[k], v[k + 1], v[k + 2]);
      };
      // The bound i + 2 < size skips one or two leftover indices and also holds for an empty list.
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        btVector3 a = vert(idx[i]), b = vert(idx[i + 1]), c = vert(idx[i + 2]);
        // Closest point on triangle abc.
        btVector3 ab = b - a, ac = c - a, ap = local - a, q;
        float d1 = ab.dot(ap), d2 = ac.dot(ap);
        btVector3 bp = local - b, cp = local - c;
        float d3 = ab.dot(bp), d4 = ac.dot(bp), d5 = ab.dot(cp), d6 = ac.dot(cp);
        float vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
        // The regions are tried in the order a, b, edge ab, c, edge ac, edge bc, interior, and
        // later tests count on the earlier ones having failed. For a (0,0,0), b (4,0,0), c (0,4,0)
        // and local (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so edge ab gives a + ab * 4/16 =
        // (1,0,0).
        if (d1 <= 0 && d2 <= 0) q = a;
        else if (d3 >= 0 && d4 <= d3) q = b;
        else if (vc <= 0 && d1 >= 0 && d3 <= 0) q = a + ab * (d1 / (d1 - d3));
        else if (d6 >= 0 && d5 <= d6) q = c;
        else if (vb <= 0 && d2 >= 0 && d6 <= 0) q = a + ac * (d2 / (d2 - d6));
        else if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) q = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        else {
          // va, vb and vc are the unscaled weights of a, b and c. In the same triangle, local
          // (1,1,5) gives 128, 64 and 64, so q is a + ab/4 + ac/4 = (1,1,0).
          float denom = 1.0f / (va + vb + vc);
          q = a + ab * (vb * denom) + ac * (vc * denom);
        }
        float dist = (q - local).length2();
        if (bestD < 0 || dist < bestD) {
          bestD = dist;
          best = q;
        }
      }
      return FromBt(pose * best);
    }
    default: return position;
  }
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  World* w = World::Find();
  if (!w || !entry_) return false;
  w->Sync();
  const ColliderEntry* e = entry_;
  // Written as a negated comparison so that NaN is refused along with zero and negative distances.
  if (!e || !e->shape || !(maxDistance > 0)) return false;
  Vector3 dir = ray.direction.normalized();
  if (dir == Vector3::zero()) return false;
  const btTransform pose = w->ShapeWorldPose(*e);
  btVector3 mn, mx;
  e->shape->getAabb(pose, mn, mx);
  // Bound the ray by the far side of the shape's box to keep the fractions precise.
  float reach = (mx - mn).length() + (ToBt(ray.origin) - (mn + mx) * 0.5f).length() + 1.0f;
  // An infinite maxDistance becomes finite here, which the end point and the fractions need.
  float len = std::min(maxDistance, reach);
  btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * len);
  struct One : btCollisionWorld::RayResultCallback {
    explicit One(const btTransform& p) : pose(p) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // Drops hits at the very start of the ray and those no nearer than the best so far.
      // Returning the unchanged fraction lets the search go on with its present limit.
      if (!(r.m_hitFraction > 0) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      // hasHit() tests this pointer, so without it a found hit would be reported as a miss.
      m_collisionObject = r.m_collisionObject;
      normal = normalInWorldSpace ? r.m_hitNormalLocal : pose.getBasis() * r.m_hitNormalLocal;
      return m_closestHitFraction;
    }
    btTransform pose;
    btVector3 normal{0, 0, 0};
  } cb(pose);
  // The collider has either an object of its own or shares its body's. Shape and pose are passed
  // separately below, so other shapes on the same body are not tested.
  btCollisionObject* obj = e->object ? e->object.get() : (e->body ? e->body->body.get() : nullptr);
  if (!obj) return false;
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                  obj, e->shape.get(), pose, cb);
  if (!cb.hasHit()) return false;
  // dir has unit length, so fraction times len is the distance in world units: 0.25 of a 12 unit
  // ray is 3.
  hit = World::MakeHit(*e, from.lerp(to, cb.m_closestHitFraction), cb.normal, cb.m_closestHitFraction * len);
  return true;
}

void Collider::Reflect(Reflector<Collider>& r) {
  ENGINE_FIELDS(r, isTrigger, material);
}

// ---- shapes ----

void BoxCollider::DescribeShape(ShapeDesc& out) const {
  out.type = ShapeDesc::Type::Box;
  out.center = center;
  out.size = size;
}
void BoxCollider::Reflect(Reflector<BoxCollider>& r) { ENGINE_FIELDS(r, center, size); }

void SphereCollider::DescribeShape(ShapeDesc& out) const {
  out.type = ShapeDesc::Type::Sphere;
  out.center = center;
  out.radius = radius;
}
void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
  ENGINE_FIELDS(r, center, radius);
}

void CapsuleCollider::DescribeShape(ShapeDesc& out) const {
  out.type = ShapeDesc::Type::Capsule;
  out.center = center;
  out.radius = radius;
  out.height = height;
  out.direction = direction;
}
void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
  ENGINE_FIELDS(r, center, radius, height, direction);
}

// The collider's own mesh wins over the MeshFilter's. With neither, the mesh pointers and counts
// keep the values they came in with. The list pointers are borrowed from the Mesh, not copies.
void MeshCollider::DescribeShape(ShapeDesc& out) const {
  out.type = ShapeDesc::Type::Mesh;
  out.convex = convex;
  out.meshVersion = meshVersion_;
  const Mesh* m = sharedMesh.get();
  if (!m)
    if (auto* filter = GetComponent<MeshFilter>()) m = filter->sharedMesh.get();
  if (!m) return;
  out.mesh = m;
  out.vertices = &m->vertices;
  out.triangles = &m->triangles;
  out.vertexData = m->vertices.data();
  out.triangleData = m->triangles.data();
  out.vertexCount = m->vertices.size();
  out.triangleCount = m->triangles.size();
}
void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
  ENGINE_FIELDS(r, sharedMesh, convex);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Collider, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::BoxCollider, engine::Collider)
ENGINE_REGISTER_COMPONENT(engine::SphereCollider, engine::Collider)
ENGINE_REGISTER_COMPONENT(engine::CapsuleCollider, engine::Collider)
ENGINE_REGISTER_COMPONENT(engine::MeshCollider, engine::Collider)
