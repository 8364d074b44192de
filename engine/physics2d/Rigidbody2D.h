#pragma once
// A 2D body driven by the physics world. The colliders on its object and on child objects without
// a body of their own make up its shape. Settings are plain fields, picked up at the next physics
// step or query, or at once by any call below that acts on the body; velocities and forces act on
// the body at once. Angles are degrees, positive counter-clockwise (about z).
//
// Kinematic bodies move by their velocity and by code: MovePosition / MoveRotation, or their
// transform (set by code, by a tween or by a moving parent). Each move by code reaches the solver
// as a velocity over the next physics step, so the body pushes what is in its way at its real
// speed (a move longer than Box2D lets a body travel in one step is made in sub-steps), and
// arrives exactly; afterwards its velocity is again the one code set. SetPosition / SetRotation
// are teleports and push nothing. A body switched from kinematic to dynamic keeps that velocity
// (zero unless code set one), never the motion of its moves: a body that code only placed
// starts at rest.
//
// A dynamic body on a child object follows its moving parent: the parent's move teleports it along
// at the next step (as any move of its transform by code does), keeping its own velocity.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

namespace physics2d {
struct BodyEntry;
class World;

// A pointer that a copy does not take over (a copied component gets its own world state).
template <class T>
struct Unshared {
  T value{};
  Unshared() = default;
  Unshared(const Unshared&) {}
  Unshared& operator=(const Unshared&) { return *this; }
};
}  // namespace physics2d

enum class RigidbodyType2D {
  Dynamic = 0,    // moved by forces, gravity and contacts
  Kinematic = 1,  // moved by velocity or by code (see above); pushes dynamic bodies, feels nothing
  Static = 2,     // never moves by itself (code may still move its transform)
};

// Box2D has no frozen position axes; frozen axes are held by the world each step.
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
inline RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Continuous turns on swept collision against other moving bodies (fast projectiles).
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
// Kept for authored data; the transform always shows the last physics step.
enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1, Extrapolate = 2 };

class Rigidbody2D : public Component {
 public:
  // ---- settings ----
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;  // switchable at run time
  float mass = 1;               // kg (dynamic bodies); with useAutoMass it reads the computed mass
  bool useAutoMass = false;     // mass from the colliders' areas times their densities
  float drag = 0;               // linear damping per second
  float angularDrag = 0.05f;    // angular damping per second
  float gravityScale = 1;       // times the world's gravity (negative values pull the other way)
  RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
  bool simulated = true;        // false: no motion, no contact, not found by queries
  bool useFullKinematicContacts = false;  // kinematic: contact calls with static and kinematic bodies too
  RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
  CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;
  RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool on);  // true: Kinematic, false: Dynamic

  // ---- state ----
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  // The body's pose (as of the last step, push or teleport).
  Vector2 position() const;
  void SetPosition(Vector2 p);    // teleports (the transform follows at once)
  float rotation() const;         // degrees
  void SetRotation(float degrees);  // teleports
  Vector2 centerOfMass() const;       // in the body's local frame
  Vector2 worldCenterOfMass() const;
  float inertia() const;              // about the centre of mass

  // ---- forces (dynamic bodies only) ----
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // The body travels to the target during the next step: a kinematic body reaches it exactly
  // (pushing what is in the way), a dynamic body moves there as far as contacts allow; a static
  // body is placed there. Velocities are the same after the step as before. It wins over a move
  // of the transform in the same step.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void WakeUp();
  void Sleep();

  Vector2 GetPoint(Vector2 worldPoint) const;          // world point into the body's local frame
  Vector2 GetRelativePoint(Vector2 localPoint) const;  // local point into the world
  Vector2 GetPointVelocity(Vector2 worldPoint) const;  // velocity of the body's material there

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflector<Rigidbody2D>& r);

 private:
  friend class physics2d::World;
  physics2d::Unshared<physics2d::BodyEntry*> entry_;
  // Kept while the body is not in the world.
  physics2d::Unshared<Vector2> velocity_;
  physics2d::Unshared<float> angularVelocity_;  // rad/s
};

}  // namespace engine
