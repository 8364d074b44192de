/*
 * Turns outlines and loose points into convex counter-clockwise polygons. A path is first cleaned
 * and oriented, then returned whole if it is convex and small enough; otherwise it is cut into
 * triangles by ear clipping, and neighbouring triangles are merged while the result stays convex
 * and within the vertex limit. The triangle and merge steps work on indices into the cleaned path
 * and rely on its counter-clockwise order. The hull is a separate route for points in any order.
 * Unusable input gives an empty result.
 */
#include "engine/physics2d/detail/Shapes2D.h"

#include <algorithm>
#include <cmath>

namespace engine::physics2d {

namespace {

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Turn at b on the way a -> b -> c, relative to the two edge lengths (the sine of the turn).
float RelativeTurn(const Vector2& a, const Vector2& b, const Vector2& c) {
  // For (0,0), (1,0), (1,1) the edges are (1,0) and (0,1), giving 1: a square left turn. Right
  // turns are negative. Dividing by the lengths makes one threshold fit shapes of any size, and an
  // edge of no length gives 0, which counts as straight.
  Vector2 e1 = b - a, e2 = c - b;
  float l = e1.magnitude() * e2.magnitude();
  return l > 0 ? Cross(e1, e2) / l : 0.0f;
}

constexpr float kStraight = 1e-4f;  // sine below which a corner counts as a straight line

bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
  // Inclusive: a point on an edge blocks the ear (it would make a piece touch itself).
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  // Holds for a counter-clockwise triangle, where the inside is to the left of all three edges.
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// A spike that doubles back on itself also has a sine of 0, so its tip is removed as well. Each
// removal gives the neighbours new edges, so the scan starts over until nothing changes.
void DropStraightCorners(std::vector<Vector2>& pts) {
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
      const Vector2& a = pts[(i + n - 1) % n];
      const Vector2& c = pts[(i + 1) % n];
      if (std::fabs(RelativeTurn(a, pts[i], c)) <= kStraight) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // Leaving at once is required: the erase invalidates a and c, and n no longer matches the
        // size.
        break;
      }
    }
  }
}

}  // namespace

// Shoelace formula, positive for counter-clockwise paths. The unit square (0,0), (1,0), (1,1),
// (0,1) sums 0 + 1 + 1 + 0 and gives 1.
float SignedArea(const std::vector<Vector2>& path) {
  float a = 0;
  const size_t n = path.size();
  for (size_t i = 0; i < n; ++i) a += Cross(path[i], path[(i + 1) % n]);
  return 0.5f * a;
}

std::vector<Vector2> CleanPolygon(const std::vector<Vector2>& path, float weld) {
  std::vector<Vector2> out;
  out.reserve(path.size());
  const float w2 = weld * weld;
  for (const Vector2& p : path) {
    // A single non-finite point rejects the whole path, whereas ConvexHull just leaves such points
    // out.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    // Measured from the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it has moved farther than weld.
    if (out.empty() || (p - out.back()).sqrMagnitude() > w2) out.push_back(p);
  }
  while (out.size() > 1 && (out.front() - out.back()).sqrMagnitude() <= w2) out.pop_back();
  DropStraightCorners(out);
  if (out.size() < 3) return {};
  float area = SignedArea(out);
  if (std::fabs(area) < 1e-6f) return {};
  // The callers below need counter-clockwise order, so a clockwise path is turned round.
  if (area < 0) std::reverse(out.begin(), out.end());
  return out;
}

// Expects counter-clockwise order; a clockwise polygon fails on its first real corner. Straight
// corners are accepted.
bool IsConvex(const std::vector<Vector2>& ccw) {
  const size_t n = ccw.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (RelativeTurn(ccw[(i + n - 1) % n], ccw[i], ccw[(i + 1) % n]) < -kStraight) return false;
  return true;
}

std::vector<Vector2> ConvexHull(const std::vector<Vector2>& points, float weld) {
  std::vector<Vector2> p;
  const float w2 = weld * weld;
  for (const Vector2& q : points) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
    bool dup = false;
    // The points come in no particular order, so each is compared with all kept ones, not just its
    // predecessor.
    for (const Vector2& r : p)
      if ((q - r).sqrMagnitude() <= w2) {
        dup = true;
        break;
      }
    if (!dup) p.push_back(q);
  }
  if (p.size() < 3) return {};
  // Sorting by x, then y lets one pass build the lower side and a pass back the upper side.
  std::sort(p.begin(), p.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vector2> h(2 * p.size());
  size_t k = 0;
  // Points that do not make a left turn are popped. With the corners of the unit square and its
  // centre, the centre is pushed after (0,1) is popped, then popped itself when (1,0) arrives.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 1] - h[k - 2], p[i] - h[k - 2]) <= 0) --k;
    h[k++] = p[i];
  }
  // t keeps the upper pass from popping the finished lower side.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 1] - h[k - 2], p[i - 1] - h[k - 2]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper pass ends on the starting point again, so that repeat is cut off.
  h.resize(k > 0 ? k - 1 : 0);
  if (h.size() < 3 || SignedArea(h) < 1e-6f) return {};
  return h;
}

