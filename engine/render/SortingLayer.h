#pragma once
// Sorting layers: named groups of renderers drawn in a fixed order (lower value first).
// "Default" always exists (id 0). A project lists its layers, in drawing order, in the resource
// "Settings/SortingLayers.json": ["Background", "Default", "Popups"] (Default is placed first
// when the list leaves it out). The list is read on first use in each engine context; Define
// replaces it (tests, tools).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SortingLayer {
  int id = 0;
  std::string name;
  int value = 0;  // drawing position: lower draws first

  // Unknown names give 0 (the Default layer's id), as an unknown layer draws there.
  static int NameToID(std::string_view name);
  static std::string IDToName(int id);  // "" when unknown
  static bool IsValid(int id);
  static int GetLayerValueFromID(int id);  // 0 when unknown
  static int GetLayerValueFromName(std::string_view name);
  static std::vector<SortingLayer> layers();
  // Replaces the project's layers (in drawing order).
  static void Define(const std::vector<std::string>& namesInOrder);
};

}  // namespace engine
