/*
 * Connects the Rigidbody2D component to its Box2D body. OnEnable obtains a BodyEntry from the
 * World and OnDisable gives it back; between the two, entry_ is set and calls act on the live
 * body. Without an entry, velocities are kept in the component's own fields, poses come from the
 * transform, and forces and move requests are dropped. Methods that change the body's motion or
 * pose generally call PrepareBody first. The public API uses degrees, the body and the stored
 * angular velocity radians.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/detail/World2D.h"

namespace engine {

using physics2d::BodyEntry;
using physics2d::FromB2;
using physics2d::ToB2;
using physics2d::World;

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// After a teleport the transform follows at once, and neither counts as moved by code: a
// kinematic body does not travel there.
void AfterTeleport(BodyEntry& e) {
  World::SettlePose(e);
  Transform& t = e.rb->transform();
  World::WritePose(t, e.body->GetPosition(), e.body->GetAngle());
  // Read after WritePose, so the recorded version already includes that write and the teleport
  // isn't taken for a move made by code.
  e.version = t.version();
  // Collider transforms may follow the body's transform, so their versions are recorded again too,
  // while the moved flag still marks each collider as moved.
  for (physics2d::ColliderEntry* c : e.colliders) {
    c->version = c->collider->transform().version();
    c->moved = true;
  }
}
}  // namespace

void Rigidbody2D::SetIsKinematic(bool on) {
  // Passing false gives Dynamic whatever the type was before. The field is set before PrepareBody
  // runs, so that call sees the new type.
  bodyType = on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
  if (BodyEntry* e = entry_.value) World::Get().PrepareBody(*e);
}

Vector2 Rigidbody2D::velocity() const {
  if (BodyEntry* e = entry_.value) return FromB2(e->body->GetLinearVelocity());
  return velocity_.value;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!Finite(v)) return;
  if (BodyEntry* e = entry_.value) {
    World::Get().PrepareBody(*e);
    e->body->SetLinearVelocity(ToB2(v));
  } else {
    // With no body to receive it, the value is kept here, and velocity() reads it back from here.
    velocity_.value = v;
  }
}

float Rigidbody2D::angularVelocity() const {
  if (BodyEntry* e = entry_.value) return e->body->GetAngularVelocity() * Math::Rad2Deg;
  return angularVelocity_.value * Math::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  if (BodyEntry* e = entry_.value) {
    World::Get().PrepareBody(*e);
    e->body->SetAngularVelocity(degreesPerSecond * Math::Deg2Rad);
  } else {
    // Stored in radians per second like the body's own value: 180 is kept as about 3.14 and turned
    // back into degrees on reading.
    angularVelocity_.value = degreesPerSecond * Math::Deg2Rad;
  }
}

Vector2 Rigidbody2D::position() const {
  if (BodyEntry* e = entry_.value) return FromB2(e->body->GetPosition());
  return World::PoseOf(transform()).p;
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (!Finite(p)) return;
  if (BodyEntry* e = entry_.value) {
    World::Get().PrepareBody(*e);
    // SetTransform replaces position and angle together, so the current angle is passed back in to
    // keep it.
    e->body->SetTransform(ToB2(p), e->body->GetAngle());
    // Box2D doesn't wake a body on SetTransform, so a sleeping one would stay asleep at its new
    // place.
    if (e->body->GetType() != b2_staticBody) e->body->SetAwake(true);
    AfterTeleport(*e);
  } else {
    // The 2D position replaces only x and y; the world z, which queries use as depth, is kept.
    Vector3 cur = transform().position();
    transform().SetPosition(Vector3(p.x, p.y, cur.z));
  }
}

float Rigidbody2D::rotation() const {
  if (BodyEntry* e = entry_.value) return e->body->GetAngle() * Math::Rad2Deg;
  return World::PoseOf(transform()).angle * Math::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (BodyEntry* e = entry_.value) {
    World::Get().PrepareBody(*e);
    e->body->SetTransform(e->body->GetPosition(), degrees * Math::Deg2Rad);
    if (e->body->GetType() != b2_staticBody) e->body->SetAwake(true);
    AfterTeleport(*e);
  } else {
    // Writes the pose with the current position, so only the angle changes.
    World::WritePose(transform(), ToB2(World::PoseOf(transform()).p), degrees * Math::Deg2Rad);
  }
}

Vector2 Rigidbody2D::centerOfMass() const {
  BodyEntry* e = entry_.value;
  if (!e) return Vector2::zero();
  // The centre depends on the colliders and body settings, so pending changes are pushed first
  // when auto sync is on.
  World::Get().SyncIfAuto();
  return FromB2(e->body->GetLocalCenter());
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  BodyEntry* e = entry_.value;
  if (!e) return World::PoseOf(transform()).p;
  World::Get().SyncIfAuto();
  return FromB2(e->body->GetWorldCenter());
}

float Rigidbody2D::inertia() const {
  BodyEntry* e = entry_.value;
  if (!e) return 0;
  World::Get().SyncIfAuto();
  b2Vec2 c = e->body->GetLocalCenter();
  // Box2D gives the inertia about the body origin.
  return e->body->GetInertia() - e->body->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  BodyEntry* e = entry_.value;
  if (!e || !Finite(force)) return;
  World::Get().PrepareBody(*e);
  // The true wakes a sleeping body, which would otherwise ignore the push.
  if (mode == ForceMode2D::Impulse) e->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  else e->body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
  BodyEntry* e = entry_.value;
  if (!e || !Finite(localForce)) return;
  World::Get().PrepareBody(*e);
  // GetWorldVector rotates without translating: on a body turned by 90 degrees, local (1, 0)
  // becomes world (0, 1).
  b2Vec2 f = e->body->GetWorldVector(ToB2(localForce));
  if (mode == ForceMode2D::Impulse) e->body->ApplyLinearImpulseToCenter(f, true);
  else e->body->ApplyForceToCenter(f, true);
}

// Unlike AddForce, a push whose line misses the centre of mass also makes the body spin.
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
  BodyEntry* e = entry_.value;
  if (!e || !Finite(force) || !Finite(worldPosition)) return;
  World::Get().PrepareBody(*e);
  if (mode == ForceMode2D::Impulse) e->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPosition), true);
  else e->body->ApplyForce(ToB2(force), ToB2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  BodyEntry* e = entry_.value;
  if (!e || !std::isfinite(torque)) return;
  World::Get().PrepareBody(*e);
  if (mode == ForceMode2D::Impulse) e->body->ApplyAngularImpulse(torque, true);
  else e->body->ApplyTorque(torque, true);
}

// Only records a target and a flag; the body isn't moved here. A second call before the target is
// used replaces the first.
void Rigidbody2D::MovePosition(Vector2 p) {
  BodyEntry* e = entry_.value;
  if (!e || !Finite(p)) return;
  e->movePos = true;
  e->moveTarget = ToB2(p);
}

// Kept apart from the position target, so either can be requested alone.
void Rigidbody2D::MoveRotation(float degrees) {
  BodyEntry* e = entry_.value;
  if (!e || !std::isfinite(degrees)) return;
  e->moveRot = true;
  e->moveAngle = degrees * Math::Deg2Rad;
}

bool Rigidbody2D::IsSleeping() const {
  BodyEntry* e = entry_.value;
  // Without a body the answer is false.
  return e && !e->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (BodyEntry* e = entry_.value) e->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (BodyEntry* e = entry_.value) e->body->SetAwake(false);
}

// World to local, the inverse of GetRelativePoint. With the body at (2, 0) and unrotated, world
// (5, 1) gives (3, 1). Without a body the same transform is built from the pose of the Transform.
Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
  if (BodyEntry* e = entry_.value) return FromB2(e->body->GetLocalPoint(ToB2(worldPoint)));
  physics2d::Pose2D pose = World::PoseOf(transform());
  b2Transform xf(ToB2(pose.p), b2Rot(pose.angle));
  return FromB2(b2MulT(xf, ToB2(worldPoint)));
}

Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
  if (BodyEntry* e = entry_.value) return FromB2(e->body->GetWorldPoint(ToB2(localPoint)));
  physics2d::Pose2D pose = World::PoseOf(transform());
  b2Transform xf(ToB2(pose.p), b2Rot(pose.angle));
  return FromB2(b2Mul(xf, ToB2(localPoint)));
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  // Includes the spin: moving at (1, 0) and turning at 2 radians per second, a point (0, 1) from
  // the centre of mass moves at (-1, 0).
  if (BodyEntry* e = entry_.value) return FromB2(e->body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
  return velocity_.value;
}

void Rigidbody2D::OnEnable() { entry_.value = World::Get().AddBody(*this); }

void Rigidbody2D::OnDisable() {
  if (BodyEntry* e = entry_.value) {
    // Find can return null where there is no world to remove the body from. The entry is cleared
    // either way, so later calls don't use a stale pointer.
    if (World* w = World::Find()) w->RemoveBody(e);
    entry_.value = nullptr;
  }
}

void Rigidbody2D::Reflect(Reflector<Rigidbody2D>& r) {
  ENGINE_FIELDS(r, bodyType, mass, useAutoMass, drag, angularDrag, gravityScale, constraints, simulated,
                useFullKinematicContacts, interpolation, collisionDetectionMode, sleepMode);
  // Exposed through getters and setters rather than as plain fields, so reflected writes pass the
  // same checks and reach the live body.
  r.Property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::SetIsKinematic)
      .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity)
      .Property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity)
      .Method("WakeUp", &Rigidbody2D::WakeUp)
      .Method("Sleep", &Rigidbody2D::Sleep)
      .Method("IsSleeping", &Rigidbody2D::IsSleeping)
      .Method("MovePosition", &Rigidbody2D::MovePosition)
      .Method("MoveRotation", &Rigidbody2D::MoveRotation);
}

}  // namespace engine

// Placed outside the namespace, so the types are named in full.
ENGINE_REGISTER_ENUM(engine::RigidbodyType2D)
ENGINE_REGISTER_ENUM(engine::RigidbodyConstraints2D)
ENGINE_REGISTER_ENUM(engine::CollisionDetectionMode2D)
ENGINE_REGISTER_ENUM(engine::RigidbodySleepMode2D)
ENGINE_REGISTER_ENUM(engine::RigidbodyInterpolation2D)
ENGINE_REGISTER_ENUM(engine::ForceMode2D)
ENGINE_REGISTER_COMPONENT(engine::Rigidbody2D, engine::Component)
