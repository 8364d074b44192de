#pragma once
// Colliders: the shapes of the 3D world. A collider belongs to the nearest Rigidbody on its object
// or above it; without one it is static (moved by code like any transform). The object's world
// scale applies to the shape. Shape fields are plain fields, picked up at the next physics step or
// query. Disabling a collider (or its object) removes it from the world; a touching pair then
// gets its exit call at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics3d/PhysicMaterial.h"
#include "engine/physics3d/Physics.h"

namespace engine {

class Rigidbody;

namespace physics3d {
struct ColliderEntry;
class World;

// What a collider's shape is made of, in its object's local frame before scaling.
struct ShapeDesc {
  enum class Type { Box, Sphere, Capsule, Mesh };
  Type type = Type::Box;
  Vector3 center;
  Vector3 size{1, 1, 1};   // box
  float radius = 0.5f;     // sphere, capsule
  float height = 2;        // capsule, caps included
  int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vector3>* vertices = nullptr;  // mesh
  const std::vector<int>* triangles = nullptr;
  bool convex = false;
  uint64_t meshVersion = 0;
  bool SameAs(const ShapeDesc& o) const;
};
}  // namespace physics3d

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;                  // reports overlaps, makes no contact response
  std::shared_ptr<PhysicMaterial> material;  // shared; nullptr = the default material

  // The body this collider belongs to (nullptr when static).
  Rigidbody* attachedRigidbody() const;
  // World bounding box of the shape; empty when the collider is not in the world.
  Bounds bounds() const;
  // The point of the shape nearest to `position` (position itself when inside).
  Vector3 ClosestPoint(const Vector3& position) const;
  // A ray against this collider only.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  virtual void DescribeShape(physics3d::ShapeDesc& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflector<Collider>& r);

 protected:
  Collider() = default;
  Collider(const Collider& o);

 private:
  friend class physics3d::World;
  physics3d::ColliderEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  void DescribeShape(physics3d::ShapeDesc& out) const override;
  static void Reflect(Reflector<BoxCollider>& r);
};

class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  void DescribeShape(physics3d::ShapeDesc& out) const override;
  static void Reflect(Reflector<SphereCollider>& r);
};

class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // 0 x, 1 y, 2 z
  void DescribeShape(physics3d::ShapeDesc& out) const override;
  static void Reflect(Reflector<CapsuleCollider>& r);
};

// A triangle mesh in the object's local frame. Non-convex meshes suit static and kinematic
// colliders; on a dynamic body the convex hull of the vertices is used. After editing the lists in
// place call SetMesh (or MarkMeshChanged) so the shape is rebuilt.
class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  bool convex = false;

  void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
  void MarkMeshChanged() { ++meshVersion_; }
  void DescribeShape(physics3d::ShapeDesc& out) const override;
  static void Reflect(Reflector<MeshCollider>& r);

 private:
  uint64_t meshVersion_ = 0;
};

}  // namespace engine
