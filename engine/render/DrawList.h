#pragma once
// Internal: what a pass records (vertices in back-end pixels, y down) and draws at its end.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;

struct DrawList {
  // Same layout as SDL_Vertex.
  struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
  };
  struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;  // back-end pixels, y down
    bool operator==(const ClipRect&) const = default;
  };
  struct Cmd {
    int sortKey = 0;
    const Texture* texture = nullptr;
    ClipRect clip;
    bool clipped = false;
    uint32_t firstIndex = 0, indexCount = 0;
  };
  struct Triangle {
    float depth;
    uint32_t order;
    Vertex v[3];
    const Texture* texture;
  };

  // A pushed transform of a DrawContext (kept here, with the clip stack, so that a frame's
  // contexts reuse the storage of the last).
  struct Transform {
    Matrix4x4 m;
    bool world = false;
  };

  int targetHeight = 0;
  std::vector<Rect> clipStack;
  std::vector<Transform> transformStack;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<Cmd> cmds;
  std::vector<Triangle> triangles;  // the open depth-sorted group

  void Clear() {
    clipStack.clear();
    transformStack.clear();
    vertices.clear();
    indices.clear();
    cmds.clear();
    triangles.clear();
  }
  // Appends indices (relative to `base`, the first vertex of the caller's vertices) as part of a
  // command, extending the last command when it has the same state.
  void AddIndices(const int* idx, int n, uint32_t base, int sortKey, const Texture* tex, bool clipped, const ClipRect& clip) {
    uint32_t first = static_cast<uint32_t>(indices.size());
    for (int i = 0; i < n; ++i) indices.push_back(static_cast<int>(base) + idx[i]);
    if (!cmds.empty()) {
      Cmd& last = cmds.back();
      if (last.sortKey == sortKey && last.texture == tex && last.clipped == clipped && (!clipped || last.clip == clip) &&
          last.firstIndex + last.indexCount == first) {
        last.indexCount += static_cast<uint32_t>(n);
        return;
      }
    }
    cmds.push_back(Cmd{sortKey, tex, clip, clipped, first, static_cast<uint32_t>(n)});
  }
};

}  // namespace engine
