/*
 * Mirrors the scene's bodies and colliders in a Bullet world, advances it and turns its contacts
 * into calls on components. Sync compares each entry with its component and pushes the
 * differences; Step runs Sync, the simulation, the fast-body sweep, WriteBack, GatherContacts and
 * Dispatch in that order. Solid colliders under a body are children of its compound shape, while
 * triggers and static colliders own a collision object. User pointers lead from Bullet objects
 * back to entries, and transform versions tell moves made by code from those written by the
 * simulation.
 */
#include "engine/base/Guarded.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/physics3d/detail/World.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::physics3d {

namespace {

// Pairs closer than this count as touching for collision calls (resting contacts hover around 0).
constexpr float kContactOffset = 0.01f;
// Lower bound for shape sizes, so that a collider scaled to zero still has a shape with some
// volume.
constexpr float kMinExtent = 1e-4f;
// Has to equal the limit in Rigidbody.cpp, where the clamped field is compared with the mass
// stored here.
constexpr float kMinMass = 1e-7f;
// Relative normal speed below which contacts do not bounce.
constexpr float kBounceThreshold = 2.0f;

btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q.normalized()), ToBt(p)); }
// Multiplied onto the right of a pose, this moves along the pose's own axes. Shift(com) goes from
// a body's frame to Bullet's centre-of-mass pose, and Shift(-com) goes back.
btTransform Shift(const Vector3& v) { return btTransform(btQuaternion::getIdentity(), ToBt(v)); }

// A child that moves along with its body gets a new transform version but the same local pose up
// to rounding, and this tolerance absorbs that. The dot product is taken as absolute because q and
// -q are the same rotation.
bool NearlySame(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
  return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// Keeps layers within 0 to 31, the bits of an int mask, so that shifts such as 1 << layer stay
// defined. Anything else counts as layer 0.
int ClampLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }
bool MaskHas(int mask, int layer) { return ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0; }

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// A contact with a mesh arrives with a wrapper for a single triangle, which has no user pointer,
// so the search climbs to the parent shapes until it meets one that BuildShape tagged. The result
// is nullptr when none is tagged or the collider has no material.
const PhysicMaterial* MaterialOf(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent) {
    if (auto* e = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer())) return e->collider->material.get();
  }
  return nullptr;
}

// Friction and bounciness of a new contact point: the average of the two materials.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                    int, int) {
  static const PhysicMaterial kDefault;
  const PhysicMaterial* m0 = MaterialOf(w0);
  const PhysicMaterial* m1 = MaterialOf(w1);
  if (!m0) m0 = &kDefault;
  if (!m1) m1 = &kDefault;
  // Friction has only a lower bound and may exceed 1, while bounciness is held within 0 to 1.
  // Materials with bounciness 1 and 0 combine to 0.5.
  cp.m_combinedFriction = std::max(0.0f, (m0->dynamicFriction + m1->dynamicFriction) * 0.5f);
  cp.m_combinedRestitution = std::clamp((m0->bounciness + m1->bounciness) * 0.5f, 0.0f, 1.0f);
  return true;
}

// Finds the collider through the shape itself, so it needs no child index; the caller can fall
// back on EntryFor when no shape in the chain is tagged.
ColliderEntry* EntryFromWrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (auto* e = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer())) return e;
  return nullptr;
}

// Bullet asks this when a pair forms and then keeps the pair. A changed layer, detect flag or
// kinematic state therefore reaches existing pairs only when the object is removed and added
// again, which is what readd and refilterAll bring about.
struct OverlapFilter : btOverlapFilterCallback {
  explicit OverlapFilter(const World* w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world->ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
  const World* world;
};


}  // namespace

// ---- world ----

World::World() {
  // Each part keeps plain pointers to the ones built before it, so this order matters, and the
  // destructor releases them in reverse.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  dynamics_->setGravity(ToBt(gravity));
  // Static objects get their bounds refreshed when code moves them, not every step.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->getSolverInfo().m_restitutionVelocityThreshold = kBounceThreshold;
  filter_ = std::make_unique<OverlapFilter>(this);
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // This callback is a single global in Bullet, shared by all worlds, so OnContactAdded must not
  // depend on a particular world.
  gContactAddedCallback = &OnContactAdded;
  hookId_ = Engine::Current().AddHook(Phase::FixedStep, order::kPhysicsStep, [this] { Step(Time::fixedDeltaTime()); });
}

World::~World() {
  // The hook captures this, so it has to go before the world does. At shutdown there may be no
  // current engine left to ask.
  if (Engine* e = Engine::CurrentOrNull()) e->RemoveHook(hookId_);
  for (auto& c : colliders_) {
    if (c->object) dynamics_->removeCollisionObject(c->object.get());
    // A component that outlives the world must not keep a pointer to a freed entry; with nullptr
    // its own later removal does nothing.
    if (IsAlive(c->collider)) c->collider->entry_ = nullptr;
  }
  for (auto& b : bodies_) {
    dynamics_->removeRigidBody(b->body.get());
    if (IsAlive(b->rb)) b->rb->entry_ = nullptr;
  }
  // Entries own the shapes and bodies that the dynamics world points to, so they are freed only
  // after the loops above have taken their objects out.
  bodies_.clear();
  colliders_.clear();
  dynamics_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

World& World::Get() { return Engine::Current().Service<World>(); }
// Unlike Get, this has an answer when no engine is current, which is what destructors and disable
// calls need.
World* World::Find() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindService<World>() : nullptr;
}

// ---- registration ----

void World::AddCollider(Collider& c) {
  // Only registers the collider. The shape is built and attached by SyncCollider, during a later
  // Sync.
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  // Each registration gets a new uid. A collider disabled and enabled again keeps its object id,
  // and the uid is what tells GatherContacts and StillValid that the earlier contact has ended.
  e->uid = nextUid_++;
  e->index = colliders_.size();
  c.entry_ = e.get();
  colliders_.push_back(std::move(e));
}

void World::RemoveCollider(Collider& c, bool deliverExits) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  std::vector<Event> exits;
  for (const Pair& p : current_) {
    if (p.uidA != e->uid && p.uidB != e->uid) continue;
    // If side A's enter call for this very pair is still running, side B has not heard of the
    // contact yet, so it must not be told that the contact ended.
    bool skipB = enterSideBPending_ && p.uidA == enterUidA_ && p.uidB == enterUidB_;
    exits.push_back(Event{EventKind::Exit, p, skipB});
  }
  // Dropped before any call goes out, so that the next GatherContacts does not report the same
  // exits again.
  std::erase_if(current_, [&](const Pair& p) { return p.uidA == e->uid || p.uidB == e->uid; });
  Detach(*e);
  c.entry_ = nullptr;
  // The last entry moves into the gap and takes over its index, which avoids shifting the list:
  // removing index 0 of A, B, C leaves C, B.
  size_t i = e->index;
  if (i + 1 != colliders_.size()) {
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
  }
  colliders_.pop_back();
  if (!deliverExits || exits.empty()) return;
  Engine* eng = Engine::CurrentOrNull();
  if (!eng || eng->isQuitting()) return;
  Dispatch(exits);
}

void World::AddBody(Rigidbody& rb) {
  if (rb.entry_) return;
  GameObject* go = &rb.gameObject();
  // One body per object: the first one registered stays, and the second keeps a null entry_ and
  // acts as if it were not in the world.
  if (bodyByObject_.count(go)) {
    LogWarning("The object '" + go->name + "' already has a Rigidbody; the second one is ignored.");
    return;
  }
  auto b = std::make_unique<BodyEntry>();
  b->isBody = true;
  b->rb = &rb;
  b->index = bodies_.size();
  b->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound.get(), btVector3(1, 1, 1));
  b->body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b->body;
  // The pointer is cast to WorldObject first because EntryFor reads the void pointer back as
  // exactly that type, then uses isBody to pick the real one.
  body.setUserPointer(static_cast<WorldObject*>(b.get()));
  // Without this flag, adding the body would overwrite its gravity with the world's, and
  // useGravity set to false would have no effect.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  Transform& t = rb.transform();
  body.setCenterOfMassTransform(Pose(t.position(), t.rotation()));
  b->version = t.version();
  b->layer = ClampLayer(rb.gameObject().layer);
  // Runs before the velocities are set because it fills in the axis factors they are multiplied
  // by, and because turning kinematic zeroes the velocity.
  SyncBodySettings(*b);
  body.setLinearVelocity(ToBt(rb.velocity_) * body.getLinearFactor());
  body.setAngularVelocity(ToBt(rb.angularVelocity_) * body.getAngularFactor());
  b->readd = false;
  dynamics_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  rb.entry_ = b.get();
  bodyByObject_[go] = b.get();
  bodies_.push_back(std::move(b));
  // Colliders on this object or below it may now belong to this body, so the next Sync looks up
  // the body of every collider again.
  attachDirty_ = true;
}

