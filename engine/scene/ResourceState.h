#pragma once
// Internal to the scene module: the per-context state behind Resources, and the lookups the
// template and scene loaders share. Not for use outside engine/scene.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Resources.h"

namespace engine {

// The manifest, indexed.
struct ManifestIndex {
  std::vector<std::string> entries;                            // relative paths with extension
  std::unordered_map<std::string, size_t> byEntry;             // exact entry
  std::unordered_map<std::string, size_t> byLowerExt;          // stem + lower-case extension
  std::unordered_map<std::string, std::vector<size_t>> byStem; // entry without its last extension

  void Add(const std::string& entry);
  // The entry for `path` + `ext` (ext lower case, with its dot), or nullptr.
  const std::string* Find(const std::string& path, const std::string& ext) const;
};

struct ResourceState {
  ResourceState();

  std::string assetsDir;
  ManifestIndex manifest;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> cache;
  std::unordered_map<std::string, Ref<GameObject>> templates;
  std::vector<std::string> building;  // template files being built, outermost first
  struct Pending {
    std::shared_ptr<ResourceRequestBase> request;
    std::function<std::shared_ptr<void>()> load;
    uint64_t frame = 0;
  };
  std::vector<Pending> pending;
  bool layersApplied = false;

  void CompleteDueRequests();
};

ResourceState& CurrentResourceState();

// The asset at `path` of `type`, or nullptr with *error saying why ("no asset \"X\"" or the
// loader's failure).
std::shared_ptr<void> FindAsset(const std::string& path, std::type_index type, std::string* error);
// A readable name of an asset type, for messages.
std::string AssetTypeName(std::type_index type);
// The template at `path`; throws DataError when missing, broken or nested in itself.
GameObject* TemplateOrThrow(const std::string& path);
// Reads a manifest-listed file; false (and *error) when it cannot be read.
bool ReadResourceFile(const std::string& entry, std::string* out, std::string* error);
// Applies Settings/Layers.json ({"8": "Giocatore", ...}) once per context, when it exists.
// Throws DataError when it is malformed.
void EnsureProjectLayers();

}  // namespace engine
