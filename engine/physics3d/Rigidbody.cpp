/*
 * Translates component calls into changes on the Bullet body that World keeps for this component.
 * World::AddBody sets entry_ on enable and RemoveBody clears it, and nearly every method branches
 * on it: without an entry, velocities are stored, poses go to the transform and forces are
 * dropped. Settings are plain fields that World::Sync compares with the entry, so code that needs
 * current mass or shape data syncs first. Bullet places a body at its centre of mass, while
 * position and rotation speak of the transform's origin.
 */
#include "engine/physics3d/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics3d/detail/World.h"

namespace engine {

using physics3d::FromBt;
using physics3d::ToBt;
using physics3d::World;

namespace {
// A NaN mass fails the comparison and becomes 1e-7 too. The limit has to match the one in
// World::SyncBodySettings, or Ready would see a difference on each call and sync every time.
float ClampedMass(float m) { return m >= 1e-7f ? m : 1e-7f; }
}  // namespace

// World::Find is used because the world may already be gone; its destructor clears entry_ on the
// bodies still alive.
Rigidbody::~Rigidbody() {
  if (entry_)
    if (World* w = World::Find()) w->RemoveBody(*this);
}

void Rigidbody::OnEnable() { World::Get().AddBody(*this); }

// RemoveBody also zeroes the stored velocities, so a body enabled again starts at rest unless
// SetVelocity is called in between.
void Rigidbody::OnDisable() {
  if (entry_)
    if (World* w = World::Find()) w->RemoveBody(*this);
}

// Settings changed since the last step (a new mass, new colliders) must reach the body before a
// force uses its mass.
static physics3d::BodyEntry* Ready(Rigidbody& rb, physics3d::BodyEntry* e) {
  // With mass changed from 1 to 5 just before AddForce, e->mass is still 1, so the sync runs and
  // the force is applied to a mass of 5.
  if (e && (e->massDirty || e->mass != ClampedMass(rb.mass) || e->kinematic != rb.isKinematic)) World::Get().Sync();
  return e;
}

Vector3 Rigidbody::velocity() const { return entry_ ? FromBt(entry_->body->getLinearVelocity()) : static_cast<const Vector3&>(velocity_); }

void Rigidbody::SetVelocity(Vector3 v) {
  if (!entry_) {
    velocity_ = v;
    return;
  }
  // Bullet overwrites a kinematic body's velocity with the one derived from its motion, so the
  // requested value is kept apart for the switch to dynamic.
  if (entry_->kinematic) entry_->kinematicVelocity = v;
  btRigidBody& b = *entry_->body;
  // The linear factor is 0 on frozen axes: (3, 4, 0) with FreezePositionY becomes (3, 0, 0).
  b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
  if (v.sqrMagnitude() > 0) b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return entry_ ? FromBt(entry_->body->getAngularVelocity()) : static_cast<const Vector3&>(angularVelocity_);
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!entry_) {
    angularVelocity_ = w;
    return;
  }
  if (entry_->kinematic) entry_->kinematicAngular = w;
  btRigidBody& b = *entry_->body;
  b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
  if (w.sqrMagnitude() > 0) b.activate(true);
}

Vector3 Rigidbody::position() const {
  if (!entry_) return transform().position();
  return FromBt(World::Get().BodyFrame(*entry_).getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!entry_) return transform().rotation();
  return FromBt(World::Get().BodyFrame(*entry_).getRotation());
}

void Rigidbody::SetPosition(Vector3 p) {
  Quaternion q = rotation();
  transform().SetPosition(p);
  if (!entry_) return;
  World::Get().Teleport(*entry_, p, q);
  // Recording the new version keeps the next Sync from taking this teleport for a move by code,
  // which would give a kinematic body a pushing velocity.
  entry_->version = transform().version();
}

void Rigidbody::SetRotation(Quaternion q) {
  Vector3 p = position();
  transform().SetRotation(q);
  if (!entry_) return;
  World::Get().Teleport(*entry_, p, q);
  entry_->version = transform().version();
}

Vector3 Rigidbody::centerOfMass() const {
  if (!entry_) return customCenterOfMass_ ? centerOfMass_ : Vector3::zero();
  World::Get().Sync();
  return entry_ ? entry_->com : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 localPoint) {
  customCenterOfMass_ = true;
  centerOfMass_ = localPoint;
  // Only marks the entry; UpdateMassProperties computes the new centre and inertia at the next
  // Sync.
  if (entry_) entry_->massDirty = true;
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  centerOfMass_ = Vector3::zero();
  if (entry_) entry_->massDirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!entry_) return transform().position() + transform().rotation() * centerOfMass();
  World::Get().Sync();
  return entry_ ? FromBt(entry_->body->getCenterOfMassPosition()) : transform().position();
}