void World::RemoveBody(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  // Sleeping neighbours are woken while the body still has its bounds, otherwise something resting
  // on it would stay asleep in mid-air.
  WakeAround(*b->body);
  // The compound goes away with the body, so its children need no Detach. They are marked for a
  // rebuild, which attaches them to another body or makes them static.
  for (ColliderEntry* e : b->solids) {
    e->childIndex = -1;
    e->body = nullptr;
    e->needsRebuild = true;
  }
  b->solids.clear();
  // Iterates over a copy because Detach erases each entry from b->triggers.
  for (ColliderEntry* e : std::vector<ColliderEntry*>(b->triggers)) {
    Detach(*e);
    e->needsRebuild = true;
  }
  rb.velocity_ = Vector3::zero();
  rb.angularVelocity_ = Vector3::zero();
  dynamics_->removeRigidBody(b->body.get());
  auto it = bodyByObject_.find(&rb.gameObject());
  if (it != bodyByObject_.end() && it->second == b) bodyByObject_.erase(it);
  rb.entry_ = nullptr;
  size_t i = b->index;
  if (i + 1 != bodies_.size()) {
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
  }
  bodies_.pop_back();
  attachDirty_ = true;
}

// ---- shapes ----

void World::BuildShape(ColliderEntry& e, const ShapeDesc& d, const Vector3& scale, bool forDynamic) {
  // The entry must be detached before this runs, since Bullet keeps a plain pointer to the old
  // shape. The shape goes before the mesh array, and that before the vectors, because each refers
  // to the next.
  e.shape.reset();
  e.meshArray.reset();
  e.meshVertices.clear();
  e.meshIndices.clear();
  e.localCentroid = Vector3::zero();
  e.volume = 0;
  e.builtForDynamic = false;
  // Sizes use the absolute scale so that mirroring cannot make them negative. The centre uses the
  // signed scale, so a mirrored object has its collider on the mirrored side.
  const Vector3 as = Abs(scale);
  e.shapeOffset = Shift(Vector3::Scale(d.center, scale));
  switch (d.type) {
    case ShapeDesc::Type::Box: {
      // Bullet boxes take half sizes: size (2, 1, 1) with scale (1, 3, 1) gives (1, 1.5, 0.5) and
      // a volume of 6.
      Vector3 he = Abs(Vector3::Scale(d.size, as)) * 0.5f;
      he = Vector3::Max(he, Vector3(kMinExtent, kMinExtent, kMinExtent));
      auto box = std::make_unique<Padded<btBoxShape>>(ToBt(he));
      // The margin is limited to a fifth of the smallest half size, so it cannot swallow a thin
      // box: a half size of 0.05 gives 0.01.
      box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
      e.volume = 8 * he.x * he.y * he.z;
      e.shape = std::move(box);
      break;
    }
    case ShapeDesc::Type::Sphere: {
      // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with
      // scale (1, 2, 3) becomes 1.5.
      float r = std::max(kMinExtent, std::fabs(d.radius) * std::max({as.x, as.y, as.z}));
      e.shape = std::make_unique<Padded<btSphereShape>>(r);
      e.volume = 4.0f / 3.0f * Math::PI * r * r * r;
      break;
    }
    case ShapeDesc::Type::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float radial = axis == 0 ? std::max(as.y, as.z) : axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y);
      float r = std::max(kMinExtent, std::fabs(d.radius) * radial);
      float h = std::fabs(d.height) * as[axis];
      // The authored height includes both caps, while Bullet wants only the cylinder between them.
      // Radius 0.5 and height 2 leave 1; a height below the diameter leaves 0, which is a sphere.
      float cyl = std::max(0.0f, h - 2 * r);
      if (axis == 0) e.shape = std::make_unique<Padded<btCapsuleShapeX>>(r, cyl);
      else if (axis == 1) e.shape = std::make_unique<Padded<btCapsuleShape>>(r, cyl);
      else e.shape = std::make_unique<Padded<btCapsuleShapeZ>>(r, cyl);
      e.volume = Math::PI * r * r * cyl + 4.0f / 3.0f * Math::PI * r * r * r;
      break;
    }
    case ShapeDesc::Type::Mesh: {
      static const std::vector<Vector3> kNoVertices;
      static const std::vector<int> kNoTriangles;
      const auto& verts = d.vertices ? *d.vertices : kNoVertices;
      const auto& tris = d.triangles ? *d.triangles : kNoTriangles;
      std::vector<btVector3> pts;
      pts.reserve(verts.size());
      // The scale is baked into the points, so a changed scale means building the shape again, as
      // SyncCollider does.
      for (const Vector3& v : verts) pts.push_back(ToBt(Vector3::Scale(v, scale)));
      // Valid triangles only: three in-range indices each.
      std::vector<int> idx;
      idx.reserve(tris.size());
      bool bad = tris.size() % 3 != 0;
      // The bound i + 2 also drops one or two leftover indices at the end; the remainder check
      // above has already flagged them.
      for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        int n = static_cast<int>(pts.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
          bad = true;
          continue;
        }
        idx.insert(idx.end(), {a, b, c});
      }
      if (bad) LogError("MeshCollider on '" + e.collider->gameObject().name + "': triangle indices out of range were skipped.");
      // Volume and centroid from signed tetrahedra (closed meshes); the bounding box otherwise.
      float vol = 0;
      btVector3 cen(0, 0, 0);
      for (size_t i = 0; i < idx.size(); i += 3) {
        const btVector3 &a = pts[static_cast<size_t>(idx[i])], &b = pts[static_cast<size_t>(idx[i + 1])],
                        &c = pts[static_cast<size_t>(idx[i + 2])];
        // Signed volume of the tetrahedron from the origin to this triangle. For a closed mesh the
        // parts outside it cancel out. The points (1,0,0), (0,1,0), (0,0,1) give 1/6.
        float v = a.dot(b.cross(c)) / 6.0f;
        vol += v;
        cen += (a + b + c) * (v / 4.0f);
      }
      btVector3 mn(0, 0, 0), mx(0, 0, 0);
      if (!pts.empty()) {
        mn = mx = pts[0];
        for (const btVector3& p : pts) {
          mn.setMin(p);
          mx.setMax(p);
        }
      }
      // Inward winding makes both sums negative, so cen / vol is still the right centre. For a
      // flat mesh vol is near 0 and the division would blow up, hence the other branch.
      if (std::fabs(vol) > 1e-9f) {
        e.volume = std::fabs(vol);
        e.localCentroid = FromBt(cen / vol);
      } else {
        btVector3 ext = mx - mn;
        e.volume = std::max(ext.x(), kMinExtent) * std::max(ext.y(), kMinExtent) * std::max(ext.z(), kMinExtent);
        e.localCentroid = FromBt((mn + mx) * 0.5f);
      }
      // An empty shape keeps e.shape non-null, which the code below and Attach rely on. A hull
      // needs only points, so missing triangles matter just for the triangle mesh.
      if (pts.empty() || (!d.convex && !forDynamic && idx.empty())) {
        e.shape = std::make_unique<btEmptyShape>();
        e.volume = 0;
      } else if (d.convex || forDynamic) {
        auto hull = std::make_unique<Padded<btConvexHullShape>>();
        // Passing false skips refreshing the bounds for each point; they are computed once after
        // the loop.
        for (const btVector3& p : pts) hull->addPoint(p, false);
        hull->recalcLocalAabb();
        hull->setMargin(0.004f);
        e.shape = std::move(hull);
        // Records that a hull replaced a non-convex mesh. SyncCollider compares this with the
        // body's state to decide when to switch between hull and triangles.
        e.builtForDynamic = !d.convex;
      } else {
        // Bullet's vertex array keeps pointers to this data instead of copying it, so both vectors
        // live in the entry and must not change while the shape is in use.
        e.meshVertices.reserve(pts.size() * 3);
        for (const btVector3& p : pts) e.meshVertices.insert(e.meshVertices.end(), {p.x(), p.y(), p.z()});
        e.meshIndices = std::move(idx);
        e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(pts.size()), e.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        e.shape = std::make_unique<Padded<btBvhTriangleMeshShape>>(e.meshArray.get(), true);
      }
      break;
    }
  }
  // Contact callbacks find the collider through this pointer, so an entry must keep its address;
  // colliders_ holds entries by unique_ptr for that.
  e.shape->setUserPointer(&e);
  e.desc = d;
  e.desc.vertices = nullptr;  // only the identity values are kept
  e.desc.triangles = nullptr;
  e.scale = scale;
}

