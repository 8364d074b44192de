#pragma once
// The layer collision matrix of a physics world, and the authored pair of layers.
//
// A pair of layers is ignored (no contact, no trigger call) while code has set it so
// (IgnoreLayerCollision) or while at least one authored holder holds it (a template's
// IgnoreLayerCollisions2D / IgnoreLayerCollisions component, from its OnEnable to its OnDisable).
// Code and holders never undo each other: a pair that code ignored stays ignored when its last
// holder lets go, and code cannot switch on a pair that a holder keeps ignored.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

template <class T>
class Reflector;

// Two layers (0 to 31), authored as {"layer1": 8, "layer2": 10}; the order does not matter.
struct LayerPair {
  int layer1 = 0;
  int layer2 = 0;
  static void Reflect(Reflector<LayerPair>& r);
};

// The pairs of `pairs` whose layers both lie in 0..31; each other pair is logged as an error of
// `owner` (e.g. "IgnoreLayerCollisions2D on 'Game'") and left out.
std::vector<LayerPair> UsableLayerPairs(const std::vector<LayerPair>& pairs, const std::string& owner);

class LayerMatrix {
 public:
  static bool Valid(int layer) { return layer >= 0 && layer < 32; }

  // Whether the pair is ignored now (false for layers outside 0..31).
  bool Ignored(int a, int b) const { return Valid(a) && Valid(b) && (ignored_[Index(a)] >> b & 1u) != 0; }
  // Bit j of row i: layers i and j are ignored.
  uint32_t Row(int a) const { return Valid(a) ? ignored_[Index(a)] : 0u; }

  // Each returns whether the pair's ignored state changed (so that the world refilters). Layers
  // outside 0..31 change nothing.
  bool SetByCode(int a, int b, bool ignore);
  bool Hold(int a, int b);
  bool Release(int a, int b);  // a pair that is not held changes nothing

 private:
  static size_t Index(int layer) { return static_cast<size_t>(layer); }
  uint16_t& Holders(int a, int b) { return holders_[Index(a < b ? a : b) * 32 + Index(a < b ? b : a)]; }
  bool Update(int a, int b);

  std::array<uint32_t, 32> byCode_{};
  std::array<uint32_t, 32> ignored_{};
  std::array<uint16_t, 32 * 32> holders_{};  // [min * 32 + max]
};

}  // namespace engine
