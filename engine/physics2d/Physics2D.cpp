/*
 * Forwards the 2D physics settings to the engine's World and turns scene queries into searches of
 * that world. A query first lets moved transforms sync through Ready(), then rejects non-finite
 * shape input, describes its shape as a Box2D proxy or ray, and has the detail functions search
 * with a filter built from layer mask and depth range. Results land in the World's shared buffers
 * queryHits and queryColliders, which later queries reuse, so the public methods copy what they
 * return before handing control back. The single, list and span forms differ mainly in how much of
 * those buffers they copy out.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/detail/Query2D.h"
#include "engine/physics2d/detail/World2D.h"

namespace engine {

using physics2d::CastHit;
using physics2d::ColliderEntry;
using physics2d::World;

namespace {

// Fetches the world for a query. The sync happens before arguments are checked, so even a query
// that then returns nothing because of a bad argument has already pushed moved transforms when
// auto sync is on.
World& Ready() {
  World& w = World::Get();
  w.SyncIfAuto();
  return w;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The length a query covers: the given distance, or far enough to pass every collider.
float QueryLength(World& w, Vector2 origin, float distance) {
  // Distance -3 or NaN gives 0 and 5 stays 5. Only positive infinity reaches ReachFrom, which
  // swaps it for a length measured from the origin; callers also hand that length to ToHit, where
  // the hit's fraction is worked out against it.
  if (std::isnan(distance) || distance < 0) return 0;
  if (std::isfinite(distance)) return distance;
  return w.ReachFrom(physics2d::ToB2(origin));
}

// The ray queries share this: the hits (nearest first) of a ray from origin along direction.
std::vector<CastHit>& RayQuery(World& w, Vector2 origin, Vector2 direction, float length, int layerMask, float minDepth,
                               float maxDepth, bool all) {
  // The returned reference is the World's own buffer, so its contents last only until another
  // query fills it. Callers convert the hits at once and don't keep the reference.
  std::vector<CastHit>& hits = w.queryHits;
  // Cleared before the checks below, so that an early return yields an empty list and not the hits
  // of the previous query.
  hits.clear();
  Vector2 dir = direction.normalized();
  if (!Finite(origin) || dir == Vector2::zero()) return hits;
  // The direction passed on is normalized, so length alone decides how far the ray goes: direction
  // (0, 5) with length 2 covers 2 units, not 10.
  physics2d::RayHits(w, physics2d::ToB2(origin), dir, length,
                     physics2d::FilterFor(w.MakeFilter(layerMask, minDepth, maxDepth)), all, hits);
  return hits;
}

// Shared by the circle and box casts. The start transform carries both the origin and the rotation
// of the shape, while the proxy holds its vertices in local space. The proxy only points at those
// vertices, so the caller must keep them alive until this returns.
RaycastHit2D CastQuery(World& w, const b2DistanceProxy& proxy, const b2Transform& start, Vector2 direction,
                       float distance, int layerMask, float minDepth, float maxDepth) {
  Vector2 dir = direction.normalized();
  // The casts leave the origin unchecked and rely on this test, which runs before the origin is
  // used to measure the reach.
  if (!Finite(physics2d::FromB2(start.p))) return {};
  float length = QueryLength(w, physics2d::FromB2(start.p), distance);
  // A zero direction still reports what the shape overlaps where it is.
  if (dir == Vector2::zero()) length = 0;
  // The false asks for the nearest hit rather than the full list, so only the front of the buffer
  // is read afterwards.
  physics2d::ShapeHits(w, proxy, start, dir, length, physics2d::FilterFor(w.MakeFilter(layerMask, minDepth, maxDepth)),
                       false, w.queryHits);
  return w.queryHits.empty() ? RaycastHit2D{} : physics2d::ToHit(w.queryHits.front(), length);
}

// A box as a Box2D proxy centred on its own origin; position and angle come from the transform
// used with it. The object owns the corner array that its proxy points to, so it has to outlive
// the query.
struct BoxProxy {
  b2Vec2 v[4];
  b2DistanceProxy proxy;
  BoxProxy(Vector2 size) {
    // Size (2, 1) gives half extents 1 and 0.5 and corners from (-1, -0.5) to (1, 0.5). Taking the
    // absolute value means a negative size describes the same box and keeps the corners
    // counter-clockwise.
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    v[0].Set(-hx, -hy);
    v[1].Set(hx, -hy);
    v[2].Set(hx, hy);
    v[3].Set(-hx, hy);
    proxy.m_vertices = v;
    proxy.m_count = 4;
    proxy.m_radius = 0;
  }
  // A copy's proxy would still point at the corner array of the source object and dangle once that
  // is gone.
  BoxProxy(const BoxProxy&) = delete;
};

// Checks no values itself, so callers must test point, size, radius and angle first. The result is
// the World's shared buffer, overwritten by the next overlap query.
std::vector<ColliderEntry*>& OverlapQuery(World& w, const b2DistanceProxy& proxy, const b2Transform& xf, int layerMask,
                                          float minDepth, float maxDepth) {
  physics2d::OverlapHits(w, proxy, xf, physics2d::FilterFor(w.MakeFilter(layerMask, minDepth, maxDepth)),
                         w.queryColliders);
  return w.queryColliders;
}

// Picks the front entry without comparing, so which collider wins depends on the order in which
// the search left the buffer.
Collider2D* First(const std::vector<ColliderEntry*>& v) { return v.empty() ? nullptr : v.front()->collider; }

std::vector<Collider2D*> AllOf(const std::vector<ColliderEntry*>& v) {
  std::vector<Collider2D*> out;
  out.reserve(v.size());
  for (ColliderEntry* e : v) out.push_back(e->collider);
  return out;
}

}  // namespace

Vector2 Physics2D::gravity() { return World::Get().gravity(); }
void Physics2D::SetGravity(Vector2 g) {
  // A NaN or infinite component leaves the previous gravity in place, rather than letting it
  // spread into the velocities of the bodies.
  if (!Finite(g)) return;
  World::Get().SetGravity(g);
}
bool Physics2D::queriesHitTriggers() { return World::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { World::Get().queriesHitTriggers = on; }
bool Physics2D::queriesStartInColliders() { return World::Get().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { World::Get().queriesStartInColliders = on; }
bool Physics2D::autoSyncTransforms() { return World::Get().autoSyncTransforms; }
void Physics2D::SetAutoSyncTransforms(bool on) { World::Get().autoSyncTransforms = on; }

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  return World::Get().GetIgnoreLayerCollision(layer1, layer2);
}
void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
  World::Get().IgnoreCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
  return World::Get().GetIgnoreCollision(a, b);
}

// Syncs unconditionally, unlike Ready(), which is what makes it useful while autoSyncTransforms is
// off.
void Physics2D::SyncTransforms() { World::Get().Sync(); }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth,
                                float maxDepth) {
  World& w = Ready();
  float length = QueryLength(w, origin, distance);
  // The false asks for the nearest hit only; the list and span forms pass true and keep the rest
  // too.
  auto& hits = RayQuery(w, origin, direction, length, layerMask, minDepth, maxDepth, false);
  return hits.empty() ? RaycastHit2D{} : physics2d::ToHit(hits.front(), length);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                float minDepth, float maxDepth) {
  World& w = Ready();
  float length = QueryLength(w, origin, distance);
  auto& hits = RayQuery(w, origin, direction, length, layerMask, minDepth, maxDepth, true);
  std::vector<RaycastHit2D> out;
  out.reserve(hits.size());
  for (const CastHit& h : hits) out.push_back(physics2d::ToHit(h, length));
  return out;
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                               int layerMask, float minDepth, float maxDepth) {
  World& w = Ready();
  float length = QueryLength(w, origin, distance);
  auto& hits = RayQuery(w, origin, direction, length, layerMask, minDepth, maxDepth, true);
  // With 5 hits and room for 3, the 3 nearest are written and 3 is returned. Elements past the
  // returned count keep their old values, and an empty span gives 0.
  size_t n = std::min(hits.size(), results.size());
  for (size_t i = 0; i < n; ++i) results[i] = physics2d::ToHit(hits[i], length);
  return static_cast<int>(n);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask, float minDepth, float maxDepth) {
  World& w = Ready();
  // Only the end is tested here, because RayQuery tests the start as its origin.
  if (!Finite(end)) return {};
  Vector2 d = end - start;
  // Measured before RayQuery normalizes d. From (0, 0) to (3, 4) the length is 5, so a hit 2.5
  // along has fraction 0.5. Equal start and end give a zero direction and therefore no hit.
  float length = d.magnitude();
  auto& hits = RayQuery(w, start, d, length, layerMask, minDepth, maxDepth, false);
  return hits.empty() ? RaycastHit2D{} : physics2d::ToHit(hits.front(), length);
}

bool Physics2D::LinecastCheck(Vector2 start, Vector2 end, int layerMask, float minDepth, float maxDepth) {
  return static_cast<bool>(Linecast(start, end, layerMask, minDepth, maxDepth));
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask,
                                   float minDepth, float maxDepth) {
  World& w = Ready();
  if (!std::isfinite(radius)) return {};
  // A circle is one vertex with a radius around it. The proxy keeps a pointer to this local, so it
  // must stay in scope until the query is done.
  b2Vec2 center(0, 0);
  b2DistanceProxy proxy;
  proxy.m_vertices = &center;
  proxy.m_count = 1;
  // A negative radius counts as its absolute value.
  proxy.m_radius = std::fabs(radius);
  b2Transform start(physics2d::ToB2(origin), b2Rot(0));
  return CastQuery(w, proxy, start, direction, distance, layerMask, minDepth, maxDepth);
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int layerMask, float minDepth, float maxDepth) {
  World& w = Ready();
  if (!Finite(size) || !std::isfinite(angle)) return {};
  BoxProxy box(size);
  // The public angle is in degrees and b2Rot takes radians, so 90 becomes about 1.571.
  b2Transform start(physics2d::ToB2(origin), b2Rot(angle * Math::Deg2Rad));
  return CastQuery(w, box.proxy, start, direction, distance, layerMask, minDepth, maxDepth);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask, float minDepth, float maxDepth) {
  World& w = Ready();
  // The point is checked here because OverlapQuery, unlike CastQuery, doesn't test its position.
  if (!Finite(point) || !std::isfinite(radius)) return nullptr;
  b2Vec2 center(0, 0);
  b2DistanceProxy proxy;
  proxy.m_vertices = &center;
  proxy.m_count = 1;
  proxy.m_radius = std::fabs(radius);
  return First(OverlapQuery(w, proxy, b2Transform(physics2d::ToB2(point), b2Rot(0)), layerMask, minDepth, maxDepth));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask, float minDepth,
                                                     float maxDepth) {
  World& w = Ready();
  if (!Finite(point) || !std::isfinite(radius)) return {};
  b2Vec2 center(0, 0);
  b2DistanceProxy proxy;
  proxy.m_vertices = &center;
  proxy.m_count = 1;
  proxy.m_radius = std::fabs(radius);
  return AllOf(OverlapQuery(w, proxy, b2Transform(physics2d::ToB2(point), b2Rot(0)), layerMask, minDepth, maxDepth));
}

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask,
                                     float minDepth, float maxDepth) {
  World& w = Ready();
  if (!Finite(point) || !std::isfinite(radius)) return 0;
  b2Vec2 center(0, 0);
  b2DistanceProxy proxy;
  proxy.m_vertices = &center;
  proxy.m_count = 1;
  proxy.m_radius = std::fabs(radius);
  auto& found = OverlapQuery(w, proxy, b2Transform(physics2d::ToB2(point), b2Rot(0)), layerMask, minDepth, maxDepth);
  // The buffer may hold more colliders than the span has room for; the extra ones are dropped and
  // the count says how many were written.
  size_t n = std::min(found.size(), results.size());
  for (size_t i = 0; i < n; ++i) results[i] = found[i]->collider;
  return static_cast<int>(n);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask, float minDepth,
                                  float maxDepth) {
  World& w = Ready();
  if (!Finite(point) || !Finite(size) || !std::isfinite(angle)) return nullptr;
  BoxProxy box(size);
  // The box proxy stays unrotated at the origin, and this transform both turns it and places it at
  // the point.
  return First(OverlapQuery(w, box.proxy, b2Transform(physics2d::ToB2(point), b2Rot(angle * Math::Deg2Rad)), layerMask,
                            minDepth, maxDepth));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask,
                                                  float minDepth, float maxDepth) {
  World& w = Ready();
  if (!Finite(point) || !Finite(size) || !std::isfinite(angle)) return {};
  BoxProxy box(size);
  return AllOf(OverlapQuery(w, box.proxy, b2Transform(physics2d::ToB2(point), b2Rot(angle * Math::Deg2Rad)), layerMask,
                            minDepth, maxDepth));
}

int Physics2D::OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results, int layerMask,
                                  float minDepth, float maxDepth) {
  World& w = Ready();
  if (!Finite(point) || !Finite(size) || !std::isfinite(angle)) return 0;
  BoxProxy box(size);
  auto& found = OverlapQuery(w, box.proxy, b2Transform(physics2d::ToB2(point), b2Rot(angle * Math::Deg2Rad)), layerMask,
                             minDepth, maxDepth);
  size_t n = std::min(found.size(), results.size());
  for (size_t i = 0; i < n; ++i) results[i] = found[i]->collider;
  return static_cast<int>(n);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth) {
  World& w = Ready();
  if (!Finite(point)) return nullptr;
  // A point needs no proxy, so this goes to PointHits directly instead of through OverlapQuery.
  physics2d::PointHits(w, physics2d::ToB2(point), physics2d::FilterFor(w.MakeFilter(layerMask, minDepth, maxDepth)),
                       w.queryColliders);
  return First(w.queryColliders);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask, float minDepth, float maxDepth) {
  World& w = Ready();
  if (!Finite(point)) return {};
  physics2d::PointHits(w, physics2d::ToB2(point), physics2d::FilterFor(w.MakeFilter(layerMask, minDepth, maxDepth)),
                       w.queryColliders);
  return AllOf(w.queryColliders);
}

// Takes two opposite corners in either order: (3, 1) and (1, 5) give centre (2, 3) and size (2,
// 4). Syncing and the finite checks happen in OverlapBox; a non-finite corner makes the centre
// non-finite and so returns nullptr.
Collider2D* Physics2D::OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask, float minDepth, float maxDepth) {
  Vector2 center = (pointA + pointB) * 0.5f;
  Vector2 size(std::fabs(pointB.x - pointA.x), std::fabs(pointB.y - pointA.y));
  return OverlapBox(center, size, 0, layerMask, minDepth, maxDepth);
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  World& w = Ready();
  // The depth range is left open because depth isn't a filter here: it sets the plane on which the
  // ray meets a collider. The caller's distance is passed on without going through QueryLength.
  physics2d::RayIntersections(w, ray, distance, physics2d::FilterFor(w.MakeFilter(layerMask, -Math::Infinity, Math::Infinity)),
                              false, w.queryHits);
  return w.queryHits.empty() ? RaycastHit2D{} : physics2d::ToHit(w.queryHits.front(), distance);
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  World& w = Ready();
  physics2d::RayIntersections(w, ray, distance, physics2d::FilterFor(w.MakeFilter(layerMask, -Math::Infinity, Math::Infinity)),
                              true, w.queryHits);
  std::vector<RaycastHit2D> out;
  out.reserve(w.queryHits.size());
  for (const CastHit& h : w.queryHits) out.push_back(physics2d::ToHit(h, distance));
  return out;
}

}  // namespace engine
