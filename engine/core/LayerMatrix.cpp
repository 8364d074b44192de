/*
 * Tracks which of the 32 layers ignore each other, as symmetric rows of bits. SetByCode changes
 * the code's bits, Hold and Release change a holder count, and Update then combines both sources
 * and reports whether the result flipped.
 */
#include "engine/core/LayerMatrix.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

void LayerPair::Reflect(Reflector<LayerPair>& r) {
  ENGINE_FIELDS(r, layer1, layer2);
  r.Limit(&LayerPair::layer1, 0, 31).Limit(&LayerPair::layer2, 0, 31);
}

std::vector<LayerPair> UsableLayerPairs(const std::vector<LayerPair>& pairs, const std::string& owner) {
  std::vector<LayerPair> out;
  out.reserve(pairs.size());
  for (const LayerPair& p : pairs) {
    if (LayerMatrix::Valid(p.layer1) && LayerMatrix::Valid(p.layer2)) {
      out.push_back(p);
      continue;
    }
    LogError(owner + ": layers must be between 0 and 31, found " + std::to_string(p.layer1) + " and " +
             std::to_string(p.layer2));
  }
  return out;
}

namespace {
// Writes both halves: the pair (2, 5) is bit 5 of row 2 and bit 2 of row 5.
void SetPair(std::array<uint32_t, 32>& rows, int a, int b, bool on) {
  if (on) {
    rows[static_cast<size_t>(a)] |= 1u << b;
    rows[static_cast<size_t>(b)] |= 1u << a;
  } else {
    rows[static_cast<size_t>(a)] &= ~(1u << b);
    rows[static_cast<size_t>(b)] &= ~(1u << a);
  }
}
}  // namespace

bool LayerMatrix::SetByCode(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) return false;
  SetPair(byCode_, a, b, ignore);
  return Update(a, b);
}

bool LayerMatrix::Hold(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  uint16_t& n = Holders(a, b);
  // Stops at the maximum, since wrapping to 0 would drop a held pair.
  if (n < UINT16_MAX) ++n;
  return Update(a, b);
}

bool LayerMatrix::Release(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  uint16_t& n = Holders(a, b);
  if (n == 0) return false;
  --n;
  return Update(a, b);
}

bool LayerMatrix::Update(int a, int b) {
  const bool held = Holders(a, b) > 0;
  const bool now = held || (byCode_[Index(a)] >> b & 1u) != 0;
  // With two holders, one release leaves a count of 1: still ignored, so false is returned.
  if (now == Ignored(a, b)) return false;
  SetPair(ignored_, a, b, now);
  return true;
}

}  // namespace engine
