/*
 * Holds the ordered list of sorting layers for each engine context and answers lookups between
 * name, id and drawing position. Lookups go through Layers(), which loads the settings file on
 * first use; Define fills the same list directly. Ids come from the names and positions from the
 * list order, so reordering layers leaves stored ids valid.
 */
#include "engine/render/SortingLayer.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/render/ImageIO.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// The mask keeps ids non-negative, and a hash of 0 becomes 1 because 0 belongs to Default. For
// example "a" hashes to 0xE40C292C and gets the id 0x640C292C.
int IdForName(std::string_view name) {
  if (name == "Default") return 0;
  uint32_t h = 2166136261u;  // FNV-1a: stable ids across runs
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  int id = static_cast<int>(h & 0x7fffffffu);
  return id == 0 ? 1 : id;
}

// Empty names are dropped and the first of any duplicates wins. {"Background", "Popups"} gives
// Default 0, Background 1, Popups 2; a list that names Default keeps it where it stands.
void Build(std::vector<SortingLayer>& out, const std::vector<std::string>& names) {
  out.clear();
  bool hasDefault = false;
  for (auto& n : names) hasDefault |= n == "Default";
  if (!hasDefault) out.push_back({0, "Default", 0});
  for (auto& n : names) {
    bool dup = false;
    for (auto& l : out) dup |= l.name == n;
    if (dup || n.empty()) continue;
    out.push_back({IdForName(n), n, 0});
  }
  for (size_t i = 0; i < out.size(); ++i) out[i].value = static_cast<int>(i);
}
}  // namespace

namespace render_detail {
void RenderWorld::EnsureLayers() {
  if (layersLoaded) return;
  // Set before reading, so a missing or bad file is tried, and its error logged, only once per
  // context.
  layersLoaded = true;
  std::vector<std::string> names;
  std::vector<unsigned char> bytes;
  std::string path = AssetRoot() + "/Resources/Settings/SortingLayers.json";
  if (ReadFileBytes(path, bytes)) {
    // The last two arguments turn parse exceptions off, giving a discarded value instead, and
    // allow comments in the file.
    auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false, true);
    bool ok = !j.is_discarded() && j.is_array();
    if (ok)
      for (auto& e : j) {
        if (!e.is_string()) {
          ok = false;
          break;
        }
        names.push_back(e.get<std::string>());
      }
    if (!ok) {
      LogError(path + ": the sorting layers are a list of names; using \"Default\" only");
      // One entry that is not a string rejects the whole list, including names already collected.
      names.clear();
    }
  }
  Build(layers, names);
}
}  // namespace render_detail

static std::vector<SortingLayer>& Layers() {
  auto& w = render_detail::World();
  w.EnsureLayers();
  return w.layers;
}

int SortingLayer::NameToID(std::string_view name) {
  for (auto& l : Layers())
    if (l.name == name) return l.id;
  return 0;
}

std::string SortingLayer::IDToName(int id) {
  for (auto& l : Layers())
    if (l.id == id) return l.name;
  return "";
}

bool SortingLayer::IsValid(int id) {
  for (auto& l : Layers())
    if (l.id == id) return true;
  return false;
}

int SortingLayer::GetLayerValueFromID(int id) {
  for (auto& l : Layers())
    if (l.id == id) return l.value;
  return 0;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }

std::vector<SortingLayer> SortingLayer::layers() { return Layers(); }

void SortingLayer::Define(const std::vector<std::string>& namesInOrder) {
  auto& w = render_detail::World();
  // Marks the list as loaded, or the next lookup would replace it with the file's.
  w.layersLoaded = true;
  Build(w.layers, namesInOrder);
}

}  // namespace engine
