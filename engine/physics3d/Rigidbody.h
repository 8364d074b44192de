#pragma once
// A 3D body driven by the physics world. The colliders on its object and on child objects without
// a body of their own make up its shape. Settings are plain fields, picked up at the next physics
// step or query; velocities and forces act on the body at once.
//
// Kinematic bodies are moved by code: MovePosition / MoveRotation, or their transform (set by code,
// by a tween or by a moving parent). Each such move reaches the solver as a velocity over the next
// step, so the body pushes what is in its way at its real speed; SetPosition / SetRotation are
// teleports and push nothing. A body switched from kinematic to dynamic keeps only the velocities
// code gave it while it was kinematic (SetVelocity / SetAngularVelocity, zero unless set): the
// motion of its moves is not kept, so a body that code only placed starts at rest.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

namespace physics3d {
struct BodyEntry;
class World;
}  // namespace physics3d

enum class ForceMode {
  Force = 0,           // continuous force, over the step, using the mass
  Acceleration = 5,    // continuous acceleration, ignoring the mass
  Impulse = 1,         // instant impulse, using the mass
  VelocityChange = 2,  // instant change of velocity, ignoring the mass
};

// Axes that the simulation may not move or turn (world axes).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Any continuous mode turns on swept collision for fast bodies.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };
// Kept for authored data; the transform always shows the last physics step.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  // ---- settings ----
  float mass = 1;                 // kg; values below 1e-7 count as 1e-7
  float drag = 0;                 // linear damping per second
  float angularDrag = 0.05f;      // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;       // moved by code (see above), pushes dynamic bodies, feels no force
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  float maxAngularVelocity = 7;   // rad/s
  float sleepThreshold = 0.005f;  // mass-normalised kinetic energy below which the body may sleep; 0 = never
  bool detectCollisions = true;   // false: no contact, no trigger call, not found by queries

  // ---- state ----
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // rad/s
  void SetAngularVelocity(Vector3 w);
  // The body's pose (its transform's world placement, as of the last step or teleport).
  Vector3 position() const;
  void SetPosition(Vector3 p);     // teleports (a kinematic body pushes nothing on the way)
  Quaternion rotation() const;
  void SetRotation(Quaternion q);  // teleports
  // Centre of mass in the body's local frame (unscaled). Computed from the colliders unless set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 localPoint);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  Vector3 inertiaTensor() const;  // diagonal, about the centre of mass

  // ---- forces ----
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce(Vector3(x, y, z), mode); }
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
  // Pushes away from `position` with a linear fall-off to 0 at `radius` (radius 0: no fall-off).
  // An upwards modifier lowers the explosion's centre by that much, so bodies are lifted.
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Kinematic bodies travel to the target during the next step (pushing what is in the way);
  // dynamic bodies are teleported there at the next step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // Velocity of the body's material at a world point (linear plus angular part).
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;
  Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflector<Rigidbody>& r);

 private:
  friend class physics3d::World;
  engine::ResetOnCopy<physics3d::BodyEntry*> entry_ = nullptr;
  // Kept while the body is not in the world.
  engine::ResetOnCopy<Vector3> velocity_;
  engine::ResetOnCopy<Vector3> angularVelocity_;
  bool customCenterOfMass_ = false;
  Vector3 centerOfMass_;
};

}  // namespace engine
