#pragma once
// Joints between 2D bodies. A joint is a component on an object with a Rigidbody2D; it ties that
// body to `connectedBody`, or to a fixed point of the world when none is set. Settings are plain
// fields picked up at the next physics step or query (motor, limits, target and spring values
// change the live joint; a change of anchors, connected body or geometry rebuilds it). Disabling
// the component removes the joint; enabling it adds it again.
//
// Anchors are in the local frame of their body, scaled with its object; with no connected body
// the connected anchor is a world point. Angles are degrees; joint angles and speeds are those of
// the connected body (or the world) relative to the joint's own body, positive counter-clockwise,
// and a motor turns the connected side that way relative to the own body.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Rigidbody2D.h"

class b2Joint;

namespace engine {

namespace physics2d {
struct JointEntry;
struct JointBuild;
// The settings a joint was built with; a difference means a rebuild.
struct JointKey {
  std::array<float, 20> v{};
  int n = 0;
  void Add(float x) {
    if (n < static_cast<int>(v.size())) v[static_cast<size_t>(n++)] = x;
  }
  void Add(Vector2 p) { Add(p.x); Add(p.y); }
  bool operator==(const JointKey&) const = default;
};
}  // namespace physics2d

struct JointMotor2D {
  float motorSpeed = 0;          // degrees per second (units per second for sliders)
  float maxMotorTorque = 10000;  // largest torque (force for sliders) the motor applies
  static void Reflect(Reflector<JointMotor2D>& r);
};

struct JointAngleLimits2D {
  float min = 0;    // degrees
  float max = 359;
  static void Reflect(Reflector<JointAngleLimits2D>& r);
};

struct JointTranslationLimits2D {
  float min = 0;
  float max = 0;
  static void Reflect(Reflector<JointTranslationLimits2D>& r);
};

struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2;  // Hz; 0 = rigid
  float angle = 90;     // world direction of the suspension axis, degrees
  static void Reflect(Reflector<JointSuspension2D>& r);
};

class Joint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;      // none: a fixed point of the world
  bool enableCollision = false;        // whether the two bodies still collide with each other
  float breakForce = Math::Infinity;   // the joint's component is destroyed when exceeded
  float breakTorque = Math::Infinity;

  Rigidbody2D* attachedRigidbody() const;
  // Force and torque the joint applied in the last physics step.
  Vector2 reactionForce() const;
  float reactionTorque() const;
  // Whether the joint is in the world now (both bodies present).
  bool isJointActive() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Reflector<Joint2D>& r);

 protected:
  friend class physics2d::World;
  // Creates the Box2D joint between the own body (A) and the connected body or the world (B).
  virtual b2Joint* CreateJoint(physics2d::JointBuild& b) = 0;
  // Pushes settings that a live joint can take (called before every step).
  virtual void UpdateJoint(b2Joint& joint) = 0;
  // The settings that need a rebuild when they change.
  virtual void Key(physics2d::JointKey& key) const;
  // False for joints that always hold on to the world.
  virtual bool usesConnectedBody() const { return true; }
  b2Joint* liveJoint() const;

 private:
  physics2d::Unshared<physics2d::JointEntry*> entry_;
};

class AnchoredJoint2D : public Joint2D {
 public:
  Vector2 anchor;                          // on the own body
  Vector2 connectedAnchor;                 // on the connected body (a world point without one)
  bool autoConfigureConnectedAnchor = true;  // put the connected anchor where the anchor is
  static void Reflect(Reflector<AnchoredJoint2D>& r);

 protected:
  void Key(physics2d::JointKey& key) const override;
};

// A pin: the bodies turn about the anchor.
class HingeJoint2D : public AnchoredJoint2D {
 public:
  bool useMotor = false;
  JointMotor2D motor;
  bool useLimits = false;
  JointAngleLimits2D limits;  // joint angle range, degrees

  float jointAngle() const;      // degrees, 0 where the joint was built
  float jointSpeed() const;      // degrees per second
  float referenceAngle() const;  // degrees: the bodies' angle difference when built
  static void Reflect(Reflector<HingeJoint2D>& r);

