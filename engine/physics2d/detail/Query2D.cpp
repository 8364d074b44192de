/*
 * Answers rays, shape sweeps, overlap and point tests against the Box2D world with lists of
 * colliders. Candidates come from a bounding-box query into the world's shared list
 * w.queryFixtures, pass the caller's filter and then meet an exact test; the planar ray uses that
 * list just for colliders around its origin and leaves the rest to Box2D's ray cast. Cast results
 * end in one sort that also removes repeated colliders, while overlap and point results are
 * ordered by depth. Because the candidate list is shared, a loop over it must finish before
 * another query begins.
 */
#include "engine/physics2d/detail/Query2D.h"

#include <algorithm>
#include <cmath>

namespace engine::physics2d {

namespace {

struct Collector final : b2QueryCallback {
  std::vector<b2Fixture*>* out = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    out->push_back(f);
    // Returning true keeps the box query going; false would end it at the first fixture.
    return true;
  }
};

// Box2D compares the enlarged boxes of its broad phase, so a fixture listed here may still miss
// the box, and a chain can be listed once per segment. Callers therefore retest the shape and drop
// repeats.
void Query(World& w, const b2AABB& box, std::vector<b2Fixture*>& out) {
  out.clear();
  Collector c;
  c.out = &out;
  w.world().QueryAABB(&c, box);
}

// A stable insertion sort: the lists are short, and it needs no buffer (std::stable_sort takes
// one from the heap at every call).
template <class T, class Less>
void StableSortInPlace(std::vector<T>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i) {
    T x = v[i];
    size_t j = i;
    // Strictly less stops the shift at an equal element, which is what keeps equals in their
    // incoming order.
    for (; j > 0 && less(x, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

// Nearest hit per collider, nearest first (stable among equals, so results follow query order).
void SortAndDedupe(std::vector<CastHit>& hits, bool all) {
  // Sorting first makes the first hit met for a collider its nearest. Hits A 2, B 1, A 0.5 become
  // A 0.5, B 1, A 2; the last is dropped as seen, and without `all` just A 0.5 stays.
  StableSortInPlace(hits, [](const CastHit& a, const CastHit& b) { return a.distance < b.distance; });
  size_t kept = 0;
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = false;
    for (size_t j = 0; j < kept; ++j)
      if (hits[j].e == hits[i].e) {
        seen = true;
        break;
      }
    // kept is at most i here, so compacting in place does not overwrite a hit still to be read.
    if (!seen) hits[kept++] = hits[i];
  }
  hits.resize(all ? kept : std::min<size_t>(kept, 1));
}

// Needs at least one vertex, since the first one seeds the box. The radius is added after the
// transform because rotation does not change it.
b2AABB ProxyBox(const b2DistanceProxy& p, const b2Transform& xf) {
  b2AABB box;
  box.lowerBound = box.upperBound = b2Mul(xf, p.m_vertices[0]);
  for (int32 i = 1; i < p.m_count; ++i) {
    b2Vec2 v = b2Mul(xf, p.m_vertices[i]);
    box.lowerBound = b2Min(box.lowerBound, v);
    box.upperBound = b2Max(box.upperBound, v);
  }
  b2Vec2 r(p.m_radius, p.m_radius);
  box.lowerBound -= r;
  box.upperBound += r;
  return box;
}

// Whatever b2ShapeCast assumes for a shape's rounding.
float CastRadius(float exact) { return std::max(exact, b2_polygonRadius); }

}  // namespace

void SetExactProxy(b2DistanceProxy& p, const b2Fixture* f, int32 child) {
  const b2Shape* s = f->GetShape();
  switch (s->GetType()) {
    case b2Shape::e_circle: {
      auto* c = static_cast<const b2CircleShape*>(s);
      // Circle and polygon proxies point into the fixture's own shape, so they are valid as long
      // as that shape lives and is unchanged.
      p.m_vertices = &c->m_p;
      p.m_count = 1;
      p.m_radius = c->m_radius;
      break;
    }
    case b2Shape::e_polygon: {
      auto* g = static_cast<const b2PolygonShape*>(s);
      p.m_vertices = g->m_vertices;
      p.m_count = g->m_count;
      p.m_radius = std::max(0.0f, g->m_radius - b2_polygonRadius);
      break;
    }
    case b2Shape::e_edge: {
      auto* e = static_cast<const b2EdgeShape*>(s);
      p.m_buffer[0] = e->m_vertex1;
      p.m_buffer[1] = e->m_vertex2;
      p.m_vertices = p.m_buffer;
      p.m_count = 2;
      p.m_radius = std::max(0.0f, e->m_radius - b2_polygonRadius);
      break;
    }
    default:
      // Box2D's own Set picks the child, such as one segment of a chain.
      p.Set(s, child);
      break;
  }
}

float ExactRadius(const b2Fixture* f) {
  const b2Shape* s = f->GetShape();
  if (s->GetType() == b2Shape::e_circle) return s->m_radius;
  return std::max(0.0f, s->m_radius - b2_polygonRadius);
}

CandidateFilter FilterFor(const World::QueryFilter& f) {
  // The filter settings are captured by value, so the returned function does not depend on the
  // caller's object staying alive.
  return [f](const ColliderEntry& e) { return World::Accept(e, f); };
}

RaycastHit2D ToHit(const CastHit& h, float length) {
  RaycastHit2D r;
  // A hit without a collider entry gives the default result, which stands for no hit.
  if (!h.e) return r;
  r.collider = h.e->collider;
  r.rigidbody = h.e->body ? h.e->body->rb : nullptr;
  r.transform = r.rigidbody ? &r.rigidbody->transform() : &r.collider->transform();
  r.point = h.point;
  r.normal = h.normal;
  r.centroid = h.centroid;
  r.distance = h.distance;
  // A hit at 2.5 on a cast of length 10 gives 0.25. Zero and infinite lengths have no usable ratio
  // and give 0.
  r.fraction = length > 0 && std::isfinite(length) ? h.distance / length : 0.0f;
  return r;
}

void RayHits(World& w, const b2Vec2& origin, const Vector2& dir, float length, const CandidateFilter& accept, bool all,
             std::vector<CastHit>& out) {
  out.clear();
  // Box2D's ray test does not report a solid shape that the ray starts inside, so those are
  // collected here. The tiny box finds candidates and TestPoint decides; with no surface crossed,
  // the normal is set against the ray.
  if (w.queriesStartInColliders) {
    b2AABB box;
    box.lowerBound = origin - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = origin + b2Vec2(1e-4f, 1e-4f);
    Query(w, box, w.queryFixtures);
    for (b2Fixture* f : w.queryFixtures) {
      ColliderEntry* e = World::EntryOf(f);
      if (!e || !accept(*e) || !f->TestPoint(origin)) continue;
      out.push_back({e, 0.0f, FromB2(origin), -dir, FromB2(origin)});
    }
  }
  if (length > 1e-6f && std::isfinite(length)) {  // Box2D refuses a ray of no length
    struct RayCb final : b2RayCastCallback {
      const CandidateFilter* accept = nullptr;
      std::vector<CastHit>* out = nullptr;
      bool all = false;
      float length = 0;
      b2Vec2 origin;
      Vector2 dir;
      bool haveBest = false;
      CastHit best;
      float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        ColliderEntry* e = World::EntryOf(f);
        if (!e || !(*accept)(*e)) return -1.0f;  // not this one; go on
        // Box2D reports a fraction of the whole ray: 0.4 on a length of 10 is a distance of 4.
        CastHit h{e, fraction * length, FromB2(point), FromB2(normal), FromB2(point)};
        if (all) {
          out->push_back(h);
          // 1 leaves the ray at full length, so farther fixtures are still reported.
          return 1.0f;
        }
        // No comparison with the former best is needed: the fraction returned below clips the ray,
        // so a later report cannot be farther away.
        best = h;
        haveBest = true;
        return fraction;  // only nearer hits from now on
      }
    } cb;
    cb.accept = &accept;
    cb.out = &out;
    cb.all = all;
    cb.length = length;
    cb.origin = origin;
    cb.dir = dir;
    w.world().RayCast(&cb, origin, origin + length * ToB2(dir));
    if (cb.haveBest) out.push_back(cb.best);
  }
  SortAndDedupe(out, all);
}

void ShapeHits(World& w, const b2DistanceProxy& query, const b2Transform& start, const Vector2& dir, float length,
               const CandidateFilter& accept, bool all, std::vector<CastHit>& out) {
  out.clear();
  // Written as a negated test so that a NaN length is rejected too.
  if (!(length >= 0) || !std::isfinite(length)) return;
  b2Vec2 travel = length * ToB2(dir);
  b2Transform end = start;
  end.p += travel;
  b2AABB box = ProxyBox(query, start);
  // The sweep does not rotate, so the union of the start and end boxes covers all positions in
  // between.
  box.Combine(ProxyBox(query, end));
  Query(w, box, w.queryFixtures);
  const float queryRadius = query.m_radius;
  const Vector2 startCenter = FromB2(start.p);
  for (b2Fixture* f : w.queryFixtures) {
    ColliderEntry* e = World::EntryOf(f);
    if (!e || !accept(*e)) continue;
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2DistanceInput di;
      SetExactProxy(di.proxyA, f, child);
      di.proxyB = query;
      di.transformA = xf;
      di.transformB = start;
      di.useRadii = true;
      b2SimplexCache cache;
      // A count of 0 tells b2Distance that there is no earlier simplex to start from; the field
      // has to be set before the call.
      cache.count = 0;
      b2DistanceOutput dout;
      b2Distance(&dout, &cache, &di);
      // b2ShapeCast is unreliable for shapes that overlap at the start: decide those here.
      if (dout.distance < 10.0f * b2_epsilon) {
        if (w.queriesStartInColliders) out.push_back({e, 0.0f, FromB2(dout.pointA), -dir, startCenter});
        continue;
      }
      // A sweep of no length can find just the overlaps handled above.
      if (length <= 0) continue;
      b2ShapeCastInput ci;
      // Filled afresh instead of copied from di: an edge proxy points into its own buffer, and a
      // copy would still point into the other one.
      SetExactProxy(ci.proxyA, f, child);
      ci.proxyB = query;
      ci.transformA = xf;
      ci.transformB = start;
      ci.translationB = travel;
      b2ShapeCastOutput co;
      if (!b2ShapeCast(&co, &ci) || !(co.lambda >= 0.0f) || co.lambda > 1.0f) continue;
      Vector2 n = FromB2(co.normal);
      // b2ShapeCast rounds both shapes up to the polygon skin and stops one skin before the
      // rounded shapes meet; move the stop to where the exact shapes touch.
      const float rA = di.proxyA.m_radius;
      // With the skin called s, two boxes of exact radius 0 give s + s - s = s of further travel.
      // Two circles larger than s give -s, a step back, and a box against such a circle gives 0.
      const float gap = (CastRadius(rA) - rA) + (CastRadius(queryRadius) - queryRadius) - b2_polygonRadius;
      float distance = co.lambda * length;
      // The gap is measured along the normal but the shape travels along dir, so it is divided by
      // the cosine between them: 1 head on, 0.5 at 60 degrees, which doubles the correction.
      // Near-grazing contacts, at 0.05 or less, stay uncorrected because the quotient would grow
      // out of proportion.
      const float approach = -Vector2::Dot(dir, n);
      if (approach > 0.05f) distance += gap / approach;
      // The correction can go either way, so the result is held within the requested sweep.
      distance = std::clamp(distance, 0.0f, length);
      // Takes back the rounding that the cast added to the hit shape, so the point lies on its
      // exact surface.
      Vector2 point = FromB2(co.point) - n * (CastRadius(rA) - rA);
      out.push_back({e, distance, point, n, startCenter + dir * distance});
    }
  }
  SortAndDedupe(out, all);
}

