#pragma once
// Internal to the module: the Bullet world behind the components. Includes Bullet, so only the
// module's own .cpp files include this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/LayerMatrix.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine::physics3d {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

// Every shape reports a bounding box grown by this much. Bullet skips the narrow phase of a
// compound child whose box does not overlap the other shape's, and two boxes that only touch (a
// body resting exactly on a floor) fail that test by rounding: the contact would drop for a step.
constexpr float kAabbPad = 0.002f;

template <class S>
class Padded final : public S {
 public:
  using S::S;
  void getAabb(const btTransform& t, btVector3& mn, btVector3& mx) const override {
    S::getAabb(t, mn, mx);
    mn -= btVector3(kAabbPad, kAabbPad, kAabbPad);
    mx += btVector3(kAabbPad, kAabbPad, kAabbPad);
  }
};

struct BodyEntry;

// The user pointer of every collision object the world owns.
struct WorldObject {
  bool isBody = false;
};

struct ColliderEntry : WorldObject {
  Collider* collider = nullptr;
  uint64_t uid = 0;                      // never reused: tells a re-enabled collider from the old one
  BodyEntry* body = nullptr;             // the body it belongs to (solid child or following trigger)
  // Mesh data first: the shape that reads it goes before it.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;  // non-convex meshes
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // stand-alone object: static collider or trigger
  int childIndex = -1;                   // index in the body's compound (solid children)
  btTransform localToBody = btTransform::getIdentity();  // shape pose in the body frame
  btTransform shapeOffset = btTransform::getIdentity();  // shape pose in its own transform's frame
  ShapeDesc desc;
  Vector3 scale{1, 1, 1};
  Vector3 localCentroid;                 // centre of the shape's volume, in the shape frame
  float volume = 0;
  uint64_t version = 0;                  // transform version at the last push
  int layer = 0;
  bool trigger = false;
  bool builtForDynamic = false;          // a mesh built as a hull for a dynamic body
  bool needsRebuild = true;
  bool readd = false;
  size_t index = 0;                      // position in World::colliders_
};

