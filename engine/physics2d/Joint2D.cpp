/*
 * Turns joint components into Box2D joints and keeps those in step with the fields. OnEnable hands
 * the component to World and keeps the entry it returns, OnDisable gives the entry back, and the
 * readings in between go through the entry's joint pointer. Settings fall into two groups: Key
 * collects those that need a rebuild, UpdateJoint pushes the others into the live joint. A setting
 * that CreateJoint reads but neither group covers waits for the next build. CreateJoint and
 * UpdateJoint must convert units and clean values alike, or a joint would change on its first
 * update.
 */
#include "engine/physics2d/Joint2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/detail/World2D.h"

namespace engine {

using physics2d::FromB2;
using physics2d::JointBuild;
using physics2d::JointKey;
using physics2d::ToB2;
using physics2d::World;

namespace {

// NaN and both infinities become the fallback, since one such number in the solver spreads to the
// positions and velocities of the bodies.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
Vector2 Finite(Vector2 v) { return Vector2(Finite(v.x, 0), Finite(v.y, 0)); }

// Works per axis, so a negative scale mirrors the anchor: (1, 0.5) at scale (2, -2) gives (2, -1).
b2Vec2 Scaled(Vector2 v, Vector2 s) { return b2Vec2(v.x * s.x, v.y * s.y); }
// Inverse of Scaled. An axis whose scale is within 1e-6 of zero is passed through undivided, which
// avoids a division by zero.
Vector2 Unscaled(b2Vec2 v, Vector2 s) {
  return Vector2(std::fabs(s.x) > 1e-6f ? v.x / s.x : v.x, std::fabs(s.y) > 1e-6f ? v.y / s.y : v.y);
}

// The two local anchors; with autoConfigureConnectedAnchor the connected anchor is put where the
// anchor is now (and written back to the field).
void Anchors(AnchoredJoint2D& j, const JointBuild& b, b2Vec2& localA, b2Vec2& localB) {
  localA = Scaled(Finite(j.anchor), b.ownScale);
  if (j.autoConfigureConnectedAnchor) {
    // Goes through world space because the two bodies have different frames. With the own body
    // unrotated at (2, 0) and a scaled anchor of (1, 0), the world point is (3, 0); for another
    // body unrotated at (5, 0) that is local (-2, 0), and at scale 2 the field gets (-1, 0).
    b2Vec2 world = b.own->GetWorldPoint(localA);
    localB = b.other->GetLocalPoint(world);
    j.connectedAnchor = b.otherIsGround ? FromB2(world) : Unscaled(localB, b.otherScale);
  } else {
    Vector2 c = Finite(j.connectedAnchor);
    // The world point is used directly as the ground body's local point, so this relies on the
    // ground body lying unrotated at the origin.
    localB = b.otherIsGround ? ToB2(c) : Scaled(c, b.otherScale);
  }
}

// Box2D asserts that the lower limit is not above the upper one. Callers pass copies, so the
// authored fields keep their order.
void Ordered(float& lo, float& hi) {
  if (lo > hi) std::swap(lo, hi);
}

float Deg(float radians) { return radians * Math::Rad2Deg; }

// Box2D's motor and limit setters wake the bodies on a change; these do not.
void WakeOnChange(b2Joint& j, bool changed) {
  // Callers must compare before they call the setters; afterwards the old and new values are
  // equal. Without the wake, a sleeping pair would ignore new spring values until something else
  // woke it.
  if (!changed) return;
  j.GetBodyA()->SetAwake(true);
  j.GetBodyB()->SetAwake(true);
}
float Rad(float degrees) { return degrees * Math::Deg2Rad; }

}  // namespace

// ---- records ----------------------------------------------------------------------------------

void JointMotor2D::Reflect(Reflector<JointMotor2D>& r) {
  ENGINE_FIELDS(r, motorSpeed, maxMotorTorque);
}
void JointAngleLimits2D::Reflect(Reflector<JointAngleLimits2D>& r) {
  ENGINE_FIELDS(r, min, max);
}
void JointTranslationLimits2D::Reflect(Reflector<JointTranslationLimits2D>& r) {
  ENGINE_FIELDS(r, min, max);
}
void JointSuspension2D::Reflect(Reflector<JointSuspension2D>& r) {
  ENGINE_FIELDS(r, dampingRatio, frequency, angle);
}

// ---- Joint2D ----------------------------------------------------------------------------------

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

// Null both while the component is disabled (no entry) and while it has an entry but no joint is
// built, so each reader needs a null check.
b2Joint* Joint2D::liveJoint() const { return entry_.value ? entry_.value->j : nullptr; }

bool Joint2D::isJointActive() const { return liveJoint() != nullptr; }

Vector2 Joint2D::reactionForce() const {
  b2Joint* j = liveJoint();
  float dt = Time::fixedDeltaTime();
  // Box2D stores impulses and multiplies them by the inverse time step: an impulse of 0.2 at a
  // step of 0.02 s reads as a force of 10. The dt test keeps a zero step from dividing.
  return j && dt > 0 ? FromB2(j->GetReactionForce(1.0f / dt)) : Vector2::zero();
}

float Joint2D::reactionTorque() const {
  b2Joint* j = liveJoint();
  float dt = Time::fixedDeltaTime();
  return j && dt > 0 ? j->GetReactionTorque(1.0f / dt) : 0.0f;
}

// Overrides call their base first and then append, so the values keep a fixed order. Flags are
// stored as 1 or 0 because the key holds floats.
void Joint2D::Key(JointKey& key) const { key.Add(enableCollision ? 1.0f : 0.0f); }

void Joint2D::OnEnable() { entry_.value = World::Get().AddJoint(*this); }

void Joint2D::OnDisable() {
  // Find may return null when the world is already gone. The entry is forgotten either way, so
  // liveJoint never follows a stale pointer and a second disable does nothing.
  if (physics2d::JointEntry* e = entry_.value) {
    if (World* w = World::Find()) w->RemoveJoint(e);
    entry_.value = nullptr;
  }
}

void Joint2D::Reflect(Reflector<Joint2D>& r) {
  ENGINE_FIELDS(r, connectedBody, enableCollision, breakForce, breakTorque);
}

void AnchoredJoint2D::Key(JointKey& key) const {
  Joint2D::Key(key);
  key.Add(anchor);
  key.Add(autoConfigureConnectedAnchor ? 1.0f : 0.0f);
  // In the automatic mode CreateJoint writes this field itself; with it in the key, that write
  // could pass for an edit and cause a rebuild.
  if (!autoConfigureConnectedAnchor) key.Add(connectedAnchor);
}

void AnchoredJoint2D::Reflect(Reflector<AnchoredJoint2D>& r) {
  ENGINE_FIELDS(r, anchor, connectedAnchor, autoConfigureConnectedAnchor);
}

// ---- HingeJoint2D -----------------------------------------------------------------------------

b2Joint* HingeJoint2D::CreateJoint(JointBuild& b) {
  b2RevoluteJointDef d;
  d.bodyA = b.own;
  d.bodyB = b.other;
  Anchors(*this, b, d.localAnchorA, d.localAnchorB);
  // Taking the present difference as reference makes the joint angle 0 at the build, and the
  // limits count from there. Own body at 30 degrees and other at 75 give a reference of 45; once
  // the other reaches 90, the joint angle is 15.
  d.referenceAngle = b.other->GetAngle() - b.own->GetAngle();
  d.collideConnected = enableCollision;
  d.enableLimit = useLimits;
  d.lowerAngle = Rad(Finite(limits.min, 0));
  d.upperAngle = Rad(Finite(limits.max, 0));
  Ordered(d.lowerAngle, d.upperAngle);
  d.enableMotor = useMotor;
  d.motorSpeed = Rad(Finite(motor.motorSpeed, 0));
  // Negative, NaN and infinite maxima all become 0, which leaves an enabled motor without
  // strength. A strong motor needs a large finite number.
  d.maxMotorTorque = std::max(0.0f, Finite(motor.maxMotorTorque, 0));
  return b.world->CreateJoint(&d);
}

void HingeJoint2D::UpdateJoint(b2Joint& joint) {
  auto& j = static_cast<b2RevoluteJoint&>(joint);
  j.EnableMotor(useMotor);
  j.SetMotorSpeed(Rad(Finite(motor.motorSpeed, 0)));
  j.SetMaxMotorTorque(std::max(0.0f, Finite(motor.maxMotorTorque, 0)));
  // Same conversion as in CreateJoint: limits of 30 and -10 degrees become -10 to 30, in radians.
  float lo = Rad(Finite(limits.min, 0)), hi = Rad(Finite(limits.max, 0));
  Ordered(lo, hi);
  j.SetLimits(lo, hi);
  j.EnableLimit(useLimits);
}

float HingeJoint2D::jointAngle() const {
  // The downcast holds because the live joint came from this class's own CreateJoint. A null
  // pointer stays null through it.
  auto* j = static_cast<b2RevoluteJoint*>(liveJoint());
  return j ? Deg(j->GetJointAngle()) : 0.0f;
}
float HingeJoint2D::jointSpeed() const {
  auto* j = static_cast<b2RevoluteJoint*>(liveJoint());
  return j ? Deg(j->GetJointSpeed()) : 0.0f;
}
float HingeJoint2D::referenceAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(liveJoint());
  // Fixed at the build, so a rebuild with the bodies turned differently gives a new value.
  return j ? Deg(j->GetReferenceAngle()) : 0.0f;
}