void OverlapHits(World& w, const b2DistanceProxy& query, const b2Transform& xf, const CandidateFilter& accept,
                 std::vector<ColliderEntry*>& out) {
  out.clear();
  Query(w, ProxyBox(query, xf), w.queryFixtures);
  for (b2Fixture* f : w.queryFixtures) {
    ColliderEntry* e = World::EntryOf(f);
    // Entries already in the list are skipped before the costlier shape test, so a collider met
    // through several fixtures is added once.
    if (!e || std::find(out.begin(), out.end(), e) != out.end() || !accept(*e)) continue;
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2DistanceInput di;
      SetExactProxy(di.proxyA, f, child);
      di.proxyB = query;
      di.transformA = f->GetBody()->GetTransform();
      di.transformB = xf;
      di.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput dout;
      b2Distance(&dout, &cache, &di);
      if (dout.distance < 10.0f * b2_epsilon) {
        out.push_back(e);
        // One overlapping child is enough for the collider to count.
        break;
      }
    }
  }
  StableSortInPlace(out, [](const ColliderEntry* a, const ColliderEntry* b) { return a->depth < b->depth; });
}

void PointHits(World& w, const b2Vec2& p, const CandidateFilter& accept, std::vector<ColliderEntry*>& out) {
  out.clear();
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  Query(w, box, w.queryFixtures);
  for (b2Fixture* f : w.queryFixtures) {
    ColliderEntry* e = World::EntryOf(f);
    if (!e || std::find(out.begin(), out.end(), e) != out.end() || !accept(*e)) continue;
    // Box2D's TestPoint is false for edges and chains, which enclose no area, so a point query
    // does not find them.
    if (f->TestPoint(p)) out.push_back(e);
  }
  StableSortInPlace(out, [](const ColliderEntry* a, const ColliderEntry* b) { return a->depth < b->depth; });
}

