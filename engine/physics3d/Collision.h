#pragma once
// What a contact callback receives. The pointers are valid during the call only.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;          // unit, pointing from the other collider towards this one
  float separation = 0;    // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// One contact pair seen from one side: the fields name the OTHER object.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // the other collider's body; nullptr when static
  GameObject* gameObject = nullptr;  // the other collider's object
  Transform* transform = nullptr;    // the other body's transform, else the other collider's
  Vector3 relativeVelocity;          // the other body's velocity minus this one's, before the step
  Vector3 impulse;                   // total impulse the solver applied to this side in the step
  int contactCount = 0;              // 0 for an exit
  std::vector<ContactPoint> contacts;

  // Throws std::out_of_range for an index outside 0..contactCount-1.
  const ContactPoint& GetContact(int i) const;
  // Copies the contacts into `out` (cleared first); returns their number.
  int GetContacts(std::vector<ContactPoint>& out) const;
};

}  // namespace engine