// The result is relative to the body's transform, not to its centre of mass, so users add
// Shift(-com) where Bullet needs it. Both poses leave scale out, as it is already in the shape.
// Body at x = 1 and collider at x = 3 give 2, if neither is rotated.
btTransform World::ColliderPoseInBody(const ColliderEntry& e, const BodyEntry& b) const {
  const Transform& bt = b.rb->transform();
  const Transform& ct = e.collider->transform();
  btTransform bodyFrame = Pose(bt.position(), bt.rotation());
  btTransform shapeWorld = Pose(ct.position(), ct.rotation()) * e.shapeOffset;
  return bodyFrame.inverse() * shapeWorld;
}

btTransform World::ShapeWorldPose(const ColliderEntry& e) const {
  if (e.object) return e.object->getWorldTransform();
  // A solid child has no object of its own; its place is the body's Bullet pose times the child
  // pose, which already has com taken out.
  if (e.body && e.childIndex >= 0) return e.body->body->getWorldTransform() * e.body->compound->getChildTransform(e.childIndex);
  const Transform& ct = e.collider->transform();
  return Pose(ct.position(), ct.rotation()) * e.shapeOffset;
}

btTransform World::BodyFrame(const BodyEntry& b) const { return b.body->getWorldTransform() * Shift(-b.com); }

void World::Attach(ColliderEntry& e, BodyEntry* body) {
  Collider& c = *e.collider;
  // Expects a built shape and an entry that is not attached. Clearing the two flags here means a
  // rebuild also settles a pending layer change.
  e.body = body;
  e.trigger = c.isTrigger;
  e.layer = ClampLayer(c.gameObject().layer);
  e.needsRebuild = false;
  e.readd = false;
  if (body && !e.trigger) {
    e.localToBody = ColliderPoseInBody(e, *body);
    // The index in the compound and the position in solids are always the same number; EntryFor
    // and Detach depend on that.
    e.childIndex = body->compound->getNumChildShapes();
    body->compound->addChildShape(Shift(-body->com) * e.localToBody, e.shape.get());
    body->solids.push_back(&e);
    body->massDirty = true;
    body->body->activate(true);
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(e.shape.get());
  obj->setUserPointer(static_cast<WorldObject*>(&e));
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Contacts of triggers are still found, for the trigger calls, but the solver does not push
  // anything with them.
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  obj->setCollisionFlags(flags);
  // Triggers stay awake so that they see static colliders too; static solids sleep.
  obj->setActivationState(e.trigger || body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  if (body) {
    e.localToBody = ColliderPoseInBody(e, *body);
    obj->setWorldTransform(BodyFrame(*body) * e.localToBody);
    body->triggers.push_back(&e);
  } else {
    obj->setWorldTransform(ShapeWorldPose(e));
  }
  e.object = std::move(obj);
  dynamics_->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // A solid that appears next to sleeping bodies may touch or overlap them, so they have to wake
  // up and react.
  if (!body && !e.trigger) WakeAround(*e.object);
}

void World::Detach(ColliderEntry& e) {
  if (e.object) {
    // Done before the removal, while the object still has bounds: bodies resting on this collider
    // must start to fall.
    if (!e.body && !e.trigger) WakeAround(*e.object);
    dynamics_->removeCollisionObject(e.object.get());
    e.object.reset();
    if (e.body) std::erase(e.body->triggers, &e);
  }
  if (e.body && e.childIndex >= 0) {
    BodyEntry& b = *e.body;
    size_t i = static_cast<size_t>(e.childIndex);
    size_t last = b.solids.size() - 1;
    // solids has to repeat the move Bullet makes: taking index 0 from A, B, C leaves C, B in both,
    // and C's childIndex becomes 0.
    b.compound->removeChildShapeByIndex(e.childIndex);  // moves the last child into i
    if (i != last) {
      b.solids[i] = b.solids[last];
      b.solids[i]->childIndex = static_cast<int>(i);
    }
    b.solids.pop_back();
    b.massDirty = true;
    WakeAround(*b.body);
    b.body->activate(true);
  }
  e.childIndex = -1;
  e.body = nullptr;
}

void World::UpdatePose(ColliderEntry& e) {
  if (e.body && e.childIndex >= 0) {
    btTransform local = ColliderPoseInBody(e, *e.body);
    // The collider's version also changes when its body's transform moves it along. Stopping here
    // avoids a mass update and a wake-up for that.
    if (NearlySame(local, e.localToBody)) return;
    e.localToBody = local;
    e.body->compound->updateChildTransform(e.childIndex, Shift(-e.body->com) * local, true);
    e.body->massDirty = true;
    e.body->body->activate(true);
  } else if (e.body) {
    e.localToBody = ColliderPoseInBody(e, *e.body);  // placed with the body below
  } else if (e.object) {
    // Wakes the bodies at the old place here and those at the new place below, since either group
    // may lose or gain support.
    if (!e.trigger) WakeAround(*e.object);
    const Transform& ct = e.collider->transform();
    e.object->setWorldTransform(Pose(ct.position(), ct.rotation()) * e.shapeOffset);
    // Bounds of static objects are not refreshed by the step, so without this call contacts and
    // queries would use the old place.
    dynamics_->updateSingleAabb(e.object.get());
    if (!e.trigger) WakeAround(*e.object);
  }
}

BodyEntry* World::FindBodyFor(const Collider& c) const {
  // Starts at the collider's own object and climbs, so the nearest registered body wins. With no
  // body up to the root, the collider is static.
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    auto it = bodyByObject_.find(&t->gameObject());
    if (it != bodyByObject_.end()) return it->second;
  }
  return nullptr;
}

// ---- pushing the scene to the world ----

void World::SyncBodySettings(BodyEntry& b) {
  // Each setting is compared with the copy in the entry and touches Bullet only when it differs,
  // which keeps this cheap enough to run before each query.
  Rigidbody& r = *b.rb;
  btRigidBody& body = *b.body;
  int layer = ClampLayer(r.gameObject().layer);
  if (layer != b.layer) {
    b.layer = layer;
    b.readd = true;
  }
  if (r.detectCollisions != b.detect) {
    b.detect = r.detectCollisions;
    b.readd = true;
  }
  if (r.isKinematic != b.kinematic) {
    b.kinematic = r.isKinematic;
    if (b.kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // The forced variant is needed for both switches, because Bullet's plain setActivationState
      // will not leave DISABLE_DEACTIVATION.
      body.forceActivationState(DISABLE_DEACTIVATION);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // Bullet derives a kinematic velocity from the distance between this pose and the current
      // one, so they start out equal.
      body.setInterpolationWorldTransform(body.getWorldTransform());
      b.kinematicVelocity = b.kinematicAngular = Vector3::zero();
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
      // Only velocities set by code while the body was kinematic are handed over; the speed of its
      // moves is dropped.
      body.setLinearVelocity(ToBt(b.kinematicVelocity) * body.getLinearFactor());
      body.setAngularVelocity(ToBt(b.kinematicAngular) * body.getAngularFactor());
      body.setInterpolationLinearVelocity(body.getLinearVelocity());
      body.setInterpolationAngularVelocity(body.getAngularVelocity());
    }
    // Non-convex meshes are hulls on dynamic bodies only.
    for (ColliderEntry* e : b.solids)
      if (e->desc.type == ShapeDesc::Type::Mesh && !e->desc.convex) e->needsRebuild = true;
    // The overlap filter depends on whether a body is dynamic, so its pairs have to be formed
    // again. The mass is also due, since kinematic bodies have mass 0 in Bullet.
    b.readd = true;
    b.massDirty = true;
  }
  float m = r.mass;
  // Written as a negation so that NaN is replaced as well.
  if (!(m >= kMinMass)) m = kMinMass;
  if (m != b.mass) {
    b.mass = m;
    b.massDirty = true;
  }
  float dt = Time::fixedDeltaTime();
  // The step length is part of the comparison because the converted damping depends on it.
  if (r.drag != b.drag || r.angularDrag != b.angularDrag || dt != b.dragStep) {
    b.drag = r.drag;
    b.angularDrag = r.angularDrag;
    b.dragStep = dt;
    // Per step the engine's drag scales velocity by 1 / (1 + dt * drag); Bullet scales it by
    // (1 - damping)^dt.
    auto damping = [dt](float drag) {
      if (!(drag > 0) || !(dt > 0)) return 0.0f;
      // Drag 5 with a step of 0.02 should keep 1 / 1.1 = 0.909 of the speed per step. The damping
      // is 1 - 0.909^50, about 0.991, and Bullet's 0.02th power of the rest gives 0.909 again.
      return 1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt);
    };
    body.setDamping(damping(b.drag), damping(b.angularDrag));
  }
  // World gravity is compared per body here, so a change to it reaches the bodies at the next
  // Sync.
  Vector3 g = r.useGravity ? gravity : Vector3::zero();
  if (!(g == b.gravity) || r.useGravity != b.useGravity) {
    b.gravity = g;
    b.useGravity = r.useGravity;
    body.setGravity(ToBt(g));
  }
  int cons = static_cast<int>(r.constraints);
  if (cons != b.constraints) {
    b.constraints = cons;
    auto freeAxis = [cons](RigidbodyConstraints f) { return (cons & static_cast<int>(f)) ? 0.0f : 1.0f; };
    btVector3 lin(freeAxis(RigidbodyConstraints::FreezePositionX), freeAxis(RigidbodyConstraints::FreezePositionY),
                  freeAxis(RigidbodyConstraints::FreezePositionZ));
    btVector3 ang(freeAxis(RigidbodyConstraints::FreezeRotationX), freeAxis(RigidbodyConstraints::FreezeRotationY),
                  freeAxis(RigidbodyConstraints::FreezeRotationZ));
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    // The factors only hold back later changes, so speed the body already has along a newly frozen
    // axis must be removed.
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
  }
  if (r.sleepThreshold != b.sleepThreshold) {
    b.sleepThreshold = r.sleepThreshold;
    // Energy per unit mass e = v^2 / 2, so the speed threshold is sqrt(2 e).
    float v = std::sqrt(2.0f * std::max(0.0f, b.sleepThreshold));
    // The default of 0.005 gives a threshold of 0.1 for linear and angular speed alike. With 0 the
    // threshold is 0, which no speed is below, so the body never falls asleep.
    body.setSleepingThresholds(v, v);
  }
  bool ccd = r.collisionDetectionMode != CollisionDetectionMode::Discrete;
  if (ccd != b.ccd) {
    b.ccd = ccd;
    // The sweep sizes are computed together with the mass properties, so a new mode asks for that
    // update.
    b.massDirty = true;
  }
}