std::vector<std::array<int, 3>> Triangulate(const std::vector<Vector2>& ccw) {
  std::vector<std::array<int, 3>> tris;
  const int n = static_cast<int>(ccw.size());
  if (n < 3) return tris;
  std::vector<int> idx(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) idx[static_cast<size_t>(i)] = i;
  while (idx.size() > 3) {
    const size_t m = idx.size();
    size_t ear = m;  // none yet
    for (size_t k = 0; k < m && ear == m; ++k) {
      int i0 = idx[(k + m - 1) % m], i1 = idx[k], i2 = idx[(k + 1) % m];
      const Vector2 &a = ccw[static_cast<size_t>(i0)], &b = ccw[static_cast<size_t>(i1)], &c = ccw[static_cast<size_t>(i2)];
      if (RelativeTurn(a, b, c) <= kStraight) continue;  // reflex or straight corner
      bool blocked = false;
      for (int j : idx) {
        if (j == i0 || j == i1 || j == i2) continue;
        const Vector2& p = ccw[static_cast<size_t>(j)];
        // A path may touch itself at a point; a vertex lying exactly on one of the ear's corners
        // does not block it.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (!blocked) ear = k;
    }
    // A path that crosses itself may have no proper ear left: cut the first corner anyway so the
    // loop ends; slivers are dropped below.
    if (ear == m) ear = 0;
    int i0 = idx[(ear + m - 1) % m], i1 = idx[ear], i2 = idx[(ear + 1) % m];
    // Previous, ear, next keeps the triangle in the path's own direction, which joining relies on.
    tris.push_back({i0, i1, i2});
    idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  tris.push_back({idx[0], idx[1], idx[2]});
  // The signed area also removes clockwise triangles, which a forced cut can produce.
  std::erase_if(tris, [&](const std::array<int, 3>& t) {
    return SignedArea({ccw[static_cast<size_t>(t[0])], ccw[static_cast<size_t>(t[1])], ccw[static_cast<size_t>(t[2])]}) <
           1e-7f;
  });
  return tris;
}

namespace {

// Joins two counter-clockwise index pieces across a shared edge; empty when they share none.
std::vector<int> JoinAcrossEdge(const std::vector<int>& p, const std::vector<int>& q) {
  const size_t np = p.size(), nq = q.size();
  for (size_t i = 0; i < np; ++i) {
    int u = p[i], v = p[(i + 1) % np];
    for (size_t j = 0; j < nq; ++j) {
      // Both pieces run counter-clockwise, so a shared edge appears as u to v in one and v to u in
      // the other.
      if (q[j] != v || q[(j + 1) % nq] != u) continue;
      // p from v round to u, then q's points strictly between u and v.
      std::vector<int> out;
      // Pieces {0,1,2} and {0,2,3} share the edge 2-0: p gives 0, 1, 2, q adds 3, and the result
      // is 0, 1, 2, 3.
      for (size_t k = 0; k < np; ++k) out.push_back(p[(i + 1 + k) % np]);
      for (size_t k = 2; k < nq; ++k) out.push_back(q[(j + k) % nq]);
      return out;
    }
  }
  return {};
}

}  // namespace

std::vector<std::vector<Vector2>> ConvexDecompose(const std::vector<Vector2>& path, int maxVertices, float weld) {
  std::vector<std::vector<Vector2>> out;
  std::vector<Vector2> poly = CleanPolygon(path, weld);
  if (poly.empty()) return out;
  if (IsConvex(poly) && static_cast<int>(poly.size()) <= maxVertices) {
    out.push_back(std::move(poly));
    return out;
  }
  std::vector<std::vector<int>> pieces;
  for (const auto& t : Triangulate(poly)) pieces.push_back({t[0], t[1], t[2]});

  auto coords = [&](const std::vector<int>& piece) {
    std::vector<Vector2> c;
    c.reserve(piece.size());
    for (int i : piece) c.push_back(poly[static_cast<size_t>(i)]);
    return c;
  };
  bool merged = true;
  // Merging is greedy and restarts after each join, since the grown piece may now fit others.
  // Every join removes one piece, so the loop ends. A regular hexagon with a limit of 4 becomes
  // four triangles, then two quads.
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        std::vector<int> joined = JoinAcrossEdge(pieces[i], pieces[j]);
        if (joined.empty()) continue;
        // Points left on a straight line by the join add nothing to the shape.
        std::vector<int> kept;
        const size_t n = joined.size();
        for (size_t k = 0; k < n; ++k) {
          const Vector2& a = poly[static_cast<size_t>(joined[(k + n - 1) % n])];
          const Vector2& b = poly[static_cast<size_t>(joined[k])];
          const Vector2& c = poly[static_cast<size_t>(joined[(k + 1) % n])];
          if (std::fabs(RelativeTurn(a, b, c)) > kStraight) kept.push_back(joined[k]);
        }
        // The limit is checked after straight points are dropped, so they do not use up vertices.
        if (static_cast<int>(kept.size()) > maxVertices || kept.size() < 3 || !IsConvex(coords(kept))) continue;
        pieces[i] = std::move(kept);
        // j is greater than i, so erasing it leaves the merged piece in place.
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  for (const auto& piece : pieces) out.push_back(coords(piece));
  return out;
}

}  // namespace engine::physics2d
