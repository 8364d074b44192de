/*
 * Mirrors the scene into a Box2D world and turns contacts into enter, stay and exit calls on
 * components. A step runs in order: Sync pushes poses, shapes and joints in, PreStep turns
 * requested moves into velocities, Box2D advances, PostStep writes poses back, NonDynamicPass adds
 * pairs Box2D does not make, CollectEvents compares pairs with what was last reported, and
 * Dispatch calls receivers. Between steps, dirty flags and transform versions tell SyncChanged how
 * much to redo. Fixtures and joints hold raw entry pointers in their user data, so they must go
 * before their entries do; events hold handles, since callbacks may destroy objects.
 */
#include "engine/base/Guarded.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/physics2d/detail/World2D.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/detail/Shapes2D.h"

namespace engine::physics2d {

namespace {

// Points closer than this are one point when shapes are built (above Box2D's own weld distance,
// so that a piece that passes here is never refused by b2PolygonShape::Set).
constexpr float kWeld = b2_linearSlop;

// The smaller id goes into the high half, so both argument orders give one key: (7, 3) and (3, 7)
// both become 3 << 32 | 7.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  // The cast must come before the shift, because shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(a) << 32) | b;
}

// Any value other than Kinematic and Static gives a dynamic body.
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// An out-of-range layer becomes layer 0, not the nearest valid one: 40 and -1 both give 0. This
// keeps later shifts such as 1 << layer defined.
int ClampLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

// Destruction of an ancestor takes this component with it, so the whole parent chain is checked as
// well as the component itself.
bool PendingDestroy(const Component& c) {
  if (c.destroyPending()) return true;
  for (const GameObject* g = &c.gameObject(); g; g = g->parentObject())
    if (g->destroyPending()) return true;
  return false;
}

// A receiver of contact calls: alive, on an active object that is not about to be destroyed.
// Disabled components are called too, so that they can enable themselves in response.
bool ReceiverOk(const Component& c) { return c.gameObject().activeInHierarchy() && !PendingDestroy(c); }


// Without a material the friction is 0.4; negative, infinite or NaN values become 0. SyncCollider
// compares this result with the stored one, and a NaN would differ from itself at every sync.
float MaterialFriction(const Collider2D& c) {
  float f = c.sharedMaterial ? c.sharedMaterial->friction : 0.4f;
  return std::isfinite(f) && f > 0 ? f : 0.0f;
}
// Same cleaning as for friction, but the default is 0. Values above 1 pass through unchanged.
float MaterialBounciness(const Collider2D& c) {
  float b = c.sharedMaterial ? c.sharedMaterial->bounciness : 0.0f;
  return std::isfinite(b) && b > 0 ? b : 0.0f;
}

// Contact manifold of two fixture shapes (circle, edge, polygon), normal from sa towards sb.
bool CollideShapes(const b2Shape* sa, const b2Transform& xa, const b2Shape* sb, const b2Transform& xb,
                   b2WorldManifold& wm, int& count, bool& flipped) {
  // The count is set to zero first because a pair of two edges matches no branch below; it then
  // leaves with no points and counts as not touching.
  b2Manifold m;
  m.pointCount = 0;
  flipped = false;
  auto ta = sa->GetType(), tb = sb->GetType();
  // Box2D's functions take (circle, circle), (polygon, circle), (polygon, polygon), (edge, circle),
  // (edge, polygon): put the pair in that order.
  auto rank = [](b2Shape::Type t) { return t == b2Shape::e_edge ? 0 : t == b2Shape::e_polygon ? 1 : 2; };
  const b2Shape* first = sa;
  const b2Shape* second = sb;
  const b2Transform* xf1 = &xa;
  const b2Transform* xf2 = &xb;
  // With a circle as sa and a polygon as sb the ranks are 2 and 1, so shapes, transforms and types
  // all swap together and the polygon comes first.
  if (rank(ta) > rank(tb)) {
    std::swap(first, second);
    std::swap(xf1, xf2);
    std::swap(ta, tb);
    flipped = true;
  }
  if (ta == b2Shape::e_circle && tb == b2Shape::e_circle)
    b2CollideCircles(&m, static_cast<const b2CircleShape*>(first), *xf1, static_cast<const b2CircleShape*>(second), *xf2);
  else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
    b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(first), *xf1,
                              static_cast<const b2CircleShape*>(second), *xf2);
  else if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon)
    b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(first), *xf1, static_cast<const b2PolygonShape*>(second),
                      *xf2);
  else if (ta == b2Shape::e_edge && tb == b2Shape::e_circle)
    b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(first), *xf1, static_cast<const b2CircleShape*>(second),
                           *xf2);
  else if (ta == b2Shape::e_edge && tb == b2Shape::e_polygon)
    b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(first), *xf1,
                            static_cast<const b2PolygonShape*>(second), *xf2);
  count = m.pointCount;
  if (count <= 0) return false;
  // The manifold is stored relative to the shapes in the order Box2D received them, so the swapped
  // shapes, transforms and radii must be used here too.
  wm.Initialize(&m, *xf1, first->m_radius, *xf2, second->m_radius);
  // After a swap the normal runs from sb to sa; negating it restores the promised direction. The
  // points are in world space and need no change.
  if (flipped) wm.normal = -wm.normal;
  return true;
}

// Gathers what a box query reports; returning true keeps the query going. The list is not cleared
// here, so several queries can add to it and a fixture may appear more than once.
struct FixtureCollector final : b2QueryCallback {
  std::vector<b2Fixture*>* out = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    out->push_back(f);
    return true;
  }
};

}  // namespace

// The tolerance grows with the value: an entry of 0 may differ by 0.00001, one of 99 by 0.001. A
// NaN compares as not near, which leads SyncCollider to rebuild the shape.
bool Frame2D::Near(const Frame2D& o) const {
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a)); };
  return near(m00, o.m00) && near(m01, o.m01) && near(m10, o.m10) && near(m11, o.m11) && near(t.x, o.t.x) &&
         near(t.y, o.t.y);
}

// ---- the world ------------------------------------------------------------------------------

World::World() : world_(b2Vec2(0.0f, -9.81f)) {
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
  world_.SetDestructionListener(this);
  // A default body definition is static and sits at the origin. Joints with no connected body are
  // attached to this one.
  b2BodyDef ground;
  ground_ = world_.CreateBody(&ground);
  // Delivery buffers are kept per nesting depth; SendSide adds a level when it goes deeper than
  // these two.
  receivers_.resize(2);
  collisions_.resize(2);
  hookId_ = Engine::Current().AddHook(Phase::FixedStep, order::kPhysicsStep, [this] { Step(Time::fixedDeltaTime()); });
  // Transforms must record their changes for TakeChanged to have something to return in Sync and
  // SyncMoved. The destructor turns this off again.
  Transform::WatchChanges(true);
}

World::~World() {
  Transform::WatchChanges(false);
  // The engine drops its hooks before its services, and every component left the world in its
  // OnDisable; what remains goes with the Box2D world.
  world_.SetContactListener(nullptr);
  world_.SetContactFilter(nullptr);
  world_.SetDestructionListener(nullptr);
}

World& World::Get() { return Engine::Current().Service<World>(); }

// Usable with no engine running, when it returns null; Get needs a current engine.
World* World::Find() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindService<World>() : nullptr;
}

// ---- membership -------------------------------------------------------------------------------

