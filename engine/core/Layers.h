#pragma once
// Layers by name (32 of them) and layer masks. Tags are free text compared by name.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  int value = -1;  // every layer
  LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  operator int() const { return value; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);  // "" when unnamed
  static int GetMask(std::initializer_list<std::string_view> names);
};

struct Layers {
  // Built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
  // Projects add theirs (settings or tests). Redefining an index replaces its name.
  static void Define(int layer, std::string name);
  static void ResetToDefaults();
};

}  // namespace engine