void World::UpdateMassProperties(BodyEntry& b) {
  btRigidBody& body = *b.body;
  Rigidbody& r = *b.rb;
  // Taken with the old centre of mass. The body is placed from it again below, so that a new
  // centre does not move the visible object.
  btTransform frame = BodyFrame(b);
  float totalVolume = 0;
  for (ColliderEntry* e : b.solids) totalVolume += e->volume;
  const size_t n = b.solids.size();
  auto childMass = [&](const ColliderEntry& e) {
    // Mass is shared out by volume: volumes 1 and 3 on a body of mass 8 get 2 and 6. If all
    // volumes are 0, each collider gets an equal part.
    return totalVolume > 0 ? b.mass * e.volume / totalVolume : b.mass / static_cast<float>(n);
  };
  auto centroid = [](const ColliderEntry& e) { return e.localToBody * ToBt(e.localCentroid); };
  btVector3 com(0, 0, 0);
  if (r.customCenterOfMass_) {
    com = ToBt(r.centerOfMass_);
  } else if (n > 0) {
    for (ColliderEntry* e : b.solids) com += centroid(*e) * childMass(*e);
    // The shares add up to b.mass, so this division turns the weighted sum into the average
    // position.
    com /= b.mass;
  }
  btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (ColliderEntry* e : b.solids) {
    float m = childMass(*e);
    btVector3 li(0, 0, 0);
    if (e->shape->isConvex()) {
      e->shape->calculateLocalInertia(m, li);
    } else {
      btVector3 mn, mx;
      e->shape->getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 ext = mx - mn;
      // Non-convex shapes use the inertia of a solid box of the same bounds: m / 12 times the sum
      // of the two other squared sides.
      li = btVector3(ext.y() * ext.y() + ext.z() * ext.z(), ext.x() * ext.x() + ext.z() * ext.z(),
                     ext.x() * ext.x() + ext.y() * ext.y()) * (m / 12.0f);
    }
    const btMatrix3x3& rot = e->localToBody.getBasis();
    btMatrix3x3 diag(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
    // Turns the shape's own inertia from its local axes into the body's axes.
    inertia += rot * diag * rot.transpose();
    btVector3 d = centroid(*e) - com;
    float dd = d.length2();
    // Parallel axis rule, m * (|d|^2 * E - d * d^T), for a shape whose centre is off the body's.
    // Mass 2 at d = (3, 0, 0) adds nothing about x and 18 about y and z.
    inertia += btMatrix3x3(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                           -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z()) *
               btMatrix3x3(m, 0, 0, 0, m, 0, 0, 0, m);
  }
  // setMassProps takes three values about the body's axes, so only the diagonal is kept.
  Vector3 diag = n > 0 ? Vector3(inertia[0][0], inertia[1][1], inertia[2][2]) : Vector3(1, 1, 1) * b.mass;
  const float minI = 1e-7f;
  // Bullet reads an inertia of 0 as one that cannot turn at all, so each axis gets a small
  // positive minimum.
  diag = Vector3::Max(diag, Vector3(minI, minI, minI));
  Vector3 newCom = FromBt(com);
  bool comChanged = !(newCom == b.com);
  b.com = newCom;
  b.inertia = diag;
  // Child poses are stored relative to the centre of mass, so all of them change with it. The
  // bounds are recomputed once after the loop.
  for (ColliderEntry* e : b.solids)
    b.compound->updateChildTransform(e->childIndex, Shift(-b.com) * e->localToBody, false);
  b.compound->recalculateLocalAabb();
  if (comChanged) body.setCenterOfMassTransform(frame * Shift(b.com));
  // Mass 0 means immovable to the solver, so contacts never push a kinematic body.
  if (b.kinematic) body.setMassProps(0, btVector3(0, 0, 0));
  else body.setMassProps(b.mass, ToBt(diag));
  body.updateInertiaTensor();
  b.ccdThreshold = b.ccdRadius = 0;
  if (b.ccd && n > 0) {
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    // The bounds include padding, which is taken off here. If the smallest half size is 0.5, the
    // sweep starts at a motion of 0.25 per step and uses a sphere of radius 0.4.
    btVector3 ext = (mx - mn) * 0.5f - btVector3(kAabbPad, kAabbPad, kAabbPad);
    float smallest = std::max(kMinExtent, std::min({ext.x(), ext.y(), ext.z()}));
    b.ccdThreshold = smallest * 0.5f;
    b.ccdRadius = smallest * 0.8f;
  }
  // A body that has not been added yet has no broadphase entry to update.
  if (body.getBroadphaseHandle()) dynamics_->updateSingleAabb(&body);
  if (!b.kinematic) body.activate(true);
  b.massDirty = false;
}

void World::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  ShapeDesc d;
  c.DescribeShape(d);
  uint64_t ver = c.transform().version();
  bool moved = ver != e.version;
  bool rebuild = e.needsRebuild || !d.SameAs(e.desc) || c.isTrigger != e.trigger;
  BodyEntry* attach = e.body;
  // Climbing the parents is skipped unless a body came or went, the transform moved or a rebuild
  // is due anyway.
  if (attachDirty_ || moved || rebuild) attach = FindBodyFor(c);
  if (attach != e.body) rebuild = true;
  Vector3 scale = e.scale;
  if (rebuild || moved) {
    scale = c.transform().lossyScale();
    if (!(scale == e.scale)) rebuild = true;
  }
  // Decides between hull and triangles for non-convex meshes. It is computed after the body
  // settings were synced, so a switch of isKinematic in this frame is already seen.
  bool forDynamic = attach && !attach->kinematic && !c.isTrigger;
  if (d.type == ShapeDesc::Type::Mesh && !d.convex && forDynamic != e.builtForDynamic) rebuild = true;
  if (rebuild) {
    // Must come before BuildShape, which frees the shape Bullet is still using. The warning reads
    // builtForDynamic before BuildShape resets it, so it is logged on the change to a hull and not
    // on each rebuild.
    Detach(e);
    if (d.type == ShapeDesc::Type::Mesh && !d.convex && forDynamic && !e.builtForDynamic)
      LogWarning("MeshCollider on '" + c.gameObject().name + "': a non-convex mesh on a dynamic body uses its convex hull.");
    BuildShape(e, d, scale, forDynamic);
    Attach(e, attach);
  } else {
    if (moved) UpdatePose(e);
    int layer = ClampLayer(c.gameObject().layer);
    if (layer != e.layer) {
      e.layer = layer;
      // A solid child has no object of its own to add again. Its layer reaches queries through
      // solidLayers, which SyncBodyPose recomputes.
      if (e.object) e.readd = true;
    }
  }
  e.version = ver;
}