BodyEntry* World::AddBody(Rigidbody2D& rb) {
  // Bodies, colliders and joints are held through unique_ptr, so the raw pointers kept in
  // components, user data and other entries stay valid while the vectors grow or reorder.
  auto e = std::make_unique<BodyEntry>();
  e->rb = &rb;
  Pose2D pose = PoseOf(rb.transform());
  b2BodyDef d;
  d.type = ToB2(rb.bodyType);
  d.position = ToB2(pose.p);
  d.angle = pose.angle;
  // The component's stored velocity is used, which is where RemoveBody saved it, so a body taken
  // out and added again keeps its motion.
  d.linearVelocity = ToB2(rb.velocity_.value);
  d.angularVelocity = rb.angularVelocity_.value;
  d.linearDamping = std::max(0.0f, rb.drag);
  d.angularDamping = std::max(0.0f, rb.angularDrag);
  d.gravityScale = rb.gravityScale;
  d.bullet = rb.collisionDetectionMode == CollisionDetectionMode2D::Continuous;
  // Box2D can lock rotation but not a single position axis. Position freezing is done by hand in
  // PreStep and PostStep.
  d.fixedRotation = HasFlag(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
  d.allowSleep = rb.sleepMode != RigidbodySleepMode2D::NeverSleep;
  d.awake = rb.sleepMode != RigidbodySleepMode2D::StartAsleep;
  d.enabled = rb.simulated;
  d.userData.pointer = reinterpret_cast<uintptr_t>(e.get());
  e->body = world_.CreateBody(&d);
  SettlePose(*e);
  // From here on the entry remembers what Box2D was given. ApplyBodySettings compares the
  // component against these copies and pushes only the differences.
  e->type = rb.bodyType;
  e->drag = d.linearDamping;
  e->angularDrag = d.angularDamping;
  e->gravityScale = rb.gravityScale;
  e->bullet = d.bullet;
  e->sleepAllowed = d.allowSleep;
  e->simulated = rb.simulated;
  e->fullKinematic = rb.useFullKinematicContacts;
  e->constraints = static_cast<int>(rb.constraints);
  e->version = rb.transform().version();
  e->massDirty = true;
  e->index = bodies_.size();
  BodyEntry* raw = e.get();
  bodies_.push_back(std::move(e));
  // Colliders on or below this object may now belong to the new body, so the next Sync looks up
  // the owner of every collider again.
  attachDirty_ = true;
  membershipDirty_ = true;
  return raw;
}

void World::RemoveBody(BodyEntry* e) {
  if (!e) return;
  Rigidbody2D& rb = *e->rb;
  // Velocities must be read before the Box2D body is destroyed; AddBody hands them back if the
  // component returns.
  rb.velocity_.value = FromB2(e->body->GetLinearVelocity());
  rb.angularVelocity_.value = e->body->GetAngularVelocity();
  // Its colliders find their new body (a parent's, or their own static one) at the next sync.
  for (ColliderEntry* c : e->colliders) {
    // Fixtures go while b2body still points at the live body. Destroying the body first would
    // leave these fixture pointers dangling.
    DestroyFixtures(*c);
    c->body = nullptr;
    c->b2body = nullptr;
    c->needsBuild = true;
  }
  e->colliders.clear();
  // Joints attached at either end are destroyed explicitly, so their entries are cleared before
  // Box2D removes the body. The entries stay in the list and SyncJoint can build them again.
  for (auto& j : joints_)
    if (j->a == e || j->b == e) DestroyJoint(*j);
  world_.DestroyBody(e->body);
  e->body = nullptr;
  // Removal swaps with the last entry: taking index 1 out of five moves entry 4 to slot 1 and sets
  // its index to 1. This keeps removal cheap but changes the order of the list.
  size_t i = e->index;
  if (i + 1 != bodies_.size()) {
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
  }
  // The entry itself is freed here, so the pointer passed in must not be used afterwards.
  bodies_.pop_back();
  attachDirty_ = true;
  membershipDirty_ = true;
}

// Only the record is made here. With no Box2D body yet, the first SyncCollider marks it for
// building and creates the fixtures.
ColliderEntry* World::AddCollider(Collider2D& c) {
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->uid = nextUid_++;
  // The id skips 0 when the counter wraps around.
  if (nextUid_ == 0) nextUid_ = 1;
  e->index = colliders_.size();
  ColliderEntry* raw = e.get();
  colliders_.push_back(std::move(e));
  // Makes the next SyncChanged run a full Sync, since a new collider does not have to appear among
  // the changed transforms.
  membershipDirty_ = true;
  depthRangeDirty_ = true;
  return raw;
}

void World::RemoveCollider(ColliderEntry* e) {
  if (!e) return;
  // Exits are queued first because FillEvent reads the collider's body, which Detach clears. It
  // also means the EndContact calls made while the fixtures go find no pair and do nothing.
  QueueExitsAndDropPairs(*e);
  Detach(*e);
  size_t i = e->index;
  if (i + 1 != colliders_.size()) {
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
  }
  colliders_.pop_back();
  membershipDirty_ = true;
  depthRangeDirty_ = true;
}

// Delivers the waiting exits of one collider now instead of at the next step.
void World::FlushExitsOf(const Collider2D& c) {
  // While the context shuts down nobody is told about contacts any more.
  Engine* engine = Engine::CurrentOrNull();
  const bool quitting = !engine || engine->isQuitting();
  // The matches are moved to a local list before any call, since a callback may remove colliders
  // and so add to pendingExits_ during the walk.
  std::vector<ContactEvent> now;
  for (auto it = pendingExits_.begin(); it != pendingExits_.end();) {
    if (it->a.get() == &c || it->b.get() == &c) {
      now.push_back(*it);
      it = pendingExits_.erase(it);
    } else {
      ++it;
    }
  }
  // The exits have already left the queue, so on shutdown they are dropped and not kept for later.
  if (quitting) return;
  for (const ContactEvent& ev : now) Deliver(ev);
}

// Only registers the joint; SyncJoint creates the Box2D joint once both ends have bodies.
JointEntry* World::AddJoint(Joint2D& j) {
  auto e = std::make_unique<JointEntry>();
  e->joint = &j;
  e->index = joints_.size();
  JointEntry* raw = e.get();
  joints_.push_back(std::move(e));
  return raw;
}

void World::RemoveJoint(JointEntry* e) {
  if (!e) return;
  DestroyJoint(*e);
  size_t i = e->index;
  if (i + 1 != joints_.size()) {
    std::swap(joints_[i], joints_.back());
    joints_[i]->index = i;
  }
  joints_.pop_back();
}

// Box2D does not call SayGoodbye for a joint destroyed explicitly, so the pointers are cleared
// here. The entry survives and is safe to pass again, as a null joint is skipped.
void World::DestroyJoint(JointEntry& e) {
  if (e.j) world_.DestroyJoint(e.j);
  e.j = nullptr;
  e.a = nullptr;
  e.b = nullptr;
}

void World::SayGoodbye(b2Joint* joint) {
  // A body went away with a joint still attached: forget it; it is rebuilt when both are back.
  if (auto* e = reinterpret_cast<JointEntry*>(joint->GetUserData().pointer)) {
    // Box2D is already destroying this joint, so the pointer is only cleared; calling DestroyJoint
    // here would destroy it twice.
    e->j = nullptr;
    e->a = nullptr;
    e->b = nullptr;
  }
}

// ---- poses ------------------------------------------------------------------------------------

Pose2D World::PoseOf(const Transform& t) {
  Pose2D pose;
  Vector3 p = t.position();
  pose.p = Vector2(p.x, p.y);
  // The angle is the direction in which the local x axis points after projection onto the plane. A
  // quarter turn about z sends it to (0, 1), and atan2(1, 0) gives pi / 2.
  Vector3 r = t.rotation() * Vector3::right();
  // When the x axis points straight along z it has no direction in the plane, and the angle falls
  // back to 0.
  pose.angle = (std::fabs(r.x) + std::fabs(r.y) > 1e-6f) ? std::atan2(r.y, r.x) : 0.0f;
  return pose;
}

// Writes a plane pose without losing what the plane cannot hold: the current z and any tilt out of
// the plane are kept.
void World::WritePose(Transform& t, const b2Vec2& p, float angle) {
  Vector3 cur = t.position();
  Quaternion q = t.rotation();
  Quaternion nq;
  // With no x or y part the rotation is purely about z, so it can be built afresh from the angle
  // instead of by adding up changes.
  if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
    nq = Quaternion::Euler(0.0f, 0.0f, angle * Math::Rad2Deg);
  } else {
    // Tilted out of the plane: turn about world z by the change only, keeping the tilt.
    Vector3 r = q * Vector3::right();
    float was = std::atan2(r.y, r.x);
    // If the x axis pointed at 30 degrees and the new angle is 50, this turns by 20. Multiplying
    // on the left makes the turn about world z, not about the tilted local axis.
    nq = Quaternion::AngleAxis((angle - was) * Math::Rad2Deg, Vector3::forward()) * q;
  }
  t.SetPositionAndRotation(Vector3(p.x, p.y, cur.z), nq);
}

// ---- pushing the scene into the world ---------------------------------------------------------

BodyEntry* World::BodyFor(const Collider2D& c) const {
  // The search starts at the collider's own object and takes the nearest body going up. A
  // Rigidbody2D without an entry in this world is passed over, and null means the collider needs a
  // static body of its own.
  for (const GameObject* g = &c.gameObject(); g; g = g->parentObject())
    for (Component* comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp); rb && rb->entry_.value) return rb->entry_.value;
  return nullptr;
}

// Maps collider-local points into the body's space, so that scale, offset and rotation relative to
// the body are baked into the fixtures. The body's own position and rotation are taken out, as
// Box2D applies them itself.
Frame2D World::FrameOf(const ColliderEntry& e) const {
  const Transform& t = e.collider->transform();
  const Matrix4x4 m = t.localToWorldMatrix();
  b2Transform bx;
  if (e.b2body) {
    bx = e.b2body->GetTransform();
  } else {
    // Without a Box2D body the pose comes from the transform that such a body would follow.
    Pose2D pose = e.body ? PoseOf(e.body->rb->transform()) : PoseOf(t);
    bx.Set(ToB2(pose.p), pose.angle);
  }
  // body-local = R^T (L p + T - P)
  float c = bx.q.c, s = bx.q.s;
  Frame2D f;
  // Multiplying by the inverse body rotation leaves what is particular to the collider. For an
  // object turned 90 degrees with scale 2, c is 0, s is 1 and m(1, 0) is 2, so m00 is 2 and m10 is
  // 0: the turn cancels and the scale remains.
  f.m00 = c * m(0, 0) + s * m(1, 0);
  f.m01 = c * m(0, 1) + s * m(1, 1);
  f.m10 = -s * m(0, 0) + c * m(1, 0);
  f.m11 = -s * m(0, 1) + c * m(1, 1);
  float dx = m(0, 3) - bx.p.x, dy = m(1, 3) - bx.p.y;
  f.t = Vector2(c * dx + s * dy, -s * dx + c * dy);
  return f;
}

// Brings a single body up to date in the order Sync uses. Mass comes last because a changed
// setting can mark it dirty.
void World::PrepareBody(BodyEntry& e) {
  ApplyBodySettings(e);
  PushBody(e);
  if (e.massDirty) ApplyMass(e);
}

void World::Sync() {
  Engine* engine = Engine::CurrentOrNull();
  // Remembers the frame of this full pass, so that later SyncChanged calls in the same frame can
  // take the short way.
  syncedFrame_ = engine ? engine->timeState().frameCount : 0;
  membershipDirty_ = false;
  Transform::TakeChanged(changedTransforms_);  // all of them are looked at below
  changedTransforms_.clear();
  if (attachDirty_) {
    attachDirty_ = false;
    // The body must be looked up for every collider, since adding or removing one body can change
    // the owner of colliders anywhere below it. Detach clears the old owner, so the new one is
    // assigned after it.
    for (auto& c : colliders_) {
      BodyEntry* want = BodyFor(*c->collider);
      if (want != c->body) {
        Detach(*c);
        c->body = want;
        c->needsBuild = true;
      }
    }
  }
  // Bodies go before colliders because SyncCollider measures each collider's frame against the
  // current body transform.
  for (auto& b : bodies_) {
    ApplyBodySettings(*b);
    PushBody(*b);
  }
  for (auto& c : colliders_) SyncCollider(*c);
  // Mass waits until the colliders are done, as it is computed from the fixtures they create or
  // drop.
  for (auto& b : bodies_)
    if (b->massDirty) ApplyMass(*b);
  // Joints come last: they need both bodies in place and at their current poses.
  for (size_t i = 0; i < joints_.size(); ++i) SyncJoint(*joints_[i]);
}

// A cheaper Sync for repeated calls within a frame. Body settings are compared again, but
// colliders are visited just where a transform changed, so an edited collider field on an unmoved
// object waits for a full Sync.
void World::SyncChanged() {
  Engine* engine = Engine::CurrentOrNull();
  const uint64_t frame = engine ? engine->timeState().frameCount : 0;
  // An owner change, a membership change or the first call in a new frame cannot be covered by the
  // list of changed transforms and forces the full pass.
  if (attachDirty_ || membershipDirty_ || frame != syncedFrame_) {
    Sync();
    return;
  }
  for (auto& b : bodies_) {
    ApplyBodySettings(*b);
    PushBody(*b);
  }
  SyncMoved();
  for (auto& b : bodies_)
    if (b->massDirty) ApplyMass(*b);
  for (size_t i = 0; i < joints_.size(); ++i) SyncJoint(*joints_[i]);
}