struct BodyEntry : WorldObject {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> solids;    // compound order
  std::vector<ColliderEntry*> triggers;  // triggers following the body
  Vector3 com;                           // applied centre of mass, body frame
  Vector3 inertia{1, 1, 1};
  uint64_t version = 0;
  int layer = 0;
  int solidLayers = 0;                   // layers of the solid children (queries)
  // Settings as applied to Bullet.
  float mass = -1, drag = -1, angularDrag = -1, dragStep = -1, sleepThreshold = -1;
  bool useGravity = true, kinematic = false, detect = true, ccd = false;
  Vector3 gravity{0, 0, 0};
  int constraints = -1;
  bool massDirty = true;
  bool readd = false;
  bool hasMoveTarget = false;            // MovePosition / MoveRotation pending
  bool movePos = false, moveRot = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  bool movedKinematic = false;           // moved by MovePosition in the current step
  // The velocities code gave the body while kinematic (SetVelocity / SetAngularVelocity): what it
  // keeps when it turns dynamic; the motion of its moves is not kept.
  Vector3 kinematicVelocity, kinematicAngular;
  Vector3 preStepVelocity;
  // Swept collision (Bullet's own skips compound shapes): a sphere of ccdRadius is swept along
  // each step's motion longer than ccdThreshold.
  float ccdThreshold = 0, ccdRadius = 0;
  btVector3 ccdFrom{0, 0, 0};
  size_t index = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Get();  // the current context's world, created on first use
  static World* Find();

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool deliverExits);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);

  void Sync();
  void Step(float dt);

  // Body helpers for Rigidbody.
  btTransform BodyFrame(const BodyEntry& b) const;  // body pose without the centre-of-mass shift
  // Places the body at once. A kinematic body that `travels` gets the velocity of that move over
  // the next step (it pushes what is in its way); otherwise it arrives at rest.
  void Teleport(BodyEntry& b, const Vector3& pos, const Quaternion& rot, bool travels = false);
  void UpdateMassProperties(BodyEntry& b);

  // Queries.
  bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask, bool hitTriggers,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                                     bool hitTriggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, int mask,
                  bool hitTriggers, RaycastHit* hit);
  void Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool hitTriggers,
               std::vector<Collider*>& out, bool firstOnly);
  bool ComputePenetration(const ColliderEntry& a, const btTransform& poseA, const ColliderEntry& b,
                          const btTransform& poseB, Vector3& direction, float& distance);
  bool HitTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
  }

  // Filters (used by Bullet callbacks).
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  bool QueryAccepts(const btCollisionObject* o, int mask, bool hitTriggers) const;
  bool QueryAccepts(const ColliderEntry& e, int mask, bool hitTriggers) const;
  static ColliderEntry* EntryFor(const btCollisionObject* o, int childIndex);
  static const ColliderEntry* EntryOf(const Collider& c) { return c.entry_; }
  static RaycastHit MakeHit(const ColliderEntry& e, const btVector3& point, const btVector3& normal, float distance);
  btTransform ShapeWorldPose(const ColliderEntry& e) const;

  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  LayerMatrix layers;       // ignored pairs make no contact (engine/core/LayerMatrix.h)
  // An authored holder keeps the pair ignored until it releases it.
  void HoldLayerPair(int a, int b) { refilterAll = layers.Hold(a, b) || refilterAll; }
  void ReleaseLayerPair(int a, int b) { refilterAll = layers.Release(a, b) || refilterAll; }
  bool refilterAll = false;  // the matrix changed: every object is filtered again at the next sync

 private:
  struct Pair {
    ObjectId a, b;           // a has the lower serial
    uint64_t uidA = 0, uidB = 0;
    bool trigger = false;
    uint32_t first = 0, count = 0;  // range in contacts_
    Vector3 impulseOnA;
    Vector3 velA, velB;
  };
  struct ContactRec {
    Vector3 point;
    Vector3 normalToA;  // from b towards a
    float separation;
  };
  struct RawContact {
    ObjectId a, b;
    uint32_t order;  // keeps the manifold order within a pair
    ColliderEntry* ea;
    ColliderEntry* eb;
    ContactRec rec;
    float impulse;
  };
  enum class EventKind { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    Pair pair;
    bool skipB = false;  // an exit for a pair whose enter never reached side B
  };
  struct Scratch {
    std::vector<ObjectId> receivers;
    Collision collision;
  };

  void SyncBodySettings(BodyEntry& b);
  void SyncCollider(ColliderEntry& e);
  void SyncBodyPose(BodyEntry& b);
  BodyEntry* FindBodyFor(const Collider& c) const;
  void BuildShape(ColliderEntry& e, const ShapeDesc& d, const Vector3& scale, bool forDynamic);
  void Attach(ColliderEntry& e, BodyEntry* body);
  void Detach(ColliderEntry& e);
  void UpdatePose(ColliderEntry& e);
  btTransform ColliderPoseInBody(const ColliderEntry& e, const BodyEntry& b) const;
  void ReaddBody(BodyEntry& b);
  void ReaddObject(ColliderEntry& e);
  void WakeOverlapping(const btVector3& mn, const btVector3& mx);
  void WakeAround(const btCollisionObject& o);
  void SweepFastBodies();
  void WriteBack();
  void GatherContacts();
  void Dispatch(std::vector<Event>& events);
  void DeliverSide(const Event& ev, bool sideA, int depth);
  bool StillValid(const Event& ev) const;
  float ClipDistance(const Vector3& origin, float maxDistance) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::unordered_map<const GameObject*, BodyEntry*> bodyByObject_;
  bool attachDirty_ = false;
  uint64_t nextUid_ = 1;
  uint64_t hookId_ = 0;

  std::vector<RawContact> raw_;
  std::vector<Pair> current_;    // pairs touching after the last step, sorted by (a, b)
  std::vector<Pair> next_;
  std::vector<ContactRec> contacts_;
  std::vector<Event> events_;
  std::vector<std::unique_ptr<Scratch>> scratch_;
  int depth_ = 0;
  // The enter being delivered, while side B has not had it yet.
  uint64_t enterUidA_ = 0, enterUidB_ = 0;
  bool enterSideBPending_ = false;
};

}  // namespace engine::physics3d