void World::Teleport(BodyEntry& b, const Vector3& pos, const Quaternion& rot, bool travels) {
  btRigidBody& body = *b.body;
  // A kinematic body may leave or enter the space of sleeping ones, so neighbours are woken at the
  // old pose here and at the new one at the end.
  if (b.kinematic) WakeAround(body);
  body.setCenterOfMassTransform(Pose(pos, rot) * Shift(b.com));
  // Bullet gives a kinematic body the velocity from its last pose to this one at the next step.
  if (b.kinematic && !travels) body.setInterpolationWorldTransform(body.getWorldTransform());
  if (body.getBroadphaseHandle()) dynamics_->updateSingleAabb(&body);
  body.activate(true);
  if (b.kinematic) WakeAround(body);
}

void World::SyncBodyPose(BodyEntry& b) {
  // Comes first because the poses below are built with b.com, which this may change.
  if (b.massDirty) UpdateMassProperties(b);
  Transform& t = b.rb->transform();
  uint64_t ver = t.version();
  if (ver != b.version) {
    // Moved by code: a kinematic body travels there during the step.
    Teleport(b, t.position(), t.rotation(), true);
    b.version = ver;
  }
  if (b.hasMoveTarget) {
    btTransform frame = BodyFrame(b);
    // If only one of MovePosition and MoveRotation was called, the other half of the pose comes
    // from where the body is now.
    Vector3 pos = b.movePos ? b.movePosition : FromBt(frame.getOrigin());
    Quaternion rot = b.moveRot ? b.moveRotation : FromBt(frame.getRotation());
    if (b.kinematic) {
      // Only the current pose moves: Bullet derives the kinematic velocity from the last one.
      b.body->setWorldTransform(Pose(pos, rot) * Shift(b.com));
      dynamics_->updateSingleAabb(b.body.get());
      // The transform has not been moved yet; this flag makes WriteBack do so after the step.
      b.movedKinematic = true;
    } else {
      Teleport(b, pos, rot);
      t.SetPositionAndRotation(pos, rot);
      // The transform was just written from the body, so its new version must not count as a move
      // by code.
      b.version = t.version();
    }
    b.hasMoveTarget = b.movePos = b.moveRot = false;
  }
  if (b.readd) ReaddBody(b);
  int layers = 0;
  // Union of the children's layers, a quick test for queries: layers 0 and 3 give 1 | 8 = 9.
  for (ColliderEntry* e : b.solids) layers |= 1 << e->layer;
  b.solidLayers = layers;
}

void World::ReaddBody(BodyEntry& b) {
  // Removal drops the body's existing pairs, and adding it forms them again through the overlap
  // filter with the current settings.
  dynamics_->removeRigidBody(b.body.get());
  dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.readd = false;
}

void World::ReaddObject(ColliderEntry& e) {
  if (e.object) {
    dynamics_->removeCollisionObject(e.object.get());
    dynamics_->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  e.readd = false;
}

void World::Sync() {
  // The order matters: colliders need the kinematic state, mass needs the attached colliders, and
  // triggers need the body's final pose.
  for (auto& b : bodies_) SyncBodySettings(*b);
  // Colliders may rebuild, which can reorder colliders_ only through removal: none happens here.
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  attachDirty_ = false;
  for (auto& b : bodies_) {
    SyncBodyPose(*b);
    if (refilterAll) b->readd = true;
    if (b->readd) ReaddBody(*b);
    btTransform frame = BodyFrame(*b);
    for (ColliderEntry* e : b->triggers) {
      // Triggers under a body are separate Bullet objects, so they do not follow it by themselves
      // and are placed from its frame at each Sync.
      e->object->setWorldTransform(frame * e->localToBody);
      dynamics_->updateSingleAabb(e->object.get());
    }
  }
  for (auto& c : colliders_)
    if (c->readd || (refilterAll && c->object)) ReaddObject(*c);
  refilterAll = false;
}

// ---- stepping ----

void World::Step(float dt) {
  // Also rejects a NaN step, so that it cannot spread into the bodies' poses.
  if (!(dt > 0)) return;
  Sync();
  for (auto& b : bodies_) {
    btRigidBody& body = *b->body;
    // The solver changes velocities on impact, so the approach speed is saved now for the
    // relativeVelocity of the collision calls.
    b->preStepVelocity = FromBt(body.getLinearVelocity());
    if (b->kinematic) continue;
    float maxW = std::max(0.0f, b->rb->maxAngularVelocity);
    btVector3 w = body.getAngularVelocity();
    // Scales the vector and keeps its axis: a spin of 14 with a limit of 7 is halved.
    if (w.length2() > maxW * maxW) body.setAngularVelocity(w.length2() > 0 ? w * (maxW / w.length()) : w);
  }
  for (auto& b : bodies_)
    if (b->ccdThreshold > 0) b->ccdFrom = b->body->getWorldTransform().getOrigin();
  // With 0 substeps Bullet advances exactly once by dt, without its own time accumulator; the
  // engine already calls this at a fixed step.
  dynamics_->stepSimulation(dt, 0);
  // Runs before WriteBack so that transforms receive the corrected pose. Dispatch comes last
  // because the receivers may move, disable or query anything and should find the finished step.
  SweepFastBodies();
  WriteBack();
  GatherContacts();
  Dispatch(events_);
}

void World::SweepFastBodies() {
  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const World& w, const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), world(w), self(me) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      // Triggers must not stop a fast body, and the body must not hit itself.
      if (o == self || !o->hasContactResponse()) return false;
      return world.ShouldCollide(self, o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      if (!(r.m_hitFraction > 0)) return m_closestHitFraction;  // already touching at the start
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const World& world;
    const btCollisionObject* self;
  };
  for (auto& bp : bodies_) {
    BodyEntry& b = *bp;
    if (b.ccdThreshold <= 0 || b.kinematic || !b.body->isActive()) continue;
    btRigidBody& body = *b.body;
    btTransform to = body.getWorldTransform();
    btVector3 motion = to.getOrigin() - b.ccdFrom;
    // Slower motion than the threshold is left to the ordinary contacts, which saves a sweep for
    // most steps of a resting or slow body.
    if (motion.length2() <= b.ccdThreshold * b.ccdThreshold) continue;
    // The sphere is smaller than the body's thinnest half size, which leaves a gap to surfaces the
    // body is only sliding along.
    btSphereShape probe(b.ccdRadius);
    Sweep cb(*this, &body, b.ccdFrom, to.getOrigin());
    dynamics_->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), b.ccdFrom),
                               btTransform(btQuaternion::getIdentity(), to.getOrigin()), cb);
    if (!cb.hasHit()) continue;
    // Stop at the first touch; the next step's contact takes it from there.
    to.setOrigin(b.ccdFrom.lerp(to.getOrigin(), cb.m_closestHitFraction));
    // A path from x = 0 to x = 10 with a hit at fraction 0.3 ends at x = 3. Only the position is
    // pulled back; rotation and velocity stay as the solver left them.
    body.setWorldTransform(to);
    body.setInterpolationWorldTransform(to);
    dynamics_->updateSingleAabb(&body);
  }
}