// The colliders on and below every transform that changed since the last sync.
void World::SyncMoved() {
  Transform::TakeChanged(changedTransforms_);
  for (ObjectId id : changedTransforms_) {
    // The list holds ids, so a transform destroyed since it was recorded resolves to null and is
    // skipped.
    auto* root = dynamic_cast<Transform*>(ResolveObject(id));
    if (!root) continue;
    // Children are walked as well because their world pose follows the parent's. A collider
    // reached twice costs little, as its stored version already matches the second time.
    walk_.clear();
    walk_.push_back(root);
    while (!walk_.empty()) {
      Transform* t = walk_.back();
      walk_.pop_back();
      for (Component* c : t->gameObject().components())
        if (auto* col = dynamic_cast<Collider2D*>(c))
          if (ColliderEntry* e = col->entry_.value) SyncCollider(*e);
      for (Transform* k : t->children()) walk_.push_back(k);
    }
  }
  changedTransforms_.clear();
}

// Gives the smallest and largest z of the colliders that have fixtures, recomputed only after
// SyncCollider or a membership change marked it. When it returns false there are none, and the two
// outputs carry no meaning.
bool World::DepthRange(float& zmin, float& zmax) {
  if (depthRangeDirty_) {
    depthRangeDirty_ = false;
    anyDepth_ = false;
    for (const auto& c : colliders_) {
      if (c->fixtures.empty()) continue;
      // The first collider found sets both ends, so no starting value can widen the range.
      zmin_ = anyDepth_ ? std::min(zmin_, c->depth) : c->depth;
      zmax_ = anyDepth_ ? std::max(zmax_, c->depth) : c->depth;
      anyDepth_ = true;
    }
  }
  zmin = zmin_;
  zmax = zmax_;
  return anyDepth_;
}

// Pushes only values that differ from the remembered ones, because several of these setters wake
// the body, rebuild contacts or reset its mass.
void World::ApplyBodySettings(BodyEntry& e) {
  Rigidbody2D& rb = *e.rb;
  b2Body* b = e.body;
  if (rb.bodyType != e.type) {
    b->SetType(ToB2(rb.bodyType));
    e.type = rb.bodyType;
    SettlePose(e);
    e.massDirty = true;
    if (rb.bodyType != RigidbodyType2D::Static) b->SetAwake(true);
    // Contacts with non-dynamic bodies depend on the body type, so NonDynamicPass is told to look
    // at these colliders again.
    for (ColliderEntry* c : e.colliders) c->moved = true;
  }
  int cons = static_cast<int>(rb.constraints);
  if (cons != e.constraints) {
    bool fixedRotation = (cons & static_cast<int>(RigidbodyConstraints2D::FreezeRotation)) != 0;
    if (fixedRotation != b->IsFixedRotation()) {
      b->SetFixedRotation(fixedRotation);
      e.massDirty = true;
    }
    e.constraints = cons;
  }
  // The cleaned value is compared, not the raw field: a NaN would differ from itself and be pushed
  // at every sync.
  float drag = std::isfinite(rb.drag) ? std::max(0.0f, rb.drag) : 0.0f;
  if (drag != e.drag) {
    b->SetLinearDamping(drag);
    e.drag = drag;
  }
  float angularDrag = std::isfinite(rb.angularDrag) ? std::max(0.0f, rb.angularDrag) : 0.0f;
  if (angularDrag != e.angularDrag) {
    b->SetAngularDamping(angularDrag);
    e.angularDrag = angularDrag;
  }
  if (rb.gravityScale != e.gravityScale) {
    b->SetGravityScale(std::isfinite(rb.gravityScale) ? rb.gravityScale : 1.0f);
    e.gravityScale = rb.gravityScale;
    // A sleeping body is not moved by gravity, so it has to wake to feel the new scale.
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
  bool bullet = rb.collisionDetectionMode == CollisionDetectionMode2D::Continuous;
  if (bullet != e.bullet) {
    b->SetBullet(bullet);
    e.bullet = bullet;
  }
  bool sleepAllowed = rb.sleepMode != RigidbodySleepMode2D::NeverSleep;
  if (sleepAllowed != e.sleepAllowed) {
    b->SetSleepingAllowed(sleepAllowed);
    e.sleepAllowed = sleepAllowed;
  }
  if (rb.simulated != e.simulated) {
    b->SetEnabled(rb.simulated);
    e.simulated = rb.simulated;
    SettlePose(e);  // a body put back into the simulation starts where it is
    for (ColliderEntry* c : e.colliders) c->moved = true;
  }
  if (rb.useFullKinematicContacts != e.fullKinematic) {
    e.fullKinematic = rb.useFullKinematicContacts;
    for (ColliderEntry* c : e.colliders) c->moved = true;
  }
  // With automatic mass the field is an output of ApplyMass, so its value is compared only when
  // the user sets the mass.
  if (rb.useAutoMass != e.useAutoMass || (!rb.useAutoMass && rb.mass != e.mass)) e.massDirty = true;
}

// Gives the body its mass and inertia, and measures its thinnest solid part for the fast-motion
// test in PreStep. Must run after fixtures change, as both results come from them.
void World::ApplyMass(BodyEntry& e) {
  e.massDirty = false;
  Rigidbody2D& rb = *e.rb;
  b2Body* b = e.body;
  e.halfSize = 0;
  for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_edge || shape->GetType() == b2Shape::e_chain) continue;
    b2AABB box;
    // An identity transform gives the box in the body's own axes, so the size does not change as
    // the body turns.
    shape->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    const b2Vec2 half = box.GetExtents();
    const float h = std::min(half.x, half.y);
    // The smallest value wins: a box of 2 by 0.5 and a circle of radius 0.4 on one body give about
    // 0.25. It stays 0 with no solid fixture, which switches the test off.
    e.halfSize = e.halfSize > 0 ? std::min(e.halfSize, h) : h;
  }
  // Static and kinematic bodies have no mass in Box2D. The fields are still remembered, or
  // ApplyBodySettings would mark the mass dirty at each sync.
  if (b->GetType() != b2_dynamicBody) {
    e.mass = rb.mass;
    e.useAutoMass = rb.useAutoMass;
    return;
  }
  // Recomputes mass, centre and inertia from the fixture densities, which also removes any mass
  // set by hand earlier.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);  // inertia about the body origin
  if (rb.useAutoMass) {
    rb.mass = md.mass;
  } else {
    // Zero, negative or non-finite masses become 0.0001, since a dynamic body needs a positive
    // mass.
    float m = std::isfinite(rb.mass) && rb.mass > 1e-4f ? rb.mass : 1e-4f;
    // Box2D gives inertia about the body origin, so mass times squared distance to the centre is
    // taken off to get the inertia about the centre.
    float aboutCenter = md.I - md.mass * b2Dot(md.center, md.center);
    if (md.mass > 0) {
      // Inertia scales with mass for a fixed shape: if the fixtures weigh 2 with inertia 0.5 and
      // the wanted mass is 6, it becomes 1.5.
      aboutCenter *= m / md.mass;
    } else {
      md.center.SetZero();
      aboutCenter = 0;
    }
    md.mass = m;
    // Without area (no colliders) the body cannot be turned by contacts.
    md.I = aboutCenter > 1e-9f ? aboutCenter + m * b2Dot(md.center, md.center) : 0.0f;
    b->SetMassData(&md);
  }
  e.mass = rb.mass;
  e.useAutoMass = rb.useAutoMass;
}

void World::PushBody(BodyEntry& e) {
  Transform& t = e.rb->transform();
  uint64_t v = t.version();
  // An unchanged version means the transform was not touched since the last look. PostStep stores
  // the version after its own write, so the world's results are not pushed back in.
  if (v == e.version) return;
  e.version = v;
  Pose2D pose = PoseOf(t);
  const b2Transform& xf = e.body->GetTransform();
  // A version also changes for things the plane does not see, such as z or scale. Comparing the
  // pose avoids waking a body that did not move here.
  if (std::fabs(xf.p.x - pose.p.x) > 1e-6f || std::fabs(xf.p.y - pose.p.y) > 1e-6f ||
      std::fabs(e.body->GetAngle() - pose.angle) > 1e-6f) {
    e.body->SetTransform(ToB2(pose.p), pose.angle);
    if (e.body->GetType() != b2_staticBody) e.body->SetAwake(true);
    for (ColliderEntry* c : e.colliders) c->moved = true;
  }
}

// Takes a collider off its body: fixtures first, then the static body if it owns one. It is left
// with no body at all, and the caller or the next sync has to assign one.
void World::Detach(ColliderEntry& e) {
  DestroyFixtures(e);
  if (e.ownsBody && e.b2body) world_.DestroyBody(e.b2body);
  e.ownsBody = false;
  e.b2body = nullptr;
  if (e.body) {
    std::erase(e.body->colliders, &e);
    // The remaining fixtures no longer add up to the old mass, so it must be computed again.
    e.body->massDirty = true;
  }
  e.body = nullptr;
  e.needsBuild = true;
}

void World::DestroyFixtures(ColliderEntry& e) {
  // Box2D reports the end of each touching contact here (EndContact), which keeps the pair
  // counts right; the pairs themselves decide about exits at the next step.
  for (b2Fixture* f : e.fixtures) e.b2body->DestroyFixture(f);
  e.fixtures.clear();
}