void HingeJoint2D::Reflect(Reflector<HingeJoint2D>& r) {
  ENGINE_FIELDS(r, useMotor, motor, useLimits, limits);
}

// ---- SpringJoint2D / DistanceJoint2D ------------------------------------------------------------

namespace {
float MeasuredLength(const b2Body* own, const b2Body* other, const b2Vec2& localA, const b2Vec2& localB) {
  // Both anchors are taken to world space first, as their local coordinates can't be compared:
  // world points (0, 0) and (3, 4) give 5.
  return (other->GetWorldPoint(localB) - own->GetWorldPoint(localA)).Length();
}
}  // namespace

void SpringJoint2D::Key(JointKey& key) const {
  AnchoredJoint2D::Key(key);
  key.Add(autoConfigureDistance ? 1.0f : 0.0f);
  // Left out in the automatic mode, where CreateJoint overwrites it with the measured length.
  if (!autoConfigureDistance) key.Add(distance);
  // Only the sign of the frequency matters here, since spring and rod differ in length limits that
  // UpdateJoint doesn't touch. Going from 2 to 3 Hz changes the live joint; going from 2 to 0
  // rebuilds it.
  key.Add(frequency > 0 ? 1.0f : 0.0f);
}

b2Joint* SpringJoint2D::CreateJoint(JointBuild& b) {
  b2DistanceJointDef d;
  d.bodyA = b.own;
  d.bodyB = b.other;
  Anchors(*this, b, d.localAnchorA, d.localAnchorB);
  // The measured length is written back to the field, and each rebuild measures afresh from where
  // the bodies are then.
  if (autoConfigureDistance) distance = MeasuredLength(b.own, b.other, d.localAnchorA, d.localAnchorB);
  // A zero, negative or non-finite distance ends up at b2_linearSlop, because a joint of no length
  // has no direction to act along.
  float length = std::max(Finite(distance, 0), b2_linearSlop);
  d.length = length;
  d.collideConnected = enableCollision;
  if (frequency > 0) {
    // A spring both ways: no limits of its own.
    d.minLength = 0;
    d.maxLength = b2_maxFloat;
    // Derives stiffness and damping from the masses of both bodies. Two bodies of mass 2 act as a
    // reduced mass of 1; at 1 Hz, omega is about 6.28, so stiffness is about 39.5, and a damping
    // ratio of 0.5 gives a damping of about 6.28.
    b2LinearStiffness(d.stiffness, d.damping, frequency, std::max(0.0f, Finite(dampingRatio, 0)), b.own, b.other);
  } else {
    d.minLength = d.maxLength = length;  // frequency 0: as stiff as it gets, a rod
  }
  return b.world->CreateJoint(&d);
}