Vector3 Rigidbody::inertiaTensor() const {
  if (!entry_) return Vector3(1, 1, 1) * ClampedMass(mass);
  World::Get().Sync();
  return entry_ ? entry_->inertia : Vector3(1, 1, 1);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  physics3d::BodyEntry* e = Ready(*this, entry_);
  if (!e || isKinematic) return;
  btRigidBody& b = *e->body;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division by it: acceleration 2 on mass 5 is a force
    // of 10.
    case ForceMode::Acceleration: b.applyCentralForce(f * e->mass); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor()); break;
  }
  // A zero force must not wake a sleeping body, or code that adds one each frame would keep it
  // from resting.
  if (f.length2() > 0) b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  physics3d::BodyEntry* e = Ready(*this, entry_);
  if (!e || isKinematic) return;
  btRigidBody& b = *e->body;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Acceleration: {
      // The inertia is diagonal in the body's axes, so it is turned into world axes as R * I * R^T
      // before it multiplies the world-space torque.
      const btMatrix3x3& r = b.getWorldTransform().getBasis();
      btVector3 in = ToBt(e->inertia);
      btMatrix3x3 diag(in.x(), 0, 0, 0, in.y(), 0, 0, 0, in.z());
      b.applyTorque((r * diag * r.transpose()) * t);
      break;
    }
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
  }
  if (t.length2() > 0) b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
  physics3d::BodyEntry* e = Ready(*this, entry_);
  if (!e || isKinematic) return;
  btRigidBody& b = *e->body;
  btVector3 f = ToBt(force);
  // The lever arm starts at the centre of mass, so a force whose line passes through it causes no
  // spin.
  btVector3 rel = ToBt(worldPosition) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b.applyForce(f, rel); break;
    case ForceMode::Acceleration: b.applyForce(f * e->mass, rel); break;
    case ForceMode::Impulse: b.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(f * e->mass, rel); break;
  }
  if (f.length2() > 0) b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!entry_ || isKinematic) return;
  Vector3 com = worldCenterOfMass();
  float dist = Vector3::Distance(com, position);
  if (radius > 0 && dist > radius) return;
  // With radius 10 and distance 4 the factor is 0.6, so a force of 100 pushes with 60. The
  // distance uses the real centre; only the direction uses the lowered one.
  float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
  Vector3 dir = (com - (position - Vector3(0, upwardsModifier, 0))).normalized();
  if (dir == Vector3::zero()) dir = Vector3::up();
  AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
  if (!entry_) {
    transform().SetPosition(p);
    return;
  }
  // The target waits in the entry until SyncBodyPose consumes it; a second call before that
  // replaces the first.
  entry_->hasMoveTarget = true;
  entry_->movePos = true;
  entry_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!entry_) {
    transform().SetRotation(q);
    return;
  }
  entry_->hasMoveTarget = true;
  entry_->moveRot = true;
  entry_->moveRotation = q.normalized();
}

bool Rigidbody::IsSleeping() const {
  return entry_ && !entry_->kinematic && entry_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (entry_ && !entry_->kinematic) entry_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!entry_ || entry_->kinematic) return;
  btRigidBody& b = *entry_->body;
  // Velocities are cleared first, so a later wake-up does not resume the old motion.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (!entry_) return Vector3::zero();
  const btRigidBody& b = *entry_->body;
  // Linear velocity plus spin cross offset: turning at (0, 1, 0) rad/s, a point 2 units along x
  // from the centre gets an extra (0, 0, -2).
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
  ENGINE_FIELDS(r, mass, drag, angularDrag, useGravity, isKinematic, constraints, collisionDetectionMode,
                interpolation, maxAngularVelocity, sleepThreshold, detectCollisions);
  r.Method("WakeUp", &Rigidbody::WakeUp)
      .Method("Sleep", &Rigidbody::Sleep)
      .Method("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::ForceMode)
ENGINE_REGISTER_ENUM(engine::RigidbodyConstraints)
ENGINE_REGISTER_ENUM(engine::CollisionDetectionMode)
ENGINE_REGISTER_ENUM(engine::RigidbodyInterpolation)
ENGINE_REGISTER_COMPONENT(engine::Rigidbody, engine::Component)
