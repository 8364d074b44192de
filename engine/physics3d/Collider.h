#pragma once
// Colliders: the shapes of the 3D world. A collider belongs to the nearest Rigidbody on its object
// or above it; without one it is static (moved by code like any transform). The object's world
// scale applies to the shape. Shape fields are plain fields, picked up at the next physics step or
// query. Disabling a collider (or its object) removes it from the world; a touching pair then
// gets its exit call at once. The layer collision matrix sees a collider attached to a body on the
// body's layer; queries see each collider on its own object's layer.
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
class Mesh;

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
  // Mesh: the lists are read while the shape is built only; the values after them tell a changed
  // mesh from the one the shape was built from.
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<int>* triangles = nullptr;
  bool convex = false;
  const void* mesh = nullptr;
  const void* vertexData = nullptr;
  const void* triangleData = nullptr;
  size_t vertexCount = 0, triangleCount = 0;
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

 private:
  friend class physics3d::World;
  engine::ResetOnCopy<physics3d::ColliderEntry*> entry_ = nullptr;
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

// A triangle mesh (the render module's Mesh) in the object's local frame. Without a mesh of its
// own it takes the one of the object's MeshFilter. Non-convex meshes suit static and kinematic
// colliders; on a dynamic body the convex hull of the vertices is used. After editing a mesh's
// lists in place call MarkMeshChanged so the shape is rebuilt (a new mesh is noticed by itself).
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  bool convex = false;

  void MarkMeshChanged() { ++meshVersion_; }
  void DescribeShape(physics3d::ShapeDesc& out) const override;
  static void Reflect(Reflector<MeshCollider>& r);

 private:
  uint64_t meshVersion_ = 0;
};

}  // namespace engine