void SpringJoint2D::UpdateJoint(b2Joint& joint) {
  // A rod has no spring values to push, and a switch between rod and spring goes through Key.
  // Written as a negation, the test also catches NaN, which CreateJoint likewise builds as a rod.
  if (!(frequency > 0)) return;
  auto& j = static_cast<b2DistanceJoint&>(joint);
  float k = 0, c = 0;
  // Computed again on each update, so the spring keeps its frequency when a body's mass changes.
  b2LinearStiffness(k, c, frequency, std::max(0.0f, Finite(dampingRatio, 0)), j.GetBodyA(), j.GetBodyB());
  WakeOnChange(j, k != j.GetStiffness() || c != j.GetDamping());
  j.SetStiffness(k);
  j.SetDamping(c);
}

void SpringJoint2D::Reflect(Reflector<SpringJoint2D>& r) {
  ENGINE_FIELDS(r, autoConfigureDistance, distance, dampingRatio, frequency);
}

void DistanceJoint2D::Key(JointKey& key) const {
  AnchoredJoint2D::Key(key);
  key.Add(autoConfigureDistance ? 1.0f : 0.0f);
  if (!autoConfigureDistance) key.Add(distance);
  // Sets the minimum length, which is fixed when the joint is created, so a change needs a
  // rebuild.
  key.Add(maxDistanceOnly ? 1.0f : 0.0f);
}

