/*
 * Keeps the names of the 32 layers in one shared table, filled with the built-in names on first
 * use, and turns names into indexes and masks.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  auto& n = Names();
  // The lowest index wins among equal names. Unnamed slots are skipped, so an empty name gives -1.
  for (int i = 0; i < 32; ++i)
    if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // "Water" and "UI" give 16 | 32 = 48; unknown names add nothing.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::ResetToDefaults() {
  auto& n = Names();
  // Also removes names that Define put in slots not refilled below.
  for (auto& s : n) s.clear();
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

}  // namespace engine
