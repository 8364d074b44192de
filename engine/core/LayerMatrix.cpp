#include "engine/core/LayerMatrix.h"

#include <algorithm>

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

bool LayerMatrix::SetByCode(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) return false;
  if (ignore) {
    byCode_[Index(a)] |= 1u << b;
    byCode_[Index(b)] |= 1u << a;
  } else {
    byCode_[Index(a)] &= ~(1u << b);
    byCode_[Index(b)] &= ~(1u << a);
  }
  return Update(a, b);
}

bool LayerMatrix::Hold(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  uint16_t& n = holders_[Index(std::min(a, b)) * 32 + Index(std::max(a, b))];
  if (n < UINT16_MAX) ++n;
  return Update(a, b);
}

bool LayerMatrix::Release(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  uint16_t& n = holders_[Index(std::min(a, b)) * 32 + Index(std::max(a, b))];
  if (n == 0) return false;
  --n;
  return Update(a, b);
}

bool LayerMatrix::Update(int a, int b) {
  const bool held = holders_[Index(std::min(a, b)) * 32 + Index(std::max(a, b))] > 0;
  const bool now = held || (byCode_[Index(a)] >> b & 1u) != 0;
  const bool was = Ignored(a, b);
  if (now == was) return false;
  if (now) {
    ignored_[Index(a)] |= 1u << b;
    ignored_[Index(b)] |= 1u << a;
  } else {
    ignored_[Index(a)] &= ~(1u << b);
    ignored_[Index(b)] &= ~(1u << a);
  }
  return true;
}

}  // namespace engine