b2Joint* DistanceJoint2D::CreateJoint(JointBuild& b) {
  b2DistanceJointDef d;
  d.bodyA = b.own;
  d.bodyB = b.other;
  Anchors(*this, b, d.localAnchorA, d.localAnchorB);
  if (autoConfigureDistance) distance = MeasuredLength(b.own, b.other, d.localAnchorA, d.localAnchorB);
  float length = std::max(Finite(distance, 0), b2_linearSlop);
  d.length = length;
  // With a distance of 5, a rope allows 0 to 5 and a rod exactly 5.
  d.minLength = maxDistanceOnly ? 0.0f : length;  // a rope may go slack
  d.maxLength = length;
  // No spring: the length range alone acts, as a hard constraint.
  d.stiffness = 0;
  d.damping = 0;
  d.collideConnected = enableCollision;
  return b.world->CreateJoint(&d);
}

// Nothing to push: the settings that CreateJoint uses are all in Key, so an edit rebuilds the
// joint.
void DistanceJoint2D::UpdateJoint(b2Joint&) {}

void DistanceJoint2D::Reflect(Reflector<DistanceJoint2D>& r) {
  ENGINE_FIELDS(r, autoConfigureDistance, distance, maxDistanceOnly);
}

// ---- TargetJoint2D ----------------------------------------------------------------------------

void TargetJoint2D::SetTarget(Vector2 worldPoint) {
  target_ = Finite(worldPoint);
  // Without this, the next build would replace the given target with the anchor's position.
  autoConfigureTarget = false;
  // Moves a live joint at once; otherwise the stored target is applied when the joint is built.
  if (auto* j = static_cast<b2MouseJoint*>(liveJoint())) j->SetTarget(ToB2(target_));
}

void TargetJoint2D::Key(JointKey& key) const {
  Joint2D::Key(key);
  // Force, spring values and target can change on a live joint, so they stay out. Switching
  // autoConfigureTarget on has no effect until the next build.
  key.Add(anchor);
}