void RayIntersections(World& w, const Ray& ray, float distance, const CandidateFilter& accept, bool all,
                      std::vector<CastHit>& out) {
  out.clear();
  const Vector3 o = ray.origin, d = ray.direction;
  // The negated comparison turns away a zero direction as well as a NaN one.
  if (!(d.sqrMagnitude() > 0) || !std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z)) return;
  if (!(distance >= 0)) return;
  if (std::fabs(d.z) < 1e-6f) {
    // The ray runs along the planes: a plain 2D ray among the colliders at its depth.
    Vector2 d2 = Vector2(d.x, d.y).normalized();
    // RayHits skips its ray cast for an infinite length, so a finite reach from the world takes
    // its place.
    float len = std::isfinite(distance) ? distance : w.ReachFrom(ToB2(Vector2(o.x, o.y)));
    CandidateFilter atDepth = [&](const ColliderEntry& e) { return std::fabs(e.depth - o.z) < 1e-4f && accept(e); };
    RayHits(w, b2Vec2(o.x, o.y), d2, len, atDepth, all, out);
    // Matches the crossing case below, whose hits carry a zero normal.
    for (CastHit& h : out) h.normal = Vector2::zero();
    return;
  }
  // The span of the ray between the nearest and farthest collider planes.
  float zmin = 0, zmax = 0;
  if (!w.DepthRange(zmin, zmax)) return;
  // From z = -10 with d.z = 1 and planes from 0 to 5, ta is 10 and tb is 15; a distance of 12 cuts
  // the span to 10..12. A negative d.z swaps the two, hence the min and max. The span is empty
  // when the planes lie behind the origin or out of reach.
  float ta = (zmin - o.z) / d.z, tb = (zmax - o.z) / d.z;
  float t0 = std::max(0.0f, std::min(ta, tb));
  float t1 = std::min(distance, std::max(ta, tb));
  if (t0 > t1) return;
  Vector3 p0 = o + d * t0, p1 = o + d * t1;
  b2AABB box;
  // The margin gives the box some area even when the ray runs straight along z and both ends share
  // x and y.
  box.lowerBound = b2Vec2(std::min(p0.x, p1.x) - 1e-4f, std::min(p0.y, p1.y) - 1e-4f);
  box.upperBound = b2Vec2(std::max(p0.x, p1.x) + 1e-4f, std::max(p0.y, p1.y) + 1e-4f);
  Query(w, box, w.queryFixtures);
  for (b2Fixture* f : w.queryFixtures) {
    ColliderEntry* e = World::EntryOf(f);
    if (!e || !accept(*e)) continue;
    // The box covers the whole span, so the crossing with this collider's own plane is computed
    // and checked again. In the example above, depth 3 gives t = 13, beyond 12, and is skipped.
    float t = (e->depth - o.z) / d.z;
    if (t < 0 || t > distance) continue;
    Vector3 p = o + d * t;
    if (!f->TestPoint(b2Vec2(p.x, p.y))) continue;
    out.push_back({e, t, Vector2(p.x, p.y), Vector2::zero(), Vector2(p.x, p.y)});
  }
  SortAndDedupe(out, all);
}

}  // namespace engine::physics2d