void World::WriteBack() {
  for (auto& bp : bodies_) {
    BodyEntry& b = *bp;
    btRigidBody& body = *b.body;
    if (b.kinematic) {
      // For a kinematic body the transform is the source of the pose. It is written only after
      // MovePosition or MoveRotation, when the body got ahead of it.
      if (!b.movedKinematic) continue;
      b.movedKinematic = false;
    } else {
      // A sleeping body has not moved, and leaving its transform alone avoids new versions for the
      // next Sync.
      if (!body.isActive()) continue;
      float maxW = std::max(0.0f, b.rb->maxAngularVelocity);
      btVector3 w = body.getAngularVelocity();
      if (w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
    }
    btTransform frame = BodyFrame(b);
    Transform& t = b.rb->transform();
    t.SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()));
    b.version = t.version();
    // Moving the body's transform also raises the versions of its colliders. Recording them keeps
    // the next Sync from checking colliders that only came along.
    for (ColliderEntry* e : b.solids) e->version = e->collider->transform().version();
    for (ColliderEntry* e : b.triggers) e->version = e->collider->transform().version();
  }
}

ColliderEntry* World::EntryFor(const btCollisionObject* o, int childIndex) {
  auto* wo = static_cast<WorldObject*>(o->getUserPointer());
  if (!wo) return nullptr;
  if (!wo->isBody) return static_cast<ColliderEntry*>(wo);
  auto* b = static_cast<BodyEntry*>(wo);
  if (b->solids.empty()) return nullptr;
  // For a body, the index is the child's place in the compound, which matches solids. A missing or
  // out-of-range index falls through to the first solid.
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[static_cast<size_t>(childIndex)];
  return b->solids[0];
}

void World::GatherContacts() {
  raw_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    if (np == 0) continue;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderEntry* e0 = EntryFor(m->getBody0(), pt.m_index0);
      ColliderEntry* e1 = EntryFor(m->getBody1(), pt.m_index1);
      if (!e0 || !e1 || e0 == e1) continue;
      bool trigger = e0->trigger || e1->trigger;
      float dist = pt.getDistance();
      // Triggers need real penetration, while solids also count within the contact offset: a gap
      // of 0.005 touches a solid but not a trigger. The negated form also discards NaN distances.
      if (trigger ? !(dist < 0) : !(dist < kContactOffset)) continue;
      ContactRec rec{FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), FromBt(pt.m_normalWorldOnB),
                     dist};
      ObjectId id0 = e0->collider->id(), id1 = e1->collider->id();
      // Bullet may list the two objects in either order, so the lower serial always becomes a.
      // This gives a pair the same key in each step; on a swap the normal is flipped so that it
      // still points to a.
      if (id0.serial < id1.serial) {
        raw_.push_back(RawContact{id0, id1, static_cast<uint32_t>(raw_.size()), e0, e1, rec, pt.getAppliedImpulse()});
      } else {
        rec.normalToA = -rec.normalToA;
        raw_.push_back(RawContact{id1, id0, static_cast<uint32_t>(raw_.size()), e1, e0, rec, pt.getAppliedImpulse()});
      }
    }
  }
  std::sort(raw_.begin(), raw_.end(), [](const RawContact& x, const RawContact& y) {
    if (x.a.serial != y.a.serial) return x.a.serial < y.a.serial;
    if (x.b.serial != y.b.serial) return x.b.serial < y.b.serial;
    // std::sort is not stable, so the original order breaks ties and the points of a pair keep the
    // sequence Bullet gave them.
    return x.order < y.order;
  });
  next_.clear();
  contacts_.clear();
  for (size_t i = 0; i < raw_.size();) {
    const RawContact& r = raw_[i];
    Pair p;
    p.a = r.a;
    p.b = r.b;
    p.uidA = r.ea->uid;
    p.uidB = r.eb->uid;
    p.trigger = r.ea->trigger || r.eb->trigger;
    // A pair refers to its points as a range of contacts_, which holds until the next call clears
    // that list.
    p.first = static_cast<uint32_t>(contacts_.size());
    p.velA = r.ea->body ? r.ea->body->preStepVelocity : Vector3::zero();
    p.velB = r.eb->body ? r.eb->body->preStepVelocity : Vector3::zero();
    size_t j = i;
    for (; j < raw_.size() && raw_[j].a == r.a && raw_[j].b == r.b; ++j) {
      contacts_.push_back(raw_[j].rec);
      // The impulses push a along the normals: two points with normal (0, 1, 0) and impulses 2 and
      // 3 add up to (0, 5, 0).
      p.impulseOnA += raw_[j].rec.normalToA * raw_[j].impulse;
    }
    p.count = static_cast<uint32_t>(j - i);
    next_.push_back(p);
    i = j;
  }
  // Compare with the pairs of the previous step.
  events_.clear();
  // Must order pairs as the sort above does, since the loop below merges two sorted lists. Pairs
  // 1-2 and 1-3 before, 1-3 and 2-4 now, give exit 1-2, stay 1-3 and enter 2-4.
  auto less = [](const Pair& x, const Pair& y) {
    if (x.a.serial != y.a.serial) return x.a.serial < y.a.serial;
    return x.b.serial < y.b.serial;
  };
  size_t i = 0, j = 0;
  while (i < current_.size() || j < next_.size()) {
    if (j >= next_.size() || (i < current_.size() && less(current_[i], next_[j]))) {
      events_.push_back(Event{EventKind::Exit, current_[i++]});
    } else if (i >= current_.size() || less(next_[j], current_[i])) {
      events_.push_back(Event{EventKind::Enter, next_[j++]});
    } else {
      // The objects are the same, but one was registered again or a trigger flag changed, so the
      // old contact ends and a new one begins.
      if (current_[i].trigger != next_[j].trigger || current_[i].uidA != next_[j].uidA ||
          current_[i].uidB != next_[j].uidB) {
        events_.push_back(Event{EventKind::Exit, current_[i]});
        events_.push_back(Event{EventKind::Enter, next_[j]});
      } else {
        events_.push_back(Event{EventKind::Stay, next_[j]});
      }
      ++i;
      ++j;
    }
  }
  current_.swap(next_);
}

// ---- contact calls ----

bool World::StillValid(const Event& ev) const {
  auto* a = static_cast<Collider*>(ResolveObject(ev.pair.a));
  auto* b = static_cast<Collider*>(ResolveObject(ev.pair.b));
  if (!a || !b) return false;
  // An exit only needs both objects to exist, since it is also sent for a collider that was just
  // unregistered. Enter and stay need the same registrations as when the contact was found.
  if (ev.kind == EventKind::Exit) return true;
  return a->entry_ && a->entry_->uid == ev.pair.uidA && b->entry_ && b->entry_->uid == ev.pair.uidB;
}