b2Joint* TargetJoint2D::CreateJoint(JointBuild& b) {
  b2MouseJointDef d;
  // The order is the reverse of the other joints': a Box2D mouse joint drags body B, so the own
  // body goes there and the ground serves as A.
  d.bodyA = b.ground;
  d.bodyB = b.own;
  b2Vec2 anchorWorld = b.own->GetWorldPoint(Scaled(Finite(anchor), b.ownScale));
  // The flag stays set, so a later rebuild takes the target from the anchor's position at that
  // time.
  if (autoConfigureTarget) target_ = FromB2(anchorWorld);
  d.target = anchorWorld;  // the joint takes its anchor on the body from here
  d.maxForce = std::max(0.0f, Finite(maxForce, 0));
  b2LinearStiffness(d.stiffness, d.damping, std::max(0.0f, Finite(frequency, 0)), std::max(0.0f, Finite(dampingRatio, 0)),
                    d.bodyA, d.bodyB);
  auto* j = static_cast<b2MouseJoint*>(b.world->CreateJoint(&d));
  // The real target must follow creation. Given in the definition, it would become the point of
  // the body that is held, and the body would not be pulled at its anchor.
  j->SetTarget(ToB2(target_));
  return j;
}

void TargetJoint2D::UpdateJoint(b2Joint& joint) {
  auto& j = static_cast<b2MouseJoint&>(joint);
  j.SetTarget(ToB2(target_));
  float force = std::max(0.0f, Finite(maxForce, 0));
  float k = 0, c = 0;
  b2LinearStiffness(k, c, std::max(0.0f, Finite(frequency, 0)), std::max(0.0f, Finite(dampingRatio, 0)), j.GetBodyA(),
                    j.GetBodyB());
  // Covers the three values whose setters leave a sleeping body asleep; SetTarget wakes the body
  // by itself when the target moves.
  WakeOnChange(j, force != j.GetMaxForce() || k != j.GetStiffness() || c != j.GetDamping());
  j.SetMaxForce(force);
  j.SetStiffness(k);
  j.SetDamping(c);
}

void TargetJoint2D::Reflect(Reflector<TargetJoint2D>& r) {
  ENGINE_FIELDS(r, anchor, autoConfigureTarget);
  // Registered with its setter, so a target set through reflection is also cleaned and turns
  // autoConfigureTarget off.
  r.Property("target", &TargetJoint2D::target, &TargetJoint2D::SetTarget);
  ENGINE_FIELDS(r, maxForce, dampingRatio, frequency);
  r.Method("SetTarget", &TargetJoint2D::SetTarget);
}

// ---- FixedJoint2D -----------------------------------------------------------------------------

b2Joint* FixedJoint2D::CreateJoint(JointBuild& b) {
  b2WeldJointDef d;
  d.bodyA = b.own;
  d.bodyB = b.other;
  Anchors(*this, b, d.localAnchorA, d.localAnchorB);
  // The weld keeps the angle between the bodies as it is at the build, not a shared angle of 0.
  d.referenceAngle = b.other->GetAngle() - b.own->GetAngle();
  d.collideConnected = enableCollision;
  // Zero, negative or NaN frequency leaves stiffness and damping at 0, which a weld joint treats
  // as rigid. A positive one softens only the rotation; the anchors stay pinned together.
  if (frequency > 0)
    b2AngularStiffness(d.stiffness, d.damping, frequency, std::max(0.0f, Finite(dampingRatio, 0)), b.own, b.other);
  return b.world->CreateJoint(&d);
}

void FixedJoint2D::UpdateJoint(b2Joint& joint) {
  auto& j = static_cast<b2WeldJoint&>(joint);
  // Starting from 0 lets a frequency lowered to 0 make the live weld rigid again. Soft and rigid
  // therefore need no rebuild, unlike in SpringJoint2D, and the frequency is not in a key.
  float k = 0, c = 0;
  if (frequency > 0)
    b2AngularStiffness(k, c, frequency, std::max(0.0f, Finite(dampingRatio, 0)), j.GetBodyA(), j.GetBodyB());
  WakeOnChange(j, k != j.GetStiffness() || c != j.GetDamping());
  j.SetStiffness(k);
  j.SetDamping(c);
}