void World::SyncCollider(ColliderEntry& e) {
  const float depthBefore = e.depth;
  const bool hadFixtures = !e.fixtures.empty();
  // The destructor runs on each way out of SyncCollider, so the early return after a rebuild
  // cannot miss a change of the depth range.
  struct DepthWatch {
    World& w;
    ColliderEntry& e;
    float depth;
    bool fixtures;
    ~DepthWatch() {
      // The stored flag says there were fixtures before, so being equal to "empty now" means they
      // appeared or vanished: had some and now empty is true and true.
      if (e.depth != depth || e.fixtures.empty() == fixtures) w.depthRangeDirty_ = true;
    }
  } watch{*this, e, depthBefore, hadFixtures};
  Collider2D& c = *e.collider;
  Transform& t = c.transform();
  uint64_t v = t.version();
  if (!e.b2body) e.needsBuild = true;
  if (v != e.version) {
    e.version = v;
    BodyEntry* want = BodyFor(c);  // the hierarchy may have changed
    // The collider moved under another body, or out from under one, so its old fixtures sit on the
    // wrong body.
    if (want != e.body) {
      Detach(e);
      e.body = want;
    }
    if (!e.needsBuild) {
      e.depth = t.position().z;
      // A static body of its own follows the transform directly, which avoids rebuilding the
      // fixtures for a plain move.
      if (e.ownsBody) {
        Pose2D pose = PoseOf(t);
        const b2Transform& xf = e.b2body->GetTransform();
        if (std::fabs(xf.p.x - pose.p.x) > 1e-6f || std::fabs(xf.p.y - pose.p.y) > 1e-6f ||
            std::fabs(e.b2body->GetAngle() - pose.angle) > 1e-6f)
          e.b2body->SetTransform(ToB2(pose.p), pose.angle);
        e.moved = true;
      } else if (e.body && e.body->body->GetType() != b2_dynamicBody) {
        e.moved = true;
      }
      // Moving together with the body leaves the frame the same, so the fixtures are kept. A new
      // scale, or a shift relative to the body, changes the baked points and calls for a rebuild.
      if (!FrameOf(e).Near(e.frame)) e.needsBuild = true;
    }
  }
  if (!e.needsBuild && (!c.ShapeMatches(e.desc) || c.isTrigger != e.trigger)) e.needsBuild = true;
  if (e.needsBuild) {
    BuildCollider(e);
    // A rebuild reads layer, material and density afresh, so there is nothing left to compare.
    return;
  }
  int layer = ClampLayer(c.gameObject().layer);
  if (layer != e.layer) {
    e.layer = layer;
    // Refilter makes Box2D ask ShouldCollide again about the contacts that already exist.
    for (b2Fixture* f : e.fixtures) f->Refilter();
    e.moved = true;
  }
  float friction = MaterialFriction(c), bounciness = MaterialBounciness(c);
  if (friction != e.friction || bounciness != e.bounciness) RefreshMaterial(e, friction, bounciness);
  float density = std::isfinite(c.density) ? std::max(0.0f, c.density) : 0.0f;
  if (density != e.density) {
    e.density = density;
    for (b2Fixture* f : e.fixtures) f->SetDensity(density);
    // SetDensity alone does not change the body's mass; that happens when ApplyMass resets it.
    if (e.body) e.body->massDirty = true;
  }
}

void World::RefreshMaterial(ColliderEntry& e, float friction, float bounciness) {
  e.friction = friction;
  e.bounciness = bounciness;
  for (b2Fixture* f : e.fixtures) {
    f->SetFriction(friction);
    f->SetRestitution(bounciness);
  }
  // Live contacts keep the values mixed when they began: mix them again.
  if (!e.b2body) return;
  for (b2ContactEdge* ce = e.b2body->GetContactList(); ce; ce = ce->next) {
    b2Contact* k = ce->contact;
    // The list covers all contacts of the body, which may carry several colliders, so those of
    // other colliders are passed over.
    if (EntryOf(k->GetFixtureA()) == &e || EntryOf(k->GetFixtureB()) == &e) {
      k->ResetFriction();
      k->ResetRestitution();
    }
  }
}

// Makes the fixtures anew from the current transform and fields, on the rigidbody if there is one
// and on a static body otherwise. All compared values are stored again, so that the next
// SyncCollider finds no difference.
void World::BuildCollider(ColliderEntry& e) {
  Collider2D& c = *e.collider;
  Transform& t = c.transform();
  // Old fixtures must go before b2body changes, since they are destroyed through the body that
  // holds them.
  DestroyFixtures(e);
  if (e.body) {
    // A collider that stood alone and now has a rigidbody no longer needs its static body.
    if (e.ownsBody && e.b2body) world_.DestroyBody(e.b2body);
    e.ownsBody = false;
    e.b2body = e.body->body;
    // A rebuild on the same body finds the collider already listed; a second entry would make
    // loops over the list visit it twice.
    if (std::find(e.body->colliders.begin(), e.body->colliders.end(), &e) == e.body->colliders.end())
      e.body->colliders.push_back(&e);
    e.body->massDirty = true;
  } else {
    Pose2D pose = PoseOf(t);
    if (!e.ownsBody || !e.b2body) {
      b2BodyDef d;
      d.type = b2_staticBody;
      d.position = ToB2(pose.p);
      d.angle = pose.angle;
      e.b2body = world_.CreateBody(&d);
      e.ownsBody = true;
    } else {
      e.b2body->SetTransform(ToB2(pose.p), pose.angle);
    }
  }
  e.version = t.version();
  e.depth = t.position().z;
  // Must follow the choice and placing of the body, because FrameOf reads that body's transform.
  e.frame = FrameOf(e);
  c.DescribeShape(e.desc);
  e.trigger = c.isTrigger;
  e.layer = ClampLayer(c.gameObject().layer);
  e.friction = MaterialFriction(c);
  e.bounciness = MaterialBounciness(c);
  e.density = std::isfinite(c.density) ? std::max(0.0f, c.density) : 0.0f;

  // One definition serves all fixtures of this collider. CreateFixture copies the shape, so the
  // helpers below can point fd.shape at a local.
  b2FixtureDef fd;
  fd.density = e.density;
  fd.friction = e.friction;
  fd.restitution = e.bounciness;
  fd.isSensor = e.trigger;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&e);
  const Frame2D& f = e.frame;
  const ShapeDesc& d = e.desc;

  auto addPolygon = [&](const std::vector<Vector2>& pts, float rounding) {
    // The hull also puts the points in counter-clockwise order again after a mirroring scale has
    // reversed them, and merges points that are too close.
    std::vector<Vector2> hull = ConvexHull(pts, kWeld);
    if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i) v[i] = ToB2(hull[i]);
    b2PolygonShape s;
    s.Set(v, static_cast<int32>(hull.size()));
    // Box2D's usual skin is kept and the rounding is added to it, which gives the shape round
    // corners without more vertices.
    s.m_radius = b2_polygonRadius + rounding;
    fd.shape = &s;
    e.fixtures.push_back(e.b2body->CreateFixture(&fd));
  };
  auto addCircle = [&](const Vector2& center, float r) {
    // Written as "not greater" so that a NaN radius is refused as well as a tiny or negative one.
    if (!(r > 1e-5f) || !std::isfinite(r) || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
    b2CircleShape s;
    s.m_p = ToB2(center);
    s.m_radius = r;
    fd.shape = &s;
    e.fixtures.push_back(e.b2body->CreateFixture(&fd));
  };
  auto addEdge = [&](const Vector2& a, const Vector2& b, float rounding) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    if ((b - a).sqrMagnitude() <= kWeld * kWeld) return;
    b2EdgeShape s;
    s.SetTwoSided(ToB2(a), ToB2(b));
    s.m_radius = b2_polygonRadius + rounding;
    fd.shape = &s;
    e.fixtures.push_back(e.b2body->CreateFixture(&fd));
  };
  // The lengths of the mapped unit axes are the scales along them. Being lengths they are
  // positive, even for a mirrored object.
  const float sx = std::sqrt(f.m00 * f.m00 + f.m10 * f.m10);
  const float sy = std::sqrt(f.m01 * f.m01 + f.m11 * f.m11);
  const float rounding = std::isfinite(d.edgeRadius) ? std::max(0.0f, d.edgeRadius) : 0.0f;

  switch (d.type) {
    case ShapeDesc::Type::Box: {
      float hx = std::fabs(d.size.x) * 0.5f, hy = std::fabs(d.size.y) * 0.5f;
      // Mapping the four corners one by one lets rotation and skew relative to the body come
      // through, so the result may be a slanted box.
      addPolygon({f.Apply(d.offset + Vector2(-hx, -hy)), f.Apply(d.offset + Vector2(hx, -hy)),
                  f.Apply(d.offset + Vector2(hx, hy)), f.Apply(d.offset + Vector2(-hx, hy))},
                 rounding);
      break;
    }
    case ShapeDesc::Type::Circle:
      // A circle cannot become an ellipse, so the larger scale is used: radius 0.5 under scale (2,
      // 3) gives 1.5.
      addCircle(f.Apply(d.offset), std::fabs(d.radius) * std::max(sx, sy));
      break;
    case ShapeDesc::Type::Capsule: {
      Vector2 center = f.Apply(d.offset);
      // Only directions are taken from the frame here; the lengths are scaled separately below.
      Vector2 ux = f.ApplyLinear(Vector2(1, 0)).normalized(), uy = f.ApplyLinear(Vector2(0, 1)).normalized();
      float w = std::fabs(d.size.x) * sx, h = std::fabs(d.size.y) * sy;
      bool vertical = d.direction == 0;
      float along = vertical ? h : w, across = vertical ? w : h;
      Vector2 axis = vertical ? uy : ux, side = vertical ? ux : uy;
      // A vertical capsule of size (1, 3) gives r 0.5 and half 1, so circles sit 1 above and below
      // the centre and the total height is 3. With size (3, 1) half is 0 and a single circle
      // remains.
      float r = std::min(along, across) * 0.5f;
      float half = std::max(0.0f, along * 0.5f - r);
      Vector2 e1 = center + axis * half, e2 = center - axis * half;
      addCircle(e1, r);
      if (half > kWeld) {
        addCircle(e2, r);
        float inner = r - b2_polygonRadius;  // the polygon's skin makes up the rest
        // The rectangle joins the two circles between their centres. With a very small radius it
        // would be too thin for a polygon, and the circles stand alone.
        if (inner > kWeld) addPolygon({e1 - side * inner, e2 - side * inner, e2 + side * inner, e1 + side * inner}, 0);
      }
      break;
    }
    case ShapeDesc::Type::Polygon:
      for (const auto& path : d.paths) {
        std::vector<Vector2> mapped;
        mapped.reserve(path.size());
        // The points are mapped before the split, so the weld distance applies to real sizes in
        // the body's space.
        for (const Vector2& p : path) mapped.push_back(f.Apply(d.offset + p));
        // Box2D polygons must be convex with a limited number of vertices, so a concave path
        // becomes several fixtures. That is why contacts are counted per pair.
        for (const auto& piece : ConvexDecompose(mapped, b2_maxPolygonVertices, kWeld)) addPolygon(piece, 0);
      }
      break;
    case ShapeDesc::Type::Edge:
      // Only the first path is used. It is left open: four points give three edges, and a single
      // point gives none.
      if (!d.paths.empty()) {
        const auto& path = d.paths[0];
        for (size_t i = 0; i + 1 < path.size(); ++i)
          addEdge(f.Apply(d.offset + path[i]), f.Apply(d.offset + path[i + 1]), rounding);
      }
      break;
  }
  if (e.fixtures.empty()) {
    // A shape its transform scales to nothing (a blade or a beam retracted by a tween) is hidden on
    // purpose; only a shape that has no area at its own scale is worth a warning.
    const Vector3 s = t.lossyScale();
    const bool scalaNulla = std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f;
    if (!e.warnedEmpty && !scalaNulla) {
      const TypeInfo* ti = c.type();
      LogWarning((ti ? ti->shortName : std::string("Collider2D")) + " on '" + c.gameObject().name +
                 "': the shape has no area and collides with nothing");
    }
    // Set until a build yields fixtures again, so repeated rebuilds of an empty shape do not
    // repeat the warning.
    e.warnedEmpty = true;
  } else {
    e.warnedEmpty = false;
  }
  if (e.body) e.body->massDirty = true;
  e.needsBuild = false;
  // A new shape may overlap things the old one did not, so NonDynamicPass must test it.
  e.moved = true;
}

