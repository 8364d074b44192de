#pragma once
// Internal to the module: rays, shape casts and overlaps on the Box2D world, with exact shapes
// (Box2D's polygon skin is left out, so a box of size 1 reaches 0.5 from its centre).
#include <functional>
#include <vector>

#include "engine/physics2d/detail/World2D.h"

namespace engine::physics2d {

using CandidateFilter = std::function<bool(const ColliderEntry&)>;

// The fixture child's shape as a distance proxy without the polygon skin. The proxy must not be
// copied afterwards (an edge's points live in its own buffer).
void SetExactProxy(b2DistanceProxy& proxy, const b2Fixture* f, int32 child);
// Rounding of a fixture's shape beyond its core points (circle radius, edge radius).
float ExactRadius(const b2Fixture* f);

// Hits along origin + dir * [0, length] (dir of unit length), nearest first, one per collider;
// only the nearest unless `all`. A collider containing the origin is hit at 0 when
// queriesStartInColliders is on.
void RayHits(World& w, const b2Vec2& origin, const Vector2& dir, float length, const CandidateFilter& accept, bool all,
             std::vector<CastHit>& out);

// The query shape (proxy with external vertices, placed at `start`) moved by dir * length.
// Colliders it overlaps at the start are hit at distance 0 when queriesStartInColliders is on.
void ShapeHits(World& w, const b2DistanceProxy& query, const b2Transform& start, const Vector2& dir, float length,
               const CandidateFilter& accept, bool all, std::vector<CastHit>& out);

// Colliders overlapping the query shape, in order of increasing depth, each once.
void OverlapHits(World& w, const b2DistanceProxy& query, const b2Transform& xf, const CandidateFilter& accept,
                 std::vector<ColliderEntry*>& out);
void PointHits(World& w, const b2Vec2& p, const CandidateFilter& accept, std::vector<ColliderEntry*>& out);

// A 3D ray against the colliders' planes (z = depth), nearest along the ray first.
void RayIntersections(World& w, const Ray& ray, float distance, const CandidateFilter& accept, bool all,
                      std::vector<CastHit>& out);

RaycastHit2D ToHit(const CastHit& h, float length);
// The usual query test: layer mask, triggers, depth range.
CandidateFilter FilterFor(const World::QueryFilter& f);

}  // namespace engine::physics2d