void World::Dispatch(std::vector<Event>& events) {
  if (events.empty()) return;
  // Calls may disable colliders (which dispatches their exits) or run queries: work on our own list.
  std::vector<Event> list;
  list.swap(events);
  // A receiver can cause a nested Dispatch. Each depth has its own scratch data, held by pointer,
  // so the outer call's receivers and collision stay intact even when the list grows.
  const int depth = depth_++;
  while (scratch_.size() <= static_cast<size_t>(depth)) scratch_.push_back(std::make_unique<Scratch>());
  for (const Event& ev : list) {
    if (ev.kind == EventKind::Enter) {
      // The outer pair is saved because a nested Dispatch may run enter calls of its own while
      // side A of this one is still being told.
      uint64_t savedA = enterUidA_, savedB = enterUidB_;
      bool savedPending = enterSideBPending_;
      enterUidA_ = ev.pair.uidA;
      enterUidB_ = ev.pair.uidB;
      enterSideBPending_ = true;
      DeliverSide(ev, true, depth);
      enterSideBPending_ = false;
      DeliverSide(ev, false, depth);
      enterUidA_ = savedA;
      enterUidB_ = savedB;
      enterSideBPending_ = savedPending;
      continue;
    }
    DeliverSide(ev, true, depth);
    if (!ev.skipB) DeliverSide(ev, false, depth);
  }
  --depth_;
  if (events.empty()) {
    list.clear();
    events.swap(list);  // keep the capacity for the next step
  }
}

void World::DeliverSide(const Event& ev, bool sideA, int depth) {
  if (!StillValid(ev)) return;
  auto* self = static_cast<Collider*>(ResolveObject(sideA ? ev.pair.a : ev.pair.b));
  Scratch& s = *scratch_[static_cast<size_t>(depth)];
  s.receivers.clear();
  GameObject& go = self->gameObject();
  // Ids are collected instead of pointers because a receiver may destroy other components, or
  // itself, during the loop.
  for (Component* c : go.components()) s.receivers.push_back(c->id());
  // Components on the body's object are told too when the collider sits on a child; the object
  // check avoids calling them twice.
  if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &go)
    for (Component* c : rb->gameObject().components()) s.receivers.push_back(c->id());
  const bool trigger = ev.pair.trigger;
  Collision& col = s.collision;
  if (!trigger) {
    col.contacts.clear();
    // An exit pair comes from an earlier step and its range no longer refers to contacts_, so
    // exits carry no points.
    if (ev.kind != EventKind::Exit) {
      auto* other = static_cast<Collider*>(ResolveObject(sideA ? ev.pair.b : ev.pair.a));
      for (uint32_t k = 0; k < ev.pair.count; ++k) {
        const ContactRec& r = contacts_[ev.pair.first + k];
        col.contacts.push_back(ContactPoint{r.point, sideA ? r.normalToA : -r.normalToA, r.separation, self, other});
      }
    }
    col.contactCount = static_cast<int>(col.contacts.size());
    col.impulse = sideA ? ev.pair.impulseOnA : -ev.pair.impulseOnA;
    // Velocity of the other side as seen from this one: if a falls at (0, -5, 0) onto a static b,
    // a receives (0, 5, 0).
    col.relativeVelocity = sideA ? ev.pair.velB - ev.pair.velA : ev.pair.velA - ev.pair.velB;
  }
  for (size_t i = 0; i < s.receivers.size(); ++i) {
    // Checked again before each call, because the previous receiver may have destroyed or disabled
    // one of the colliders.
    if (!StillValid(ev)) return;
    auto* c = static_cast<Component*>(ResolveObject(s.receivers[i]));
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* other = static_cast<Collider*>(ResolveObject(sideA ? ev.pair.b : ev.pair.a));
    RunningOwnerScope scope(c);  // the receiver's code runs now
    if (trigger) {
      switch (ev.kind) {
        case EventKind::Enter: Guarded("OnTriggerEnter", [&] { c->OnTriggerEnter(*other); }); break;
        case EventKind::Stay: Guarded("OnTriggerStay", [&] { c->OnTriggerStay(*other); }); break;
        case EventKind::Exit: Guarded("OnTriggerExit", [&] { c->OnTriggerExit(*other); }); break;
      }
      continue;
    }
    // The other side is looked up and filled in for each receiver, as an earlier one may have
    // removed the other's body.
    Rigidbody* orb = other->attachedRigidbody();
    col.collider = other;
    col.rigidbody = orb;
    col.gameObject = &other->gameObject();
    col.transform = orb ? &orb->transform() : &other->transform();
    switch (ev.kind) {
      case EventKind::Enter: Guarded("OnCollisionEnter", [&] { c->OnCollisionEnter(col); }); break;
      case EventKind::Stay: Guarded("OnCollisionStay", [&] { c->OnCollisionStay(col); }); break;
      case EventKind::Exit: Guarded("OnCollisionExit", [&] { c->OnCollisionExit(col); }); break;
    }
  }
}

// ---- filters ----

bool World::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  struct Info {
    const BodyEntry* body = nullptr;
    int layer = 0;
    bool trigger = false, dynamic = false, detect = true;
  };
  auto info = [](const btCollisionObject* o, Info& out) {
    auto* wo = static_cast<const WorldObject*>(o->getUserPointer());
    // Objects without a user pointer have no entry here, and the pair is refused.
    if (!wo) return false;
    if (wo->isBody) {
      auto* bd = static_cast<const BodyEntry*>(wo);
      out.body = bd;
      out.layer = bd->layer;
      out.dynamic = !bd->kinematic;
      out.detect = bd->detect;
    } else {
      auto* e = static_cast<const ColliderEntry*>(wo);
      out.body = e->body;
      out.layer = e->layer;
      out.trigger = e->trigger;
      // A trigger under a body follows the body's detectCollisions; a static collider has no such
      // switch.
      out.detect = e->body ? e->body->detect : true;
    }
    return true;
  };
  Info ia, ib;
  if (!info(a, ia) || !info(b, ib)) return false;
  // Keeps a body's triggers from reporting its own solid colliders.
  if (ia.body && ia.body == ib.body) return false;
  if (!ia.detect || !ib.detect) return false;
  if (layers.Ignored(ia.layer, ib.layer)) return false;
  // Two solids that neither move by physics make no contact.
  if (!ia.trigger && !ib.trigger && !ia.dynamic && !ib.dynamic) return false;
  return true;
}

bool World::QueryAccepts(const ColliderEntry& e, int mask, bool hitTriggers) const {
  if (e.body && !e.body->detect) return false;
  if (!MaskHas(mask, e.layer)) return false;
  return hitTriggers || !e.trigger;
}

bool World::QueryAccepts(const btCollisionObject* o, int mask, bool hitTriggers) const {
  auto* wo = static_cast<const WorldObject*>(o->getUserPointer());
  if (!wo) return false;
  if (wo->isBody) {
    auto* b = static_cast<const BodyEntry*>(wo);
    // A coarse test on the whole body. Layers 0 and 3 with a mask for layer 3 pass here, and a hit
    // on the layer 0 child is then refused by the overload for single colliders.
    return b->detect && (static_cast<uint32_t>(mask) & static_cast<uint32_t>(b->solidLayers)) != 0;
  }
  return QueryAccepts(*static_cast<const ColliderEntry*>(wo), mask, hitTriggers);
}

// ---- waking ----

void World::WakeOverlapping(const btVector3& mn, const btVector3& mx) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      if (btRigidBody* rb = btRigidBody::upcast(o))
        if (!rb->isStaticOrKinematicObject() && rb->getActivationState() == ISLAND_SLEEPING) rb->activate(true);
      // Returning true lets the broadphase go on to the next overlapping object.
      return true;
    }
  } waker;
  // The padding reaches bodies that rest with a small gap to the box.
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(mn - pad, mx + pad, waker);
}

void World::WakeAround(const btCollisionObject& o) {
  btVector3 mn, mx;
  // Uses the object's current pose, so a caller that moves an object has to call this both before
  // and after.
  o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
  WakeOverlapping(mn, mx);
}

// ---- queries ----

float World::ClipDistance(const Vector3& origin, float maxDistance) const {
  // Bullet needs a finite end point, while the default distance is infinite. The ray is cut one
  // unit past the farthest corner of the world's bounds: a corner 5 away gives 6, and a
  // maxDistance of 2 stays 2. The result is 0 when there is nothing to hit.
  if (!(maxDistance > 0)) return 0;
  if (colliders_.empty()) return 0;
  btVector3 mn, mx;
  broadphase_->getBroadphaseAabb(mn, mx);
  float farthest = 0;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose min or max per axis: i = 5 is max x, min y, max z.
    btVector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
    farthest = std::max(farthest, (corner - ToBt(origin)).length());
  }
  return std::min(maxDistance, farthest + 1.0f);
}