// ---- joints -----------------------------------------------------------------------------------

void World::SyncJoint(JointEntry& e) {
  // After a break the component may still exist for a while; without this check the joint would be
  // built again.
  if (e.broken) return;
  Joint2D& jt = *e.joint;
  Rigidbody2D* own = jt.GetComponent<Rigidbody2D>();
  BodyEntry* a = own ? own->entry_.value : nullptr;
  BodyEntry* b = nullptr;
  // An unassigned connection means the joint holds to the ground. One that is assigned but has no
  // body yet must wait, or it would be pinned to the ground by mistake.
  bool connectedReady = true;
  if (jt.usesConnectedBody() && jt.connectedBody.assigned()) {
    Rigidbody2D* cb = jt.connectedBody.get();
    b = cb ? cb->entry_.value : nullptr;
    connectedReady = b != nullptr;
  }
  if (!a || !connectedReady || a == b) {
    if (e.j) DestroyJoint(e);
    // Warns once, for a missing Rigidbody2D or a joint connected to itself. A body that is merely
    // out of the world for now is no mistake and stays silent.
    if (!e.warned && (!own || a == b)) {
      const TypeInfo* ti = jt.type();
      LogWarning((ti ? ti->shortName : std::string("Joint2D")) + " on '" + jt.gameObject().name +
                 (own ? "': the connected body is the joint's own body" : "': the object has no Rigidbody2D"));
      e.warned = true;
    }
    return;
  }
  JointKey key;
  jt.Key(key);
  // A joint cannot change its bodies, and a different key means it was created from other values,
  // so it is destroyed here and built again below.
  if (e.j && (e.a != a || e.b != b || !(key == e.key))) DestroyJoint(e);
  if (!e.j) {
    JointBuild jb;
    jb.world = &world_;
    jb.ground = ground_;
    jb.own = a->body;
    jb.other = b ? b->body : ground_;
    jb.otherIsGround = b == nullptr;
    Vector3 s = a->rb->transform().lossyScale();
    jb.ownScale = Vector2(s.x, s.y);
    if (b) {
      Vector3 so = b->rb->transform().lossyScale();
      jb.otherScale = Vector2(so.x, so.y);
    }
    e.j = jt.CreateJoint(jb);
    // With no joint made the entry keeps null, and the next sync tries again.
    if (!e.j) return;
    // SayGoodbye finds the entry through this pointer when Box2D destroys the joint along with a
    // body.
    e.j->GetUserData().pointer = reinterpret_cast<uintptr_t>(&e);
    e.a = a;
    e.b = b;
    e.key = JointKey{};
    // CreateJoint may write fields that the key covers. Keeping the key read before it would look
    // like a change at the next sync and rebuild the joint.
    jt.Key(e.key);  // auto-configured values are in the fields now
  }
  jt.UpdateJoint(*e.j);
}

void World::BreakJoints(float dt) {
  // The reaction force is an impulse divided by time, so a zero step has no answer.
  if (dt <= 0) return;
  for (size_t i = 0; i < joints_.size(); ++i) {
    JointEntry& e = *joints_[i];
    if (!e.j || e.broken) continue;
    Joint2D& jt = *e.joint;
    // A joint with no finite limit cannot break, so its reaction is not computed.
    if (!(jt.breakForce < Math::Infinity) && !(jt.breakTorque < Math::Infinity)) continue;
    float force = e.j->GetReactionForce(1.0f / dt).Length();
    float torque = std::fabs(e.j->GetReactionTorque(1.0f / dt));
    if (force > jt.breakForce || torque > jt.breakTorque) {
      DestroyJoint(e);
      // The entry stays in the list until the component unregisters; this flag keeps SyncJoint
      // from making the joint again in the meantime.
      e.broken = true;
      Destroy(&jt);
    }
  }
}

// ---- settings -----------------------------------------------------------------------------------

void World::SetGravity(Vector2 g) {
  world_.SetGravity(ToB2(g));
  // A body asleep on the floor must feel a new pull.
  for (auto& b : bodies_)
    if (b->body->GetType() == b2_dynamicBody) b->body->SetAwake(true);
}

void World::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!LayerMatrix::Valid(a) || !LayerMatrix::Valid(b)) {
    LogError("Physics2D.IgnoreLayerCollision: layers must be between 0 and 31");
    return;
  }
  // Filters are run again only if the matrix reports a change.
  if (layers_.SetByCode(a, b, ignore)) RefilterLayers(a, b);
}

void World::HoldLayerPair(int a, int b) {
  if (layers_.Hold(a, b)) RefilterLayers(a, b);
}

void World::ReleaseLayerPair(int a, int b) {
  if (layers_.Release(a, b)) RefilterLayers(a, b);
}

void World::RefilterLayers(int a, int b) {
  for (auto& c : colliders_) {
    // A pair affected by the change has one collider on each of the two layers, so colliders on
    // other layers can be left alone.
    if (c->layer != a && c->layer != b) continue;
    for (b2Fixture* f : c->fixtures) f->Refilter();
    // Refilter covers Box2D's own contacts; this flag does the same for the pairs that
    // NonDynamicPass makes.
    c->moved = true;
  }
}

bool World::GetIgnoreLayerCollision(int a, int b) const { return layers_.Ignored(a, b); }

void World::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
  // The pair is stored by the components' serials, smaller first, so the order of arguments does
  // not matter and the setting does not depend on either collider being in the world.
  uint32_t x = a.serial(), y = b.serial();
  if (x > y) std::swap(x, y);
  auto key = std::make_pair(x, y);
  auto it = std::find(ignoredPairs_.begin(), ignoredPairs_.end(), key);
  // Nothing to do when the list already says what is asked; this also keeps duplicates out.
  if (ignore == (it != ignoredPairs_.end())) return;
  if (ignore) ignoredPairs_.push_back(key);
  else ignoredPairs_.erase(it);
  for (const Collider2D* c : {&a, &b}) {
    // A collider without an entry has no fixtures to filter. The stored pair takes effect once it
    // has some.
    if (ColliderEntry* e = c->entry_.value) {
      for (b2Fixture* f : e->fixtures) f->Refilter();
      e->moved = true;
    }
  }
}

bool World::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
  uint32_t x = a.serial(), y = b.serial();
  if (x > y) std::swap(x, y);
  return std::find(ignoredPairs_.begin(), ignoredPairs_.end(), std::make_pair(x, y)) != ignoredPairs_.end();
}

bool World::ShouldCollideEntries(const ColliderEntry& a, const ColliderEntry& b) const {
  if (layers_.Ignored(a.layer, b.layer)) return false;
  // Checking for an empty list first spares the search, as this runs for each candidate pair.
  if (!ignoredPairs_.empty() && GetIgnoreCollision(*a.collider, *b.collider)) return false;
  return true;
}

bool World::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  ColliderEntry* a = EntryOf(fa);
  ColliderEntry* b = EntryOf(fb);
  // A fixture without an entry is not limited by layers or ignored pairs.
  if (!a || !b) return true;
  return ShouldCollideEntries(*a, *b);
}

// ---- contact pairs ----------------------------------------------------------------------------

ContactPair* World::FindPair(const ColliderEntry& a, const ColliderEntry& b) {
  // The index stores a position in pairs_, so the pointer holds only until a pair is added or
  // removed.
  auto it = pairIndex_.find(PairKey(a.uid, b.uid));
  return it == pairIndex_.end() ? nullptr : &pairs_[it->second];
}

const ContactPair* World::FindPair(const ColliderEntry& a, const ColliderEntry& b) const {
  auto it = pairIndex_.find(PairKey(a.uid, b.uid));
  return it == pairIndex_.end() ? nullptr : &pairs_[it->second];
}

ContactPair& World::GetPair(ColliderEntry& a, ColliderEntry& b) {
  if (ContactPair* p = FindPair(a, b)) return *p;
  ContactPair p;
  p.key = PairKey(a.uid, b.uid);
  // The collider with the smaller uid is a, whatever order Box2D reports. Stored normals and
  // velocities rely on this fixed direction.
  p.a = a.uid < b.uid ? &a : &b;
  p.b = a.uid < b.uid ? &b : &a;
  p.trigger = a.trigger || b.trigger;
  pairIndex_.emplace(p.key, static_cast<uint32_t>(pairs_.size()));
  pairs_.push_back(p);
  return pairs_.back();
}

void World::RemovePairAt(size_t i) {
  // The key must be erased before the slot is overwritten. Removing index 1 of four then moves
  // pair 3 into slot 1 and points its key there.
  pairIndex_.erase(pairs_[i].key);
  if (i + 1 != pairs_.size()) {
    pairs_[i] = pairs_.back();
    pairIndex_[pairs_[i].key] = static_cast<uint32_t>(i);
  }
  pairs_.pop_back();
}

void World::QueueExitsAndDropPairs(ColliderEntry& e) {
  for (size_t i = 0; i < pairs_.size();) {
    ContactPair& p = pairs_[i];
    if (p.a != &e && p.b != &e) {
      ++i;
      continue;
    }
    // An exit is owed only if an enter was sent; a pair that was not yet reported disappears
    // silently.
    if (p.reported) {
      ContactEvent ev;
      FillEvent(ev, p, ContactKind::Exit, p.trigger);
      pendingExits_.push_back(ev);
    }
    RemovePairAt(i);  // the last pair moved here: look at index i again
  }
}

