#pragma once
// The 2D physics world of the current engine context: gravity, the layer collision matrix and the
// scene queries. The world steps once per physics step (Time::fixedDeltaTime, 8 velocity and 3
// position iterations): transforms moved by code are pushed to their bodies (a kinematic body
// travels there during the step, see Rigidbody2D.h), the world steps, the dynamic and kinematic
// bodies' poses are written back to their transforms (world z kept, rotation about z), then the
// contact calls run.
//
// Nothing is pressed through a wall: a contact with which a kinematic body would push a dynamic
// one nearly head on into a static body that holds it is not solved in that step (it is still
// reported), and a dynamic body moving more than half its size in a step collides continuously
// with dynamic bodies too, whatever its collisionDetectionMode (Box2D always sweeps dynamic bodies
// against static and kinematic ones).
//
// Queries push transforms moved by code first (while autoSyncTransforms() is on, the default), so
// they see the scene as it is now. Depth is the world z of a collider's transform; minDepth and
// maxDepth keep colliders whose depth lies in that range. Layer masks test the collider's object
// layer. Trigger colliders are found unless queriesHitTriggers() is off.
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

enum class ForceMode2D {
  Force = 0,    // continuous force over the step, using the mass
  Impulse = 1,  // instant change of momentum, using the mass
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // nullptr when nothing was hit
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, nullptr when static
  Transform* transform = nullptr;    // the body's transform, else the collider's
  Vector2 point;                     // where the ray or the cast shape touches the collider
  Vector2 normal;                    // surface normal there (zero for GetRayIntersection)
  Vector2 centroid;                  // the cast shape's centre at the hit (the point for rays)
  float distance = 0;                // along the query direction (along the 3D ray for GetRayIntersection)
  float fraction = 0;                // distance divided by the query length
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr int velocityIterations = 8;
  static constexpr int positionIterations = 3;

  static Vector2 gravity();  // (0, -9.81) unless set
  static void SetGravity(Vector2 g);
  static bool queriesHitTriggers();  // true unless set
  static void SetQueriesHitTriggers(bool on);
  // A ray or cast that starts inside a collider hits it at distance 0 (true unless set).
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool on);
  // Queries push moved transforms first (true unless set); otherwise call SyncTransforms.
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);

  // Layer collision matrix: colliders on an ignored pair of layers make no contact and no trigger
  // call. A template authors its own pairs with an IgnoreLayerCollisions2D component.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // One pair of colliders that never touch each other (until called again with false).
  static void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

  // Pushes transforms moved by code (and changed collider or body settings) to the world now.
  static void SyncTransforms();

  // ---- rays: the nearest hit; all hits are nearest first, one per collider ----
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Math::Infinity,
                              int layerMask = DefaultRaycastLayers, float minDepth = -Math::Infinity,
                              float maxDepth = Math::Infinity);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Math::Infinity,
                                              int layerMask = DefaultRaycastLayers, float minDepth = -Math::Infinity,
                                              float maxDepth = Math::Infinity);
  // Fills `results` with the nearest hits; returns how many were written.
  static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                             float distance = Math::Infinity, int layerMask = DefaultRaycastLayers,
                             float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);
  // The segment from start to end.
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers,
                               float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);
  static bool LinecastCheck(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers,
                            float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);

  // ---- casts: a shape moved along a direction; a collider it overlaps at the start is hit at 0 ----
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Math::Infinity,
                                 int layerMask = DefaultRaycastLayers, float minDepth = -Math::Infinity,
                                 float maxDepth = Math::Infinity);
  // `angle` in degrees turns the box about its centre.
  static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                              float distance = Math::Infinity, int layerMask = DefaultRaycastLayers,
                              float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);

  // ---- overlaps: colliders whose shapes really overlap the area; the single forms return the one
  // with the lowest depth (the first found among equals), or nullptr ----
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers,
                                   float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = DefaultRaycastLayers,
                                                   float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);
  // Fills `results` (at most its size); returns how many were written.
  static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                   int layerMask = DefaultRaycastLayers, float minDepth = -Math::Infinity,
                                   float maxDepth = Math::Infinity);
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = DefaultRaycastLayers,
                                float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = DefaultRaycastLayers, float minDepth = -Math::Infinity,
                                                float maxDepth = Math::Infinity);
  // Fills `results` (at most its size) in the order of OverlapBoxAll; returns how many were written.
  static int OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                                int layerMask = DefaultRaycastLayers, float minDepth = -Math::Infinity,
                                float maxDepth = Math::Infinity);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers,
                                  float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers,
                                                  float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);
  // The axis-aligned rectangle with corners pointA and pointB.
  static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask = DefaultRaycastLayers,
                                 float minDepth = -Math::Infinity, float maxDepth = Math::Infinity);

  // ---- a 3D ray (e.g. from a camera through a finger) against the 2D colliders: a collider is hit
  // where the ray crosses the plane z = its depth inside its shape; nearest along the ray first ----
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Math::Infinity,
                                         int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Math::Infinity,
                                                         int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