RaycastHit World::MakeHit(const ColliderEntry& e, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit h;
  h.collider = e.collider;
  h.rigidbody = e.body ? e.body->rb : nullptr;
  h.transform = h.rigidbody ? &h.rigidbody->transform() : &e.collider->transform();
  h.point = FromBt(point);
  // A zero normal is passed on as it is, since normalising it would divide by zero.
  h.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
  h.distance = distance;
  return h;
}

namespace {

struct RayHits : btCollisionWorld::RayResultCallback {
  RayHits(const World& w, int m, bool t, bool all) : world(w), mask(m), triggers(t), collectAll(all) {}
  struct Hit {
    ColliderEntry* entry;
    float fraction;
    btVector3 normal;
  };
  bool needsCollision(btBroadphaseProxy* p) const override {
    // Tests whole objects, which for a body means the union of its layers; addSingleResult checks
    // the collider that was really hit.
    return world.QueryAccepts(static_cast<const btCollisionObject*>(p->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = World::EntryFor(r.m_collisionObject, idx);
    // A ray starting inside or on a shape does not hit it.
    if (!e || !world.QueryAccepts(*e, mask, triggers) || !(r.m_hitFraction > 0)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (collectAll) {
      // A mesh can report several triangles, so only the nearest hit of each collider is kept. The
      // closest fraction stays unchanged, so Bullet does not shorten the ray and drop colliders
      // farther away.
      for (Hit& h : hits)
        if (h.entry == e) {
          if (r.m_hitFraction < h.fraction) h = Hit{e, r.m_hitFraction, n};
          return m_closestHitFraction;
        }
      hits.push_back(Hit{e, r.m_hitFraction, n});
      return m_closestHitFraction;
    }
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // Lowering this fraction lets Bullet skip whatever lies beyond the hit.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    closest = Hit{e, r.m_hitFraction, n};
    return m_closestHitFraction;
  }
  const World& world;
  int mask;
  bool triggers;
  bool collectAll;
  Hit closest{nullptr, 1, btVector3(0, 0, 0)};
  std::vector<Hit> hits;
};

}  // namespace

bool World::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask, bool hitTriggers,
                    RaycastHit* hit) {
  Sync();
  // With a unit direction, fractions of len are world distances however long the caller's vector
  // was. A zero vector has no direction and hits nothing.
  Vector3 d = dir.normalized();
  if (d == Vector3::zero()) return false;
  float len = ClipDistance(origin, maxDistance);
  if (!(len > 0)) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
  RayHits cb(*this, mask, hitTriggers, false);
  dynamics_->rayTest(from, to, cb);
  if (!cb.closest.entry) return false;
  // With len 20 and fraction 0.25 the hit lies 5 units from the origin.
  if (hit) *hit = MakeHit(*cb.closest.entry, from.lerp(to, cb.closest.fraction), cb.closest.normal, cb.closest.fraction * len);
  return true;
}

std::vector<RaycastHit> World::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                                          bool hitTriggers) {
  std::vector<RaycastHit> out;
  Sync();
  Vector3 d = dir.normalized();
  if (d == Vector3::zero()) return out;
  float len = ClipDistance(origin, maxDistance);
  if (!(len > 0)) return out;
  btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
  RayHits cb(*this, mask, hitTriggers, true);
  dynamics_->rayTest(from, to, cb);
  // Hits at equal distance keep the order in which Bullet reported them.
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RayHits::Hit& a, const RayHits::Hit& b) { return a.fraction < b.fraction; });
  out.reserve(cb.hits.size());
  for (const auto& h : cb.hits) out.push_back(MakeHit(*h.entry, from.lerp(to, h.fraction), h.normal, h.fraction * len));
  return out;
}

bool World::SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, int mask,
                       bool hitTriggers, RaycastHit* hit) {
  Sync();
  Vector3 d = dir.normalized();
  if (d == Vector3::zero() || !(radius > 0)) return false;
  float len = ClipDistance(origin, maxDistance);
  if (!(len > 0)) return false;
  struct Sweep : btCollisionWorld::ConvexResultCallback {
    Sweep(const World& w, int m, bool t) : world(w), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
      return world.QueryAccepts(static_cast<const btCollisionObject*>(p->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderEntry* e = World::EntryFor(r.m_hitCollisionObject, idx);
      // Shapes the sphere overlaps at its start are skipped.
      if (!e || !world.QueryAccepts(*e, mask, triggers) || !(r.m_hitFraction > 0)) return m_closestHitFraction;
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      entry = e;
      // In spite of the field's name, Bullet gives this point in world space for sweeps, so it is
      // used without a transform.
      point = r.m_hitPointLocal;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return m_closestHitFraction;
    }
    const World& world;
    int mask;
    bool triggers;
    ColliderEntry* entry = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
  } cb(*this, mask, hitTriggers);
  btSphereShape sphere(radius);
  btTransform from = Shift(origin), to = Shift(origin + d * len);
  dynamics_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.entry) return false;
  // The distance is how far the sphere's centre travels until it touches, not the distance to the
  // contact point.
  if (hit) *hit = MakeHit(*cb.entry, cb.point, cb.normal, cb.m_closestHitFraction * len);
  return true;
}

void World::Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool hitTriggers,
                    std::vector<Collider*>& out, bool firstOnly) {
  Sync();
  // The probe is never added to the world, so it leaves no pairs behind and needs no removal.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  struct Contacts : btCollisionWorld::ContactResultCallback {
    Contacts(const World& w, const btCollisionObject* p, int m, bool t, std::vector<Collider*>& o, bool f)
        : world(w), probe(p), mask(m), triggers(t), out(o), firstOnly(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
      // With firstOnly one collider is enough, so once out has an entry the remaining objects are
      // turned away.
      if (firstOnly && !out.empty()) return false;
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      return o != probe && world.QueryAccepts(o, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Only shapes that really overlap: the narrow phase also reports nearby points.
      if (!(cp.getDistance() < 0)) return 0;
      // Bullet may pass the probe as either object, so the other one has to be picked out together
      // with its index.
      bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* ow = probeFirst ? w1 : w0;
      ColliderEntry* e = EntryFromWrapper(ow);
      if (!e) e = World::EntryFor(ow->getCollisionObject(), probeFirst ? i1 : i0);
      if (!e || !world.QueryAccepts(*e, mask, triggers)) return 0;
      // One collider can produce several contact points, but is listed once.
      if (std::find(out.begin(), out.end(), e->collider) == out.end()) out.push_back(e->collider);
      return 0;
    }
    const World& world;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*>& out;
    bool firstOnly;
  } cb(*this, &probe, mask, hitTriggers, out, firstOnly);
  dynamics_->contactTest(&probe, cb);
  // Deterministic order: by creation of the colliders.
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
}

bool World::ComputePenetration(const ColliderEntry& a, const btTransform& poseA, const ColliderEntry& b,
                               const btTransform& poseB, Vector3& direction, float& distance) {
  // Temporary objects borrow the entries' shapes at the given poses, so nothing in the world
  // moves. Both entries must already have a shape, as no Sync happens here.
  btCollisionObject oa, ob;
  oa.setCollisionShape(a.shape.get());
  oa.setWorldTransform(poseA);
  ob.setCollisionShape(b.shape.get());
  ob.setWorldTransform(poseB);
  struct Deepest : btCollisionWorld::ContactResultCallback {
    explicit Deepest(const btCollisionObject* a) : objA(a) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      float d = cp.getDistance();
      // depth starts at 0, so only negative distances, which are real overlaps, are taken, and the
      // deepest point wins.
      if (d < depth) {
        depth = d;
        // m_normalWorldOnB points from the second object towards the first.
        normal = w0->getCollisionObject() == objA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      }
      return 0;
    }
    const btCollisionObject* objA;
    float depth = 0;
    btVector3 normal{0, 0, 0};
  } cb(&oa);
  dynamics_->contactPairTest(&oa, &ob, cb);
  if (!(cb.depth < 0)) {
    direction = Vector3::zero();
    distance = 0;
    return false;
  }
  direction = FromBt(cb.normal.normalized());
  // A deepest distance of -0.3 becomes 0.3. The direction points from b to a, so it is a that
  // moves by it.
  distance = -cb.depth;
  return true;
}

}  // namespace engine::physics3d
