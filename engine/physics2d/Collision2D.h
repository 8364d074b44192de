#pragma once
// What the 2D contact callbacks receive. Seen from the receiving object: `collider`, `rigidbody`,
// `gameObject` and `transform` name the OTHER object; `otherCollider` and `otherRigidbody` name the
// receiver's own. The pointers are valid during the call only.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
  Vector2 point;              // world position of the contact
  Vector2 normal;             // unit, pointing from the other collider towards the receiver's
  float separation = 0;       // negative while the shapes overlap
  float normalImpulse = 0;    // impulse the solver applied along the normal in the step
  float tangentImpulse = 0;   // friction impulse in the step
  Vector2 relativeVelocity;   // the other body's velocity at the point minus the receiver's, before the step
  Collider2D* collider = nullptr;        // the other collider
  Collider2D* otherCollider = nullptr;   // the receiver's collider
  Rigidbody2D* rigidbody = nullptr;      // the other collider's body (nullptr when static)
  Rigidbody2D* otherRigidbody = nullptr; // the receiver's body (nullptr when static)
};

struct Collision2D {
  Collider2D* collider = nullptr;        // the other collider
  Collider2D* otherCollider = nullptr;   // the receiver's collider
  Rigidbody2D* rigidbody = nullptr;      // the other collider's body; nullptr when static
  Rigidbody2D* otherRigidbody = nullptr; // the receiver's body; nullptr when static
  GameObject* gameObject = nullptr;      // the other body's object, else the other collider's
  Transform* transform = nullptr;        // the other body's transform, else the other collider's
  Vector2 relativeVelocity;              // the other body's velocity minus the receiver's, before the step
  int contactCount = 0;                  // 0 for an exit
  std::vector<ContactPoint2D> contacts;

  // Throws std::out_of_range for an index outside 0..contactCount-1.
  const ContactPoint2D& GetContact(int i) const;
  // Copies the contacts into `out` (cleared first); returns their number.
  int GetContacts(std::vector<ContactPoint2D>& out) const;
};

}  // namespace engine