bool World::IsTouching(const ColliderEntry& a, const ColliderEntry& b) const {
  const ContactPair* p = FindPair(a, b);
  // Box2D's contacts count in touching, while the pairs from NonDynamicPass are marked manual;
  // either is enough.
  return p && (p->touching > 0 || p->manual);
}

bool World::IsTouchingLayers(const ColliderEntry& a, int mask) const {
  for (const ContactPair& p : pairs_) {
    if (!(p.touching > 0 || p.manual)) continue;
    // Gives the partner of a in this pair, or null when a is not part of it.
    const ColliderEntry* other = p.a == &a ? p.b : p.b == &a ? p.a : nullptr;
    if (other && (mask & (1 << other->layer))) return true;
  }
  return false;
}

void World::BeginContact(b2Contact* contact) {
  ColliderEntry* a = EntryOf(contact->GetFixtureA());
  ColliderEntry* b = EntryOf(contact->GetFixtureB());
  if (!a || !b) return;
  ContactPair& p = GetPair(*a, *b);
  // One collider can have several fixtures: when two pieces of a polygon touch a box the count is
  // 2, and the pair stays touching until both have ended.
  ++p.touching;
  // Lets CollectEvents see a contact that began in this step even if it has ended again by then.
  p.beganStamp = stepStamp_;
}

void World::EndContact(b2Contact* contact) {
  ColliderEntry* a = EntryOf(contact->GetFixtureA());
  ColliderEntry* b = EntryOf(contact->GetFixtureB());
  if (!a || !b) return;
  // The pair may already be gone when a collider is being removed, and then there is nothing to
  // count down.
  if (ContactPair* p = FindPair(*a, *b); p && p->touching > 0) --p->touching;
}

// Tells whether a kinematic body pushes a dynamic one against a static body, by comparing this
// contact's normal with those of the other contacts holding the dynamic body.
bool World::PressesIntoStatic(b2Contact* contact) {
  b2Body* ba = contact->GetFixtureA()->GetBody();
  b2Body* bb = contact->GetFixtureB()->GetBody();
  b2Body* pressed = nullptr;
  if (ba->GetType() == b2_dynamicBody && bb->GetType() == b2_kinematicBody) pressed = ba;
  else if (bb->GetType() == b2_dynamicBody && ba->GetType() == b2_kinematicBody) pressed = bb;
  if (!pressed) return false;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);  // the normal runs from A to B
  // Turned so that it points from the kinematic body into the pressed one.
  const b2Vec2 push = pressed == bb ? wm.normal : -wm.normal;
  for (b2ContactEdge* edge = pressed->GetContactList(); edge; edge = edge->next) {
    b2Contact* held = edge->contact;
    if (held == contact || edge->other->GetType() != b2_staticBody || !held->IsTouching()) continue;
    // Sensors do not hold anything back, so they cannot pin the body.
    if (held->GetFixtureA()->IsSensor() || held->GetFixtureB()->IsSensor()) continue;
    b2WorldManifold hw;
    held->GetWorldManifold(&hw);
    // Points from the static body into the pressed one. A floor gives (0, 1) and a platform coming
    // down gives (0, -1): their product is -1, which counts as pinned. At 45 degrees it is about
    // -0.71, and the body can still slip out.
    const b2Vec2 hold = held->GetFixtureB()->GetBody() == pressed ? hw.normal : -hw.normal;
    // Nearly head on (a corner's two walls included, as the push turns to one of them): there is
    // no way to give, so the push could only go through the static body.
    if (b2Dot(push, hold) < -0.8f) return true;
  }
  return false;
}

void World::PreSolve(b2Contact* contact, const b2Manifold*) {
  ColliderEntry* ea = EntryOf(contact->GetFixtureA());
  ColliderEntry* eb = EntryOf(contact->GetFixtureB());
  if (!ea || !eb) return;
  // A kinematic body cannot press a dynamic one into a static body that holds it: that contact is
  // not solved in this step (it still counts as touching, and is reported).
  if (PressesIntoStatic(contact)) contact->SetEnabled(false);
  ContactPair* p = FindPair(*ea, *eb);
  if (!p) return;
  // The pair is ordered by uid and the Box2D contact by fixture, so the two may run in opposite
  // directions.
  const bool flip = p->a != ea;
  // The first contact of the pair in this step throws away the points of the last one. The stamp
  // is shared by all sub-steps, so later ones add to the same set.
  if (p->pointStamp != stepStamp_) {
    p->pointStamp = stepStamp_;
    p->pointCount = 0;
  }
  // A sub-step may solve the same contact again: keep its latest points only.
  int kept = 0;
  // Moves the points of other contacts to the front and so drops those of this contact, which are
  // about to be recorded again.
  for (int i = 0; i < p->pointCount; ++i)
    if (p->points[static_cast<size_t>(i)].contact != contact) p->points[static_cast<size_t>(kept++)] = p->points[static_cast<size_t>(i)];
  p->pointCount = kept;

  b2Body* ba = contact->GetFixtureA()->GetBody();
  b2Body* bb = contact->GetFixtureB()->GetBody();
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  const int n = contact->GetManifold()->pointCount;
  // Points beyond kMaxPoints are left out; the pair still counts as touching.
  for (int i = 0; i < n && p->pointCount < kMaxPoints; ++i) {
    PointData& d = p->points[static_cast<size_t>(p->pointCount++)];
    d.point = FromB2(wm.points[i]);
    d.normal = FromB2(flip ? -wm.normal : wm.normal);
    d.separation = wm.separations[i];
    // Velocity of B seen from A at the contact point, spin included. It is read before the solver
    // runs, so it is the speed of the impact and not what is left after it.
    b2Vec2 rv = bb->GetLinearVelocityFromWorldPoint(wm.points[i]) - ba->GetLinearVelocityFromWorldPoint(wm.points[i]);
    d.relativeVelocity = FromB2(flip ? -rv : rv);
    d.normalImpulse = d.tangentImpulse = 0;
    // The contact and the index together let PostSolve find this point again among those of other
    // fixtures.
    d.contact = contact;
    d.index = i;
  }
  b2Vec2 rv = bb->GetLinearVelocity() - ba->GetLinearVelocity();
  p->relativeVelocity = FromB2(flip ? -rv : rv);
}

void World::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  // Called after the step's solve and again after a time-of-impact sub-step (whose impulses
  // Box2D does not keep in the manifold): the latest solve of a contact wins.
  ColliderEntry* ea = EntryOf(contact->GetFixtureA());
  ColliderEntry* eb = EntryOf(contact->GetFixtureB());
  if (!ea || !eb) return;
  ContactPair* p = FindPair(*ea, *eb);
  // Without points recorded in this step there is nothing to attach impulses to.
  if (!p || p->pointStamp != stepStamp_) return;
  for (int i = 0; i < p->pointCount; ++i) {
    PointData& d = p->points[static_cast<size_t>(i)];
    if (d.contact != contact || d.index >= impulse->count) continue;
    d.normalImpulse = impulse->normalImpulses[d.index];
    d.tangentImpulse = impulse->tangentImpulses[d.index];
  }
}

// ---- the step ---------------------------------------------------------------------------------

void World::Step(float dt) {
  // Waiting exits keep the step running even after the last body and collider have gone, so that
  // they are still delivered.
  if (bodies_.empty() && colliders_.empty() && pendingExits_.empty()) return;
  // Also turns away a NaN step.
  if (!(dt > 0)) return;
  Sync();
  PreStep(dt);
  // Pairs for bodies teleported or switched since the last step are made now, so that their
  // contacts carry on through this step instead of ending and beginning again.
  const_cast<b2ContactManager&>(world_.GetContactManager()).FindNewContacts();
  // Raised once per step, before Box2D runs, so that points and begun contacts from all sub-steps
  // carry the same number.
  ++stepStamp_;
  // Must follow PreStep, which can add move requests that need more sub-steps.
  const int n = SubSteps();
  for (int i = 0; i < n; ++i)
    world_.Step(dt / static_cast<float>(n), Physics2D::velocityIterations, Physics2D::positionIterations);
  PostStep(dt);
  // Runs after PostStep so that overlaps are tested where the bodies finally stand.
  NonDynamicPass();
  CollectEvents();
  BreakJoints(dt);
  // Last, because callbacks may create, destroy or move things, which Box2D does not allow while
  // it is stepping.
  Dispatch();
}