float FixedJoint2D::referenceAngle() const {
  auto* j = static_cast<b2WeldJoint*>(liveJoint());
  return j ? Deg(j->GetReferenceAngle()) : 0.0f;
}

void FixedJoint2D::Reflect(Reflector<FixedJoint2D>& r) {
  ENGINE_FIELDS(r, dampingRatio, frequency);
}

// ---- SliderJoint2D ----------------------------------------------------------------------------

void SliderJoint2D::Key(JointKey& key) const {
  AnchoredJoint2D::Key(key);
  // The axis is set only when the joint is created, so a new angle means a new joint.
  key.Add(angle);
}

b2Joint* SliderJoint2D::CreateJoint(JointBuild& b) {
  b2PrismaticJointDef d;
  d.bodyA = b.own;
  d.bodyB = b.other;
  Anchors(*this, b, d.localAnchorA, d.localAnchorB);
  float a = Rad(Finite(angle, 0));
  // Turns the world direction into the own body's frame: an angle of 90 degrees on a body rotated
  // by 30 gives a local axis at 60. From then on the line turns with the own body.
  d.localAxisA = b2MulT(b.own->GetTransform().q, b2Vec2(std::cos(a), std::sin(a)));
  d.referenceAngle = b.other->GetAngle() - b.own->GetAngle();
  d.collideConnected = enableCollision;
  d.enableLimit = useLimits;
  // Translation is the distance between the anchors along the axis. With an automatic connected
  // anchor it starts at 0, so limits of -1 and 3 allow 1 unit back and 3 forward.
  d.lowerTranslation = Finite(limits.min, 0);
  d.upperTranslation = Finite(limits.max, 0);
  Ordered(d.lowerTranslation, d.upperTranslation);
  d.enableMotor = useMotor;
  // Not converted with Rad, unlike the hinge and wheel motors, because this speed is linear.
  d.motorSpeed = Finite(motor.motorSpeed, 0);
  d.maxMotorForce = std::max(0.0f, Finite(motor.maxMotorTorque, 0));
  return b.world->CreateJoint(&d);
}

void SliderJoint2D::UpdateJoint(b2Joint& joint) {
  auto& j = static_cast<b2PrismaticJoint&>(joint);
  j.EnableMotor(useMotor);
  j.SetMotorSpeed(Finite(motor.motorSpeed, 0));
  j.SetMaxMotorForce(std::max(0.0f, Finite(motor.maxMotorTorque, 0)));
  // Both limits default to 0, so switching useLimits on without setting them locks the slide at
  // translation 0.
  float lo = Finite(limits.min, 0), hi = Finite(limits.max, 0);
  Ordered(lo, hi);
  j.SetLimits(lo, hi);
  j.EnableLimit(useLimits);
}

float SliderJoint2D::jointTranslation() const {
  auto* j = static_cast<b2PrismaticJoint*>(liveJoint());
  return j ? j->GetJointTranslation() : 0.0f;
}
float SliderJoint2D::jointSpeed() const {
  auto* j = static_cast<b2PrismaticJoint*>(liveJoint());
  return j ? j->GetJointSpeed() : 0.0f;
}

void SliderJoint2D::Reflect(Reflector<SliderJoint2D>& r) {
  ENGINE_FIELDS(r, angle, useMotor, motor, useLimits, limits);
}

// ---- WheelJoint2D -----------------------------------------------------------------------------

void WheelJoint2D::Key(JointKey& key) const {
  AnchoredJoint2D::Key(key);
  // Only the axis needs a rebuild; the suspension's frequency and damping ratio go to the live
  // joint.
  key.Add(suspension.angle);
}