 protected:
  b2Joint* CreateJoint(physics2d::JointBuild& b) override;
  void UpdateJoint(b2Joint& joint) override;
};

// A spring keeping the anchors `distance` apart.
class SpringJoint2D : public AnchoredJoint2D {
 public:
  SpringJoint2D() { autoConfigureConnectedAnchor = false; }
  bool autoConfigureDistance = true;  // the distance between the anchors when built
  float distance = 1;
  float dampingRatio = 0;
  float frequency = 1;  // Hz; 0 = rigid
  static void Reflect(Reflector<SpringJoint2D>& r);

 protected:
  void Key(physics2d::JointKey& key) const override;
  b2Joint* CreateJoint(physics2d::JointBuild& b) override;
  void UpdateJoint(b2Joint& joint) override;
};

// A rod (or, with maxDistanceOnly, a rope) keeping the anchors `distance` apart.
class DistanceJoint2D : public AnchoredJoint2D {
 public:
  DistanceJoint2D() { autoConfigureConnectedAnchor = false; }
  bool autoConfigureDistance = true;
  float distance = 1;
  bool maxDistanceOnly = false;
  static void Reflect(Reflector<DistanceJoint2D>& r);

 protected:
  void Key(physics2d::JointKey& key) const override;
  b2Joint* CreateJoint(physics2d::JointBuild& b) override;
  void UpdateJoint(b2Joint& joint) override;
};

// Pulls the anchor towards a world target with a capped spring force (a finger dragging a body).
class TargetJoint2D : public Joint2D {
 public:
  Vector2 anchor;                  // on the own body
  bool autoConfigureTarget = true; // start at the anchor's world position (off once SetTarget is called)
  float maxForce = 1000;
  float dampingRatio = 1;
  float frequency = 5;  // Hz

  Vector2 target() const { return target_; }
  void SetTarget(Vector2 worldPoint);
  static void Reflect(Reflector<TargetJoint2D>& r);

 protected:
  void Key(physics2d::JointKey& key) const override;
  bool usesConnectedBody() const override { return false; }
  b2Joint* CreateJoint(physics2d::JointBuild& b) override;
  void UpdateJoint(b2Joint& joint) override;

 private:
  Vector2 target_;
};

// Holds the bodies at their relative placement (softly with a frequency).
class FixedJoint2D : public AnchoredJoint2D {
 public:
  float dampingRatio = 0;
  float frequency = 0;  // Hz; 0 = rigid
  float referenceAngle() const;
  static void Reflect(Reflector<FixedJoint2D>& r);

 protected:
  b2Joint* CreateJoint(physics2d::JointBuild& b) override;
  void UpdateJoint(b2Joint& joint) override;
};

// The connected side slides along a line through the anchor; no turning.
class SliderJoint2D : public AnchoredJoint2D {
 public:
  float angle = 0;  // world direction of the line when built, degrees
  bool useMotor = false;
  JointMotor2D motor;  // speed in units per second, maxMotorTorque as the largest force
  bool useLimits = false;
  JointTranslationLimits2D limits;

  float jointTranslation() const;
  float jointSpeed() const;  // units per second
  static void Reflect(Reflector<SliderJoint2D>& r);

 protected:
  void Key(physics2d::JointKey& key) const override;
  b2Joint* CreateJoint(physics2d::JointBuild& b) override;
  void UpdateJoint(b2Joint& joint) override;
};

// A wheel: the connected body turns freely (or by the motor) and rides a sprung axis.
class WheelJoint2D : public AnchoredJoint2D {
 public:
  JointSuspension2D suspension;
  bool useMotor = false;
  JointMotor2D motor;

  float jointTranslation() const;  // along the suspension axis
  float jointLinearSpeed() const;
  float jointSpeed() const;        // turning speed, degrees per second
  static void Reflect(Reflector<WheelJoint2D>& r);

 protected:
  void Key(physics2d::JointKey& key) const override;
  b2Joint* CreateJoint(physics2d::JointBuild& b) override;
  void UpdateJoint(b2Joint& joint) override;
};

}  // namespace engine
