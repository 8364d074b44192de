#pragma once
// Colliders: the shapes of the 2D world. A collider belongs to the nearest enabled Rigidbody2D on
// its object or above it; without one it gets a static body of its own (moved by code like any
// transform). The object's world scale applies to the shape. Shape fields are plain fields, picked
// up at the next physics step or at the first query of a frame (a change rebuilds the shape); later
// queries of the same frame push only the colliders whose objects moved, with their shapes, so
// that a frame of many queries costs what moves, not what exists. Disabling a collider (or its
// object) removes it from the world; each pair it was touching then gets its exit call at the next
// physics step (at once when the collider is destroyed).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace physics2d {
struct ColliderEntry;

// What a collider is made of, in its object's local frame before scaling.
struct ShapeDesc {
  enum class Type { Box, Circle, Capsule, Polygon, Edge };
  Type type = Type::Box;
  Vector2 offset;
  Vector2 size{1, 1};       // box, capsule
  float radius = 0.5f;      // circle
  float edgeRadius = 0;     // box, edge: rounding around the shape
  int direction = 0;        // capsule: 0 vertical, 1 horizontal
  std::vector<std::vector<Vector2>> paths;  // polygon paths; edge: one path of points
  bool operator==(const ShapeDesc&) const = default;
};
}  // namespace physics2d

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class Collider2D : public Component {
 public:
  Vector2 offset;                                // shape centre in the object's local frame
  bool isTrigger = false;                        // reports overlaps, makes no contact response
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial;  // nullptr: friction 0.4, bounciness 0
  float density = 1;                             // for the body's mass with useAutoMass

  // The body this collider belongs to (nullptr when static).
  Rigidbody2D* attachedRigidbody() const;
  // World bounding box of the shape (depth = the transform's z, no thickness); a zero box at the
  // object's position when the collider is not in the world.
  Bounds bounds() const;
  // Whether the world point lies inside the shape.
  bool OverlapPoint(Vector2 point) const;
  // Whether the two colliders touched (or overlapped, for triggers) at the last physics step.
  bool IsTouching(const Collider2D& other) const;
  // Whether it touched any collider on these layers at the last physics step.
  bool IsTouchingLayers(int layerMask = Physics2D::AllLayers) const;
  // Moves the shape along `direction` (nothing actually moves) and fills `results` with the colliders
  // it would hit, nearest first; returns how many were written. Colliders of the same body are
  // skipped with ignoreSiblingColliders; the layer collision matrix applies.
  int Cast(Vector2 direction, std::span<RaycastHit2D> results, float distance = Math::Infinity,
           bool ignoreSiblingColliders = true) const;

  // The shape as authored; the world compares it each step and rebuilds on a change.
  virtual void DescribeShape(physics2d::ShapeDesc& out) const = 0;
  virtual bool ShapeMatches(const physics2d::ShapeDesc& built) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(Reflector<Collider2D>& r);

 protected:
  Collider2D() = default;

 private:
  friend class physics2d::World;
  physics2d::Unshared<physics2d::ColliderEntry*> entry_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  float edgeRadius = 0;  // rounds the corners; the shape grows by this much on every side
  void DescribeShape(physics2d::ShapeDesc& out) const override;
  bool ShapeMatches(const physics2d::ShapeDesc& built) const override;
  static void Reflect(Reflector<BoxCollider2D>& r);
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // scaled by the larger of the object's x and y scales
  void DescribeShape(physics2d::ShapeDesc& out) const override;
  bool ShapeMatches(const physics2d::ShapeDesc& built) const override;
  static void Reflect(Reflector<CircleCollider2D>& r);
};

// A rectangle with round ends along `direction`; the ends' diameter is the smaller side.
class CapsuleCollider2D : public Collider2D {
 public:
  Vector2 size{0.5f, 1};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
  void DescribeShape(physics2d::ShapeDesc& out) const override;
  bool ShapeMatches(const physics2d::ShapeDesc& built) const override;
  static void Reflect(Reflector<CapsuleCollider2D>& r);
};

// One or more closed paths (simple polygons, convex or not). Concave paths and paths of more than
// eight points are split into convex pieces.
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D();
  std::vector<std::vector<Vector2>> paths;

  // The first path.
  std::vector<Vector2> points() const { return paths.empty() ? std::vector<Vector2>{} : paths[0]; }
  void SetPoints(std::vector<Vector2> pts);
  int pathCount() const { return static_cast<int>(paths.size()); }
  void SetPathCount(int n);
  // Throws std::out_of_range for an index outside 0..pathCount-1.
  const std::vector<Vector2>& GetPath(int index) const;
  void SetPath(int index, std::vector<Vector2> pts);  // grows the list as needed

  void DescribeShape(physics2d::ShapeDesc& out) const override;
  bool ShapeMatches(const physics2d::ShapeDesc& built) const override;
  static void Reflect(Reflector<PolygonCollider2D>& r);
};

// An open chain of segments (walls, ground lines); both sides collide.
class EdgeCollider2D : public Collider2D {
 public:
  EdgeCollider2D();
  std::vector<Vector2> points;
  float edgeRadius = 0;
  int pointCount() const { return static_cast<int>(points.size()); }
  int edgeCount() const { return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1; }

  void DescribeShape(physics2d::ShapeDesc& out) const override;
  bool ShapeMatches(const physics2d::ShapeDesc& built) const override;
  static void Reflect(Reflector<EdgeCollider2D>& r);
};

}  // namespace engine
