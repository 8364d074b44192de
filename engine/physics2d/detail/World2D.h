#pragma once
// Internal to the module: the Box2D world behind the components. Includes Box2D, so only the
// module's own .cpp files include this header.
#include <box2d/box2d.h>
#include <box2d/b2_distance.h>  // b2ShapeCast and the distance proxies (box2d.h leaves it out)

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/LayerMatrix.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::physics2d {

inline b2Vec2 ToB2(const Vector2& v) { return b2Vec2(v.x, v.y); }
inline Vector2 FromB2(const b2Vec2& v) { return Vector2(v.x, v.y); }

struct BodyEntry;

// A 2D affine map from a collider's local frame (before scale) into its body's frame.
struct Frame2D {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
  Vector2 t;
  Vector2 Apply(const Vector2& p) const { return {m00 * p.x + m01 * p.y + t.x, m10 * p.x + m11 * p.y + t.y}; }
  Vector2 ApplyLinear(const Vector2& p) const { return {m00 * p.x + m01 * p.y, m10 * p.x + m11 * p.y}; }
  bool Near(const Frame2D& o) const;
};

// A world placement in the plane: position and angle (radians, counter-clockwise).
struct Pose2D {
  Vector2 p;
  float angle = 0;
};

struct ColliderEntry {
  Collider2D* collider = nullptr;
  uint32_t uid = 0;                // never reused in a world: pair keys
  BodyEntry* body = nullptr;       // the rigid body it belongs to; nullptr: an own static body
  b2Body* b2body = nullptr;        // the body carrying the fixtures
  bool ownsBody = false;           // b2body is the collider's own static body
  std::vector<b2Fixture*> fixtures;
  ShapeDesc desc;                  // as built
  Frame2D frame;                   // as built
  uint64_t version = 0;            // transform version at the last push
  float depth = 0;                 // world z of the transform
  int layer = 0;
  bool trigger = false;
  float friction = 0.4f, bounciness = 0, density = 1;
  bool needsBuild = true;
  bool moved = true;               // to be checked by the pass for non-dynamic pairs
  bool warnedEmpty = false;
  size_t index = 0;                // position in World::colliders_
};

struct BodyEntry {
  Rigidbody2D* rb = nullptr;
  b2Body* body = nullptr;
  std::vector<ColliderEntry*> colliders;
  uint64_t version = 0;
  // Settings as applied to Box2D.
  RigidbodyType2D type = RigidbodyType2D::Dynamic;
  float mass = -1, drag = -1, angularDrag = -1, gravityScale = 1;
  bool useAutoMass = false, simulated = true, fullKinematic = false, bullet = false, sleepAllowed = true;
  int constraints = 0;
  bool massDirty = true;
  // MovePosition / MoveRotation, and the moves of a kinematic body whose transform code moved.
  bool movePos = false, moveRot = false;
  b2Vec2 moveTarget{0, 0};
  float moveAngle = 0;
  b2Vec2 savedVelocity{0, 0};
  float savedAngular = 0;
  // The pose after the last step or teleport: a kinematic body placed elsewhere since then (its
  // transform moved by code, by a parent or by a tween) travels from here during the next step.
  b2Vec2 stepPos{0, 0};
  float stepAngle = 0;
  // Half the smallest extent of its shapes (0: none with an area); a dynamic body moving more than
  // that in a step collides continuously, whatever its collisionDetectionMode.
  float halfSize = 0;
  // Frozen axes: the coordinates held through the step.
  b2Vec2 lockPos{0, 0};
  size_t index = 0;
};

struct JointEntry {
  Joint2D* joint = nullptr;
  b2Joint* j = nullptr;
  BodyEntry* a = nullptr;  // own body
  BodyEntry* b = nullptr;  // connected body; nullptr: the world
  JointKey key;            // settings it was built with
  bool broken = false;
  bool warned = false;
  size_t index = 0;
};

// What a joint's CreateJoint gets: the two bodies and the world.
struct JointBuild {
  b2World* world = nullptr;
  b2Body* own = nullptr;
  b2Body* other = nullptr;  // the connected body or the world's ground body
  bool otherIsGround = false;
  b2Body* ground = nullptr;
  Vector2 ownScale{1, 1};
  Vector2 otherScale{1, 1};
};

// A contact point as captured in the step; normal from pair.a towards pair.b.
struct PointData {
  Vector2 point, normal, relativeVelocity;
  float separation = 0, normalImpulse = 0, tangentImpulse = 0;
  b2Contact* contact = nullptr;  // only used during the step that captured it
  int index = 0;
};

constexpr int kMaxPoints = 8;

// One touching pair of colliders, whatever number of fixture contacts it has.
struct ContactPair {
  uint64_t key = 0;
  ColliderEntry* a = nullptr;  // lower uid
  ColliderEntry* b = nullptr;
  int touching = 0;       // Box2D contacts touching now
  bool manual = false;    // overlap found by the pass for non-dynamic pairs
  bool reported = false;  // an Enter was sent and no Exit yet
  bool trigger = false;   // kind of the reported calls
  uint64_t manualStamp = 0;
  uint64_t pointStamp = 0;  // step that captured `points`
  uint64_t beganStamp = 0;  // step in which Box2D last began a contact of the pair
  Vector2 relativeVelocity;  // b's velocity minus a's
  int pointCount = 0;
  std::array<PointData, kMaxPoints> points;
};

enum class ContactKind { Enter, Stay, Exit };

// One hit of a ray or shape cast, before it becomes a RaycastHit2D.
struct CastHit {
  ColliderEntry* e = nullptr;
  float distance = 0;
  Vector2 point, normal, centroid;
};

struct ContactEvent {
  ContactKind kind = ContactKind::Enter;
  bool trigger = false;
  Ref<Collider2D> a, b;
  Ref<Rigidbody2D> rbA, rbB;
  Vector2 relativeVelocity;  // b's minus a's
  int pointCount = 0;
  std::array<PointData, kMaxPoints> points;
};

class World final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  World();
  ~World() override;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the current engine context (created on first use) / nullptr when there is none.
  static World& Get();
  static World* Find();

  b2World& world() { return world_; }

  // ---- membership (components call these from OnEnable / OnDisable) ----
  BodyEntry* AddBody(Rigidbody2D& rb);
  void RemoveBody(BodyEntry* e);
  ColliderEntry* AddCollider(Collider2D& c);
  void RemoveCollider(ColliderEntry* e);
  void FlushExitsOf(const Collider2D& c);  // delivers queued exits involving a dying collider now
  JointEntry* AddJoint(Joint2D& j);
  void RemoveJoint(JointEntry* e);

  // ---- pushing the scene into the world ----
  // Everything: every collider's placement, shape, layer and material, every body and joint.
  void Sync();
  // Before a query: the first one of a frame, and any after a collider, body or joint joined or
  // left, is a full Sync; the others push only the colliders whose transforms (or ancestors)
  // moved since the last sync, with the bodies and joints.
  void SyncIfAuto() {
    if (autoSyncTransforms) SyncChanged();
  }
  void SyncChanged();
  // Settings and pose of one body brought up to date (before a call that acts on it).
  void PrepareBody(BodyEntry& e);
  static Pose2D PoseOf(const Transform& t);
  static void WritePose(Transform& t, const b2Vec2& p, float angle);
  // The body is where it is now without travelling there (a teleport, a new body, a type change).
  static void SettlePose(BodyEntry& e) {
    e.stepPos = e.body->GetPosition();
    e.stepAngle = e.body->GetAngle();
  }
  void Step(float dt);

  // ---- settings ----
  void SetGravity(Vector2 g);
  Vector2 gravity() const { return FromB2(world_.GetGravity()); }
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  bool autoSyncTransforms = true;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // An authored holder keeps the pair ignored until it releases it (engine/core/LayerMatrix.h).
  void HoldLayerPair(int a, int b);
  void ReleaseLayerPair(int a, int b);
  void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore);
  bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;
  bool ShouldCollideEntries(const ColliderEntry& a, const ColliderEntry& b) const;

  // ---- queries ----
  struct QueryFilter {
    int layerMask = Physics2D::DefaultRaycastLayers;
    float minDepth = -Math::Infinity, maxDepth = Math::Infinity;
    bool hitTriggers = true;
  };
  QueryFilter MakeFilter(int layerMask, float minDepth, float maxDepth) const;
  static bool Accept(const ColliderEntry& e, const QueryFilter& f);
  static ColliderEntry* EntryOf(const b2Fixture* f) {
    return reinterpret_cast<ColliderEntry*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }
  // Length that reaches past every fixture from `origin` (for unbounded queries); 0 when empty.
  float ReachFrom(const b2Vec2& origin) const;
  // The nearest and farthest depth of the colliders that have fixtures; false when none has.
  bool DepthRange(float& zmin, float& zmax);
  const std::vector<std::unique_ptr<ColliderEntry>>& colliders() const { return colliders_; }
  b2Body* ground() const { return ground_; }
  bool IsTouching(const ColliderEntry& a, const ColliderEntry& b) const;
  bool IsTouchingLayers(const ColliderEntry& a, int mask) const;
  // Scratch lists of the queries (a query never runs inside another), reused to spare allocations.
  std::vector<CastHit> queryHits;
  std::vector<b2Fixture*> queryFixtures;
  std::vector<ColliderEntry*> queryColliders;

 private:
  // b2ContactListener / b2ContactFilter / b2DestructionListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  bool PressesIntoStatic(b2Contact* contact);
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  void ApplyBodySettings(BodyEntry& e);
  void ApplyMass(BodyEntry& e);
  void PushBody(BodyEntry& e);
  void SyncCollider(ColliderEntry& e);
  void SyncMoved();
  void SyncBodiesAndJoints();
  void BuildCollider(ColliderEntry& e);
  void DestroyFixtures(ColliderEntry& e);
  void Detach(ColliderEntry& e);
  BodyEntry* BodyFor(const Collider2D& c) const;
  Frame2D FrameOf(const ColliderEntry& e) const;
  void RefreshMaterial(ColliderEntry& e, float friction, float bounciness);
  void RefilterLayers(int a, int b);
  void SyncJoint(JointEntry& e);
  void DestroyJoint(JointEntry& e);

  void PreStep(float dt);
  int SubSteps() const;
  void TravelFromStepPose(BodyEntry& e);
  void PostStep(float dt);
  void NonDynamicPass();
  bool NonDynamicOverlap(ContactPair& pair);
  void CollectEvents();
  void BreakJoints(float dt);
  void Dispatch();
  void Deliver(const ContactEvent& ev);
  void SendSide(const ContactEvent& ev, bool sideA);

  ContactPair* FindPair(const ColliderEntry& a, const ColliderEntry& b);
  const ContactPair* FindPair(const ColliderEntry& a, const ColliderEntry& b) const;
  ContactPair& GetPair(ColliderEntry& a, ColliderEntry& b);
  void QueueExitsAndDropPairs(ColliderEntry& e);
  void RemovePairAt(size_t i);
  void FillEvent(ContactEvent& ev, const ContactPair& p, ContactKind kind, bool trigger) const;

  b2World world_;
  b2Body* ground_ = nullptr;
  uint64_t hookId_ = 0;
  uint32_t nextUid_ = 1;
  uint64_t stepStamp_ = 0;
  uint64_t manualStamp_ = 0;
  bool attachDirty_ = false;
  LayerMatrix layers_;
  std::vector<std::pair<uint32_t, uint32_t>> ignoredPairs_;  // object serials, lower first

  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<std::unique_ptr<JointEntry>> joints_;

  std::vector<ContactPair> pairs_;
  std::unordered_map<uint64_t, uint32_t> pairIndex_;

  std::vector<ContactEvent> pendingExits_;  // from removed colliders, delivered at the next step
  std::vector<ContactEvent> events_;        // the queue being delivered
  bool dispatching_ = false;
  int depth_ = 0;  // nesting of deliveries
  // Per nesting level, reused; deques keep a level in place while a deeper one is added.
  std::deque<std::vector<Ref<Component>>> receivers_;
  std::deque<Collision2D> collisions_;
  std::vector<b2Fixture*> scratchFixtures_;

  // Incremental syncs.
  uint64_t syncedFrame_ = ~uint64_t{0};  // frame of the last full sync
  bool membershipDirty_ = true;          // a collider, body or joint joined or left since
  std::vector<ObjectId> changedTransforms_;
  std::vector<Transform*> walk_;
  bool depthRangeDirty_ = true;
  bool anyDepth_ = false;
  float zmin_ = 0, zmax_ = 0;
};

}  // namespace engine::physics2d
