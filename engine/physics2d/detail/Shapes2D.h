#pragma once
// Plane geometry for building collider shapes: cleaning paths, convex hulls, and splitting simple
// polygons into convex pieces of bounded size. No physics library here.
#include <array>
#include <vector>

#include "engine/math/Math.h"

namespace engine::physics2d {

// Twice the signed area is positive for counter-clockwise paths; this is the area itself.
float SignedArea(const std::vector<Vector2>& path);

// Drops points closer than `weld` to the previous kept one (the closing point too) and points on a
// straight line between their neighbours; the result runs counter-clockwise. Empty when fewer than
// three points remain or the area is (nearly) zero.
std::vector<Vector2> CleanPolygon(const std::vector<Vector2>& path, float weld);

// True when the counter-clockwise path turns left (or goes straight) at every point.
bool IsConvex(const std::vector<Vector2>& ccw);

// Counter-clockwise convex hull, with points closer than `weld` merged.
std::vector<Vector2> ConvexHull(const std::vector<Vector2>& points, float weld);

// Ear-clipping triangulation of a simple counter-clockwise polygon; index triples into `ccw`.
std::vector<std::array<int, 3>> Triangulate(const std::vector<Vector2>& ccw);

// Convex counter-clockwise pieces of at most `maxVertices` points covering the simple polygon
// `path` (any orientation). Triangles are merged greedily across shared edges while the result
// stays convex and small enough.
std::vector<std::vector<Vector2>> ConvexDecompose(const std::vector<Vector2>& path, int maxVertices, float weld);

}  // namespace engine::physics2d