void World::PreStep(float dt) {
  const b2Vec2 g = world_.GetGravity();
  for (auto& be : bodies_) {
    b2Body* b = be->body;
    if (!b->IsEnabled()) {
      // Requests made to a disabled body are dropped, not kept until it is enabled again.
      be->movePos = be->moveRot = false;
      continue;
    }
    const bool dynamic = b->GetType() == b2_dynamicBody;
    if (b->GetType() == b2_kinematicBody) TravelFromStepPose(*be);
    const int frozen = be->constraints & static_cast<int>(RigidbodyConstraints2D::FreezePosition);
    if (dynamic && frozen) {
      // PostStep puts the frozen axes back to this position, since contacts can still push a body
      // whose velocity was zeroed.
      be->lockPos = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if (frozen & static_cast<int>(RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
      if (frozen & static_cast<int>(RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
      b->SetLinearVelocity(v);
    }
    if (be->movePos) {
      // A static body has no velocity to travel with, so it is placed on its target at once.
      if (b->GetType() == b2_staticBody) {
        b->SetTransform(be->moveTarget, b->GetAngle());
        be->movePos = false;
        for (ColliderEntry* c : be->colliders) c->moved = true;
      } else {
        // Kept so that PostStep can restore it; the travel velocity belongs to this step alone.
        be->savedVelocity = b->GetLinearVelocity();
        // The velocity that covers the distance in one step: 0.5 units with a dt of 0.02 needs 25
        // units per second.
        b2Vec2 need = (1.0f / dt) * (be->moveTarget - b->GetPosition());
        // Box2D adds dt * scale * g to the velocity and then divides by 1 + dt * damping. Applying
        // the inverse beforehand makes the velocity after both come out as the one needed.
        if (dynamic) need = (1.0f + dt * b->GetLinearDamping()) * need - (dt * b->GetGravityScale()) * g;
        b->SetLinearVelocity(need);
        b->SetAwake(true);
      }
    }
    if (be->moveRot) {
      if (b->GetType() == b2_staticBody) {
        b->SetTransform(b->GetPosition(), be->moveAngle);
        be->moveRot = false;
        for (ColliderEntry* c : be->colliders) c->moved = true;
      } else {
        be->savedAngular = b->GetAngularVelocity();
        float need = (be->moveAngle - b->GetAngle()) / dt;
        // Damping is cancelled in the same way as above; gravity does not turn a body.
        if (dynamic) need *= 1.0f + dt * b->GetAngularDamping();
        b->SetAngularVelocity(need);
        b->SetAwake(true);
      }
    }
    if (dynamic) {
      // A body that travels further than its thinnest half in one step could pass through another.
      // With halfSize 0.25 and a dt of 0.02, a speed of 13 covers 0.26 and turns continuous
      // detection on.
      const bool fast = be->halfSize > 0 && b->GetLinearVelocity().Length() * dt > be->halfSize;
      // The user's own setting is kept in the entry, so a body made a bullet for its speed goes
      // back when it slows down.
      if (b->IsBullet() != (be->bullet || fast)) b->SetBullet(be->bullet || fast);
    }
  }
}

int World::SubSteps() const {
  // Box2D lets a body travel at most b2_maxTranslation (and turn b2_maxRotation) in one step: a
  // longer move is made in equal sub-steps, so that it still reaches the solver as a velocity.
  constexpr int kMaxSubSteps = 16;
  float steps = 1;
  for (const auto& be : bodies_) {
    const b2Body* b = be->body;
    if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    // Staying a tenth under the limit keeps rounding from triggering the cap. With a limit of 2, a
    // move of 9 units gives 9 / 1.8, so five sub-steps.
    if (be->movePos) steps = std::max(steps, (be->moveTarget - b->GetPosition()).Length() / (0.9f * b2_maxTranslation));
    if (be->moveRot) steps = std::max(steps, std::fabs(be->moveAngle - b->GetAngle()) / (0.9f * b2_maxRotation));
  }
  // Rounds up so that no sub-step exceeds the allowed travel, but stops at 16. PostStep places
  // non-dynamic bodies that still fall short.
  return std::min(kMaxSubSteps, static_cast<int>(std::ceil(steps)));
}

// When code moved a kinematic body's transform, Sync has already put the body there. This sets it
// back to its step pose and turns the difference into a move, so that it pushes what lies in
// between instead of jumping over it.
void World::TravelFromStepPose(BodyEntry& be) {
  b2Body* b = be.body;
  const b2Vec2 now = b->GetPosition();
  // The shorter way round: a transform's angle reads in (-pi, pi].
  float turn = std::remainder(b->GetAngle() - be.stepAngle, 2 * b2_pi);
  const bool moved = b2DistanceSquared(now, be.stepPos) > 1e-12f;
  const bool turned = std::fabs(turn) > 1e-7f;
  if (!moved && !turned) return;
  // An explicit MovePosition / MoveRotation of this step wins over where the transform was put.
  if (moved && !be.movePos) {
    be.movePos = true;
    be.moveTarget = now;
  }
  if (turned && !be.moveRot) {
    be.moveRot = true;
    // Built on the old angle so that the body turns the short way: from 3.1 to -3.1 the turn is
    // about 0.083, and the target becomes 3.183 instead of a nearly full turn back.
    be.moveAngle = be.stepAngle + turn;
  }
  b->SetTransform(be.stepPos, be.stepAngle);
}

void World::PostStep(float) {
  for (auto& be : bodies_) {
    b2Body* b = be->body;
    if (!b->IsEnabled()) continue;
    const bool dynamic = b->GetType() == b2_dynamicBody;
    bool moved = false;
    const int frozen = be->constraints & static_cast<int>(RigidbodyConstraints2D::FreezePosition);
    if (dynamic && frozen) {
      // The solver may have shifted the body along a frozen axis, so position and velocity are
      // both put back there; the other axis keeps its result.
      b2Vec2 p = b->GetPosition();
      b2Vec2 v = b->GetLinearVelocity();
      if (frozen & static_cast<int>(RigidbodyConstraints2D::FreezePositionX)) {
        p.x = be->lockPos.x;
        v.x = 0;
      }
      if (frozen & static_cast<int>(RigidbodyConstraints2D::FreezePositionY)) {
        p.y = be->lockPos.y;
        v.y = 0;
      }
      if (p.x != b->GetPosition().x || p.y != b->GetPosition().y) b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    if (be->movePos) {
      // Box2D caps the travel of one step; a kinematic body still ends on its target.
      if (!dynamic && b2DistanceSquared(b->GetPosition(), be->moveTarget) > 1e-8f)
        b->SetTransform(be->moveTarget, b->GetAngle());
      // Without this a body moved by request would keep flying at the travel velocity.
      b->SetLinearVelocity(be->savedVelocity);
      be->movePos = false;
      moved = true;
    }
    if (be->moveRot) {
      if (!dynamic && std::fabs(b->GetAngle() - be->moveAngle) > 1e-6f) b->SetTransform(b->GetPosition(), be->moveAngle);
      b->SetAngularVelocity(be->savedAngular);
      be->moveRot = false;
      moved = true;
    }
    SettlePose(*be);
    // A body that sleeps did not move, so its transform is left alone and no change is recorded.
    // One that was just moved by request is written even if it has fallen asleep.
    if (b->GetType() == b2_staticBody || (!b->IsAwake() && !moved)) continue;
    Transform& t = be->rb->transform();
    WritePose(t, b->GetPosition(), b->GetAngle());
    // Transforms moved by the world are not "moved by code".
    be->version = t.version();
    for (ColliderEntry* c : be->colliders) {
      // The colliders' transforms moved along with the body, so their versions are taken over too;
      // otherwise the next sync would examine them all for a move the world made.
      c->version = c->collider->transform().version();
      if (!dynamic) c->moved = true;
    }
  }
}

// Box2D makes no contact between two bodies that are not dynamic; triggers moved by code (and
// kinematic bodies with full contacts) need those pairs all the same.
void World::NonDynamicPass() {
  // A new number for each pass marks the pairs already tested in it.
  ++manualStamp_;
  for (ContactPair& p : pairs_) {
    if (!p.manual) continue;
    // Known overlaps are tested again even if neither collider is flagged, since the other side
    // may have been disabled, filtered out or moved away.
    p.manual = NonDynamicOverlap(p);
    p.manualStamp = manualStamp_;
  }
  FixtureCollector collect;
  collect.out = &scratchFixtures_;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderEntry& ce = *colliders_[i];
    if (!ce.moved) continue;
    // The flag is used up here; a later change has to set it again.
    ce.moved = false;
    b2Body* body = ce.b2body;
    if (!body || !body->IsEnabled() || body->GetType() == b2_dynamicBody || ce.fixtures.empty()) continue;
    scratchFixtures_.clear();
    // The bounding boxes only find candidates; the exact test follows below.
    for (b2Fixture* f : ce.fixtures)
      for (int32 k = 0; k < f->GetShape()->GetChildCount(); ++k) world_.QueryAABB(&collect, f->GetAABB(k));
    for (size_t j = 0; j < scratchFixtures_.size(); ++j) {
      b2Fixture* f2 = scratchFixtures_[j];
      ColliderEntry* o = EntryOf(f2);
      if (!o || o == &ce || o->b2body == body) continue;
      b2Body* ob = f2->GetBody();
      if (!ob->IsEnabled()) continue;
      if (ob->GetType() == b2_dynamicBody) {
        // Box2D leaves a sleeping body's contacts alone: wake it for what moved next to it.
        ob->SetAwake(true);
        continue;
      }
      ContactPair* existing = FindPair(ce, *o);
      // Tested in this pass already: an earlier fixture of the same collider, the partner's own
      // turn or the first loop reached it.
      if (existing && existing->manualStamp == manualStamp_) continue;
      // The test runs on a temporary pair, so neighbours whose boxes meet but whose shapes do not
      // leave nothing behind in pairs_.
      ContactPair probe;
      probe.a = ce.uid < o->uid ? &ce : o;
      probe.b = ce.uid < o->uid ? o : &ce;
      bool overlap = NonDynamicOverlap(probe);
      // An existing pair goes on so that its manual flag can be cleared.
      if (!overlap && !existing) continue;
      ContactPair& p = GetPair(ce, *o);
      p.manual = overlap;
      p.manualStamp = manualStamp_;
      if (overlap && !p.trigger) {
        p.pointStamp = probe.pointStamp;
        p.pointCount = probe.pointCount;
        p.points = probe.points;
        p.relativeVelocity = probe.relativeVelocity;
      }
    }
  }
}

bool World::NonDynamicOverlap(ContactPair& pair) {
  ColliderEntry& a = *pair.a;
  ColliderEntry& b = *pair.b;
  // Colliders on one body are parts of the same object and do not touch each other.
  if (!a.b2body || !b.b2body || a.b2body == b.b2body) return false;
  if (!a.b2body->IsEnabled() || !b.b2body->IsEnabled()) return false;
  if (a.b2body->GetType() == b2_dynamicBody || b.b2body->GetType() == b2_dynamicBody) return false;
  const bool trigger = a.trigger || b.trigger;
  auto fullKinematic = [](const ColliderEntry& e) {
    return e.body && e.body->fullKinematic && e.body->body->GetType() == b2_kinematicBody;
  };
  // Two solid non-dynamic colliders are reported only if at least one belongs to a kinematic body
  // with full contacts.
  if (!trigger && !fullKinematic(a) && !fullKinematic(b)) return false;
  if (!ShouldCollideEntries(a, b)) return false;
  const b2Transform& xa = a.b2body->GetTransform();
  const b2Transform& xb = b.b2body->GetTransform();
  // Triggers need only a yes or no, so the first overlapping pair of shapes ends the search and no
  // points are gathered.
  if (trigger) {
    for (b2Fixture* fa : a.fixtures)
      for (b2Fixture* fb : b.fixtures)
        for (int32 i = 0; i < fa->GetShape()->GetChildCount(); ++i)
          for (int32 j = 0; j < fb->GetShape()->GetChildCount(); ++j)
            if (b2TestOverlap(fa->GetShape(), i, fb->GetShape(), j, xa, xb)) return true;
    return false;
  }
  pair.pointStamp = stepStamp_;
  pair.pointCount = 0;
  b2Vec2 rv = b.b2body->GetLinearVelocity() - a.b2body->GetLinearVelocity();
  pair.relativeVelocity = FromB2(rv);
  bool touching = false;
  for (b2Fixture* fa : a.fixtures) {
    for (b2Fixture* fb : b.fixtures) {
      b2WorldManifold wm;
      int n = 0;
      bool flipped = false;
      if (!CollideShapes(fa->GetShape(), xa, fb->GetShape(), xb, wm, n, flipped)) continue;
      touching = true;
      // Beyond kMaxPoints the points are dropped, but touching is already set.
      for (int k = 0; k < n && pair.pointCount < kMaxPoints; ++k) {
        PointData& d = pair.points[static_cast<size_t>(pair.pointCount++)];
        d.point = FromB2(wm.points[k]);
        d.normal = FromB2(wm.normal);
        d.separation = wm.separations[k];
        b2Vec2 pv = b.b2body->GetLinearVelocityFromWorldPoint(wm.points[k]) -
                    a.b2body->GetLinearVelocityFromWorldPoint(wm.points[k]);
        d.relativeVelocity = FromB2(pv);
        // No solver ran for this pair, so there are no impulses to report.
        d.normalImpulse = d.tangentImpulse = 0;
        d.contact = nullptr;
        d.index = k;
      }
    }
  }
  return touching;
}

void World::FillEvent(ContactEvent& ev, const ContactPair& p, ContactKind kind, bool trigger) const {
  ev.kind = kind;
  ev.trigger = trigger;
  // Handles are stored instead of pointers, because an event can wait in the queue until after its
  // collider is gone.
  ev.a = Ref<Collider2D>(p.a->collider);
  ev.b = Ref<Collider2D>(p.b->collider);
  ev.rbA = Ref<Rigidbody2D>(p.a->body ? p.a->body->rb : nullptr);
  ev.rbB = Ref<Rigidbody2D>(p.b->body ? p.b->body->rb : nullptr);
  ev.relativeVelocity = p.relativeVelocity;
  // Exits and trigger events carry no points; those left in the pair would come from an earlier
  // contact.
  ev.pointCount = (kind == ContactKind::Exit || trigger) ? 0 : p.pointCount;
  for (int i = 0; i < ev.pointCount; ++i) ev.points[static_cast<size_t>(i)] = p.points[static_cast<size_t>(i)];
}

void World::CollectEvents() {
  events_.clear();
  // Exits left by removed colliders go first, ahead of anything found in this step.
  events_.insert(events_.end(), pendingExits_.begin(), pendingExits_.end());
  pendingExits_.clear();
  for (size_t i = 0; i < pairs_.size();) {
    ContactPair& p = pairs_[i];
    // A Box2D contact may be destroyed after the step, so its address is dropped once the impulses
    // have been matched.
    for (int k = 0; k < p.pointCount; ++k) p.points[static_cast<size_t>(k)].contact = nullptr;
    const bool kindNow = p.a->trigger || p.b->trigger;
    // A contact that began and ended within the sub-steps of this step still gets its enter
    // (and its exit at the next step).
    const bool touching = p.touching > 0 || p.manual || (!p.reported && p.beganStamp == stepStamp_);
    // If a touching solid pair turns into a trigger, it gets a collision exit here and, since
    // reported is now false, a trigger enter just below in the same step.
    if (p.reported && kindNow != p.trigger) {
      // A collider became a trigger (or stopped being one): the old kind of contact ends.
      FillEvent(events_.emplace_back(), p, ContactKind::Exit, p.trigger);
      p.reported = false;
    }
    p.trigger = kindNow;
    if (touching) {
      FillEvent(events_.emplace_back(), p, p.reported ? ContactKind::Stay : ContactKind::Enter, p.trigger);
      p.reported = true;
      ++i;
      continue;
    }
    if (p.reported) FillEvent(events_.emplace_back(), p, ContactKind::Exit, p.trigger);
    RemovePairAt(i);  // the last pair moved here: look at index i again
  }
}

void World::Dispatch() {
  if (events_.empty()) return;
  dispatching_ = true;
  // Callbacks may change the world (destroy, move, switch, disable): the events hold handles
  // only, and removals queue their exits for the next step.
  for (size_t i = 0; i < events_.size(); ++i) {
    // Works on a copy, so that nothing a callback does to events_ can change the event halfway
    // through.
    ContactEvent ev = events_[i];
    Deliver(ev);
  }
  events_.clear();
  dispatching_ = false;
}

void World::Deliver(const ContactEvent& ev) {
  // With either collider destroyed in the meantime, neither side is told.
  if (!ev.a || !ev.b) return;
  SendSide(ev, true);
  SendSide(ev, false);
}

void World::SendSide(const ContactEvent& ev, bool sideA) {
  // Everything is looked up again through handles before each call: a callback may destroy any
  // of the objects involved, at once.
  const Ref<Collider2D>& selfRef = sideA ? ev.a : ev.b;
  const Ref<Collider2D>& otherRef = sideA ? ev.b : ev.a;
  const Ref<Rigidbody2D>& selfRbRef = sideA ? ev.rbA : ev.rbB;
  const Ref<Rigidbody2D>& otherRbRef = sideA ? ev.rbB : ev.rbA;
  Collider2D* self = selfRef.get();
  if (!self || !otherRef) return;

  // A callback can lead to another delivery, for example through FlushExitsOf. Each depth has its
  // own buffers, so the inner one does not overwrite the list the outer one is walking.
  const size_t level = static_cast<size_t>(depth_);
  if (receivers_.size() <= level) {
    receivers_.resize(level + 1);
    collisions_.resize(level + 1);
  }
  receivers_[level].clear();
  GameObject& own = self->gameObject();
  // The receivers are listed before the first call, so components added by a callback are not
  // called for this event.
  for (Component* c : own.components()) receivers_[level].push_back(Ref<Component>(c));
  // A collider on a child also reports to its rigidbody's object. When both are the same object
  // this is skipped, or its components would be called twice.
  if (Rigidbody2D* rb = selfRbRef.get(); rb && &rb->gameObject() != &own)
    for (Component* c : rb->gameObject().components()) receivers_[level].push_back(Ref<Component>(c));

  ++depth_;
  for (size_t i = 0; i < receivers_[level].size(); ++i) {
    Component* c = receivers_[level][i].get();
    if (!c || !ReceiverOk(*c)) continue;
    self = selfRef.get();
    Collider2D* other = otherRef.get();
    // One of the two colliders was destroyed by an earlier receiver, so the rest are not called.
    if (!self || !other) break;
    RunningOwnerScope scope(c);  // the receiver's code runs now
    if (ev.trigger) {
      switch (ev.kind) {
        case ContactKind::Enter: Guarded("OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(*other); }); break;
        case ContactKind::Stay: Guarded("OnTriggerStay2D", [&] { c->OnTriggerStay2D(*other); }); break;
        case ContactKind::Exit: Guarded("OnTriggerExit2D", [&] { c->OnTriggerExit2D(*other); }); break;
      }
      continue;
    }
    // Rebuilt for every call: a callback may change what it was given.
    Collision2D& col = collisions_[level];
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = otherRbRef.get();
    col.otherRigidbody = selfRbRef.get();
    // The other side is represented by its rigidbody's object when it has one, and by the
    // collider's own object otherwise.
    col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other->gameObject();
    col.transform = &col.gameObject->transform();
    // The event stores b minus a. For side a that is the other's velocity seen from itself; side b
    // needs the opposite sign.
    col.relativeVelocity = sideA ? ev.relativeVelocity : -ev.relativeVelocity;
    col.contacts.clear();
    for (int k = 0; k < ev.pointCount; ++k) {
      const PointData& d = ev.points[static_cast<size_t>(k)];
      ContactPoint2D cp;
      cp.point = d.point;
      cp.normal = sideA ? -d.normal : d.normal;  // from the other collider towards this one
      cp.separation = d.separation;
      cp.normalImpulse = d.normalImpulse;
      cp.tangentImpulse = d.tangentImpulse;
      cp.relativeVelocity = sideA ? d.relativeVelocity : -d.relativeVelocity;
      cp.collider = other;
      cp.otherCollider = self;
      cp.rigidbody = col.rigidbody;
      cp.otherRigidbody = col.otherRigidbody;
      col.contacts.push_back(cp);
    }
    col.contactCount = static_cast<int>(col.contacts.size());
    switch (ev.kind) {
      case ContactKind::Enter: Guarded("OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(col); }); break;
      case ContactKind::Stay: Guarded("OnCollisionStay2D", [&] { c->OnCollisionStay2D(col); }); break;
      case ContactKind::Exit: Guarded("OnCollisionExit2D", [&] { c->OnCollisionExit2D(col); }); break;
    }
  }
  --depth_;
}

// ---- queries ----------------------------------------------------------------------------------

World::QueryFilter World::MakeFilter(int layerMask, float minDepth, float maxDepth) const {
  QueryFilter f;
  f.layerMask = layerMask;
  // A NaN limit means no limit on that side, and limits given in the wrong order are swapped
  // below.
  f.minDepth = std::isnan(minDepth) ? -Math::Infinity : minDepth;
  f.maxDepth = std::isnan(maxDepth) ? Math::Infinity : maxDepth;
  if (f.minDepth > f.maxDepth) std::swap(f.minDepth, f.maxDepth);
  f.hitTriggers = queriesHitTriggers;
  return f;
}

// The depth limits are inclusive. The shift is defined because stored layers have passed through
// ClampLayer.
bool World::Accept(const ColliderEntry& e, const QueryFilter& f) {
  if (!(f.layerMask & (1 << e.layer))) return false;
  if (e.trigger && !f.hitTriggers) return false;
  if (e.depth < f.minDepth || e.depth > f.maxDepth) return false;
  return true;
}

// Measures how far from the origin any enabled fixture can be, which gives a finite length that
// reaches past everything in the world.
float World::ReachFrom(const b2Vec2& origin) const {
  bool any = false;
  b2AABB box;
  for (const auto& c : colliders_) {
    for (b2Fixture* f : c->fixtures) {
      if (!f->GetBody()->IsEnabled()) continue;
      for (int32 k = 0; k < f->GetShape()->GetChildCount(); ++k) {
        const b2AABB& a = f->GetAABB(k);
        if (!any) box = a;
        else box.Combine(a);
        any = true;
      }
    }
  }
  // With nothing to hit the reach is 0.
  if (!any) return 0;
  // Takes the farther side on each axis. For a box from (-2, -1) to (4, 3) seen from (0, 0) this
  // gives 4 and 3, a corner distance of 5, and 6 with the margin.
  float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
  float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
  return std::sqrt(dx * dx + dy * dy) + 1.0f;
}

}  // namespace engine::physics2d