b2Joint* WheelJoint2D::CreateJoint(JointBuild& b) {
  b2WheelJointDef d;
  d.bodyA = b.own;
  d.bodyB = b.other;
  Anchors(*this, b, d.localAnchorA, d.localAnchorB);
  // The fallback is 90, the field's default, so a bad angle gives an upright axis; 0 would lay it
  // flat.
  float a = Rad(Finite(suspension.angle, 90));
  d.localAxisA = b2MulT(b.own->GetTransform().q, b2Vec2(std::cos(a), std::sin(a)));
  d.collideConnected = enableCollision;
  d.enableMotor = useMotor;
  // The wheel's motor turns the connected body, so degrees per second become radians here, as for
  // the hinge.
  d.motorSpeed = Rad(Finite(motor.motorSpeed, 0));
  d.maxMotorTorque = std::max(0.0f, Finite(motor.maxMotorTorque, 0));
  b2LinearStiffness(d.stiffness, d.damping, std::max(0.0f, Finite(suspension.frequency, 0)),
                    std::max(0.0f, Finite(suspension.dampingRatio, 0)), b.own, b.other);
  return b.world->CreateJoint(&d);
}

void WheelJoint2D::UpdateJoint(b2Joint& joint) {
  auto& j = static_cast<b2WheelJoint&>(joint);
  j.EnableMotor(useMotor);
  j.SetMotorSpeed(Rad(Finite(motor.motorSpeed, 0)));
  j.SetMaxMotorTorque(std::max(0.0f, Finite(motor.maxMotorTorque, 0)));
  float k = 0, c = 0;
  // Uses the bodies' present masses, so a heavier load keeps the same suspension frequency with a
  // stiffer spring.
  b2LinearStiffness(k, c, std::max(0.0f, Finite(suspension.frequency, 0)),
                    std::max(0.0f, Finite(suspension.dampingRatio, 0)), j.GetBodyA(), j.GetBodyB());
  WakeOnChange(j, k != j.GetStiffness() || c != j.GetDamping());
  j.SetStiffness(k);
  j.SetDamping(c);
}

float WheelJoint2D::jointTranslation() const {
  auto* j = static_cast<b2WheelJoint*>(liveJoint());
  return j ? j->GetJointTranslation() : 0.0f;
}
float WheelJoint2D::jointLinearSpeed() const {
  // Speed along the suspension axis, in units per second; jointSpeed below reads the rotation
  // instead.
  auto* j = static_cast<b2WheelJoint*>(liveJoint());
  return j ? j->GetJointLinearSpeed() : 0.0f;
}
float WheelJoint2D::jointSpeed() const {
  auto* j = static_cast<b2WheelJoint*>(liveJoint());
  return j ? Deg(j->GetJointAngularSpeed()) : 0.0f;
}

void WheelJoint2D::Reflect(Reflector<WheelJoint2D>& r) {
  ENGINE_FIELDS(r, suspension, useMotor, motor);
}

}  // namespace engine

// The four records are plain types; the components each name their direct base, with bases listed
// before the classes derived from them.
ENGINE_REGISTER_TYPE(engine::JointMotor2D)
ENGINE_REGISTER_TYPE(engine::JointAngleLimits2D)
ENGINE_REGISTER_TYPE(engine::JointTranslationLimits2D)
ENGINE_REGISTER_TYPE(engine::JointSuspension2D)
ENGINE_REGISTER_COMPONENT(engine::Joint2D, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::AnchoredJoint2D, engine::Joint2D)
ENGINE_REGISTER_COMPONENT(engine::HingeJoint2D, engine::AnchoredJoint2D)
ENGINE_REGISTER_COMPONENT(engine::SpringJoint2D, engine::AnchoredJoint2D)
ENGINE_REGISTER_COMPONENT(engine::DistanceJoint2D, engine::AnchoredJoint2D)
ENGINE_REGISTER_COMPONENT(engine::TargetJoint2D, engine::Joint2D)
ENGINE_REGISTER_COMPONENT(engine::FixedJoint2D, engine::AnchoredJoint2D)
ENGINE_REGISTER_COMPONENT(engine::SliderJoint2D, engine::AnchoredJoint2D)
ENGINE_REGISTER_COMPONENT(engine::WheelJoint2D, engine::AnchoredJoint2D)
