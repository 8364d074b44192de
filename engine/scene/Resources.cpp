/*
 * Finds, loads and caches assets and templates listed in the manifest. Each engine context has its
 * own ResourceState, which reads the manifest when built, while the loader registry is shared by
 * the process under a mutex. A lookup joins a path with the extensions registered for the wanted
 * type, maps that to a manifest entry, runs the loader and caches the result by path and type.
 * Templates take their own route, which applies the project's layer names first. Asynchronous
 * requests wait in a queue that a FrameStart hook drains.
 */
#include "engine/scene/Resources.h"
#include "engine/core/ExecutionOrder.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/BoundedRead.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/scene/ResourceState.h"
#include "engine/scene/TemplateLoader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative values other than EOF, which a
  // plain char may hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "X/Y.json" -> {"X/Y", ".json"}; no extension -> {entry, ""}.
std::pair<std::string, std::string> SplitExtension(const std::string& entry) {
  size_t slash = entry.rfind('/');
  size_t dot = entry.rfind('.');
  // A dot counts only inside the last path part and not as its first character, so "a.b/c" and
  // "a/.json" have no extension. Without a slash, slash + 1 wraps to 0.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1 || dot == 0)
    return {entry, ""};
  return {entry.substr(0, dot), entry.substr(dot)};
}

// Accepts "JSON" or ".json" and gives ".json" for both; an empty string stays empty.
std::string NormalizeExtension(std::string ext) {
  if (!ext.empty() && ext[0] != '.') ext.insert(ext.begin(), '.');
  return Lower(std::move(ext));
}

// A manifest line that stays inside Resources/: relative, no "." or ".." parts, no empty parts.
bool IsSafeEntry(const std::string& e) {
  if (e.empty() || e[0] == '/' || e.find('\\') != std::string::npos || e.find('\0') != std::string::npos) return false;
  size_t start = 0;
  // The comparison includes the end so that a trailing slash gets one more pass, finds an empty
  // part and is refused: "a/" fails at start = 2.
  while (start <= e.size()) {
    size_t slash = e.find('/', start);
    std::string part = e.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

// Tries the engine option, then a non-empty LUDO_ASSETS, then an assets directory beside the
// executable's own directory, then ./assets. For /opt/game/bin/app the third choice is
// /opt/game/assets, taken only if it holds manifest.txt.
std::string ResolveAssetsDir() {
  Engine* e = Engine::CurrentOrNull();
  if (e && !e->options().assetsDir.empty()) return e->options().assetsDir;
  if (const char* env = std::getenv("LUDO_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path candidate = (exe.parent_path() / ".." / "assets").lexically_normal();
    if (fs::exists(candidate / "manifest.txt", ec)) return candidate.string();
  }
  return "./assets";
}

struct LoaderEntry {
  std::string extension;
  Resources::UntypedLoader load;
};

// The order within each list matters, since lookups try loaders from front to back.
struct LoaderRegistry {
  std::mutex mutex;
  std::unordered_map<std::type_index, std::vector<LoaderEntry>> byType;
};

// Every authored file read here (scenes, templates, levels, text assets, the manifest) is capped.
bool ReadWholeFile(const std::string& file, std::string* out, std::string* error = nullptr) {
  std::string why;
  if (ReadFileBounded(file, Resources::kMaxFileBytes, *out, why)) return true;
  if (error) *error = std::move(why);
  return false;
}

std::shared_ptr<void> LoadTextAsset(const std::string& file, std::string* error) {
  std::string data;
  if (!ReadWholeFile(file, &data, error)) return nullptr;
  auto t = std::make_shared<TextAsset>();
  t->name = fs::path(file).stem().string();
  // The bytes keep the file exactly as read, while the text drops a leading UTF-8 byte order mark.
  t->bytes.assign(data.begin(), data.end());
  if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
      static_cast<unsigned char>(data[2]) == 0xBF)
    data.erase(0, 3);
  t->text = std::move(data);
  return t;
}

LoaderRegistry& Loaders() {
  static LoaderRegistry registry;
  // A second static runs this step once, before the registry is first returned, so the built-in
  // extensions come ahead of those registered later for TextAsset.
  static const bool builtIns = [] {
    for (const char* ext : {".txt", ".json", ".bytes", ".csv"})
      registry.byType[typeid(TextAsset)].push_back({ext, &LoadTextAsset});
    return true;
  }();
  (void)builtIns;
  return registry;
}

// Returns a copy so that the lock is released before a loader runs; a loader that reaches the
// registry again would otherwise block on the same mutex.
std::vector<LoaderEntry> LoadersFor(std::type_index type) {
  LoaderRegistry& r = Loaders();
  std::lock_guard lock(r.mutex);
  auto it = r.byType.find(type);
  return it == r.byType.end() ? std::vector<LoaderEntry>{} : it->second;
}

std::vector<std::string> AllExtensions() {
  LoaderRegistry& r = Loaders();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> out;
  for (auto& [type, list] : r.byType)
    for (auto& l : list)
      if (std::find(out.begin(), out.end(), l.extension) == out.end()) out.push_back(l.extension);
  return out;
}

enum class FindResult { Found, Missing, Failed };

std::shared_ptr<void> FindAssetImpl(const std::string& path, std::type_index type, std::string* error, FindResult* result) {
  ResourceState& st = CurrentResourceState();
  auto key = std::make_pair(path, type);
  // The type is part of the key, so one path can be cached as several asset types.
  if (auto it = st.cache.find(key); it != st.cache.end()) {
    *result = FindResult::Found;
    return it->second;
  }
  std::vector<LoaderEntry> loaders = LoadersFor(type);
  if (loaders.empty()) {
    *result = FindResult::Failed;
    *error = "no loader for " + AssetTypeName(type) + " assets (asset \"" + path + "\")";
    return nullptr;
  }
  // The first extension with a manifest entry decides. If both a.txt and a.json are listed,
  // TextAsset "a" reads a.txt, and a failure there does not move on to a.json.
  for (const LoaderEntry& l : loaders) {
    const std::string* entry = st.manifest.Find(path, l.extension);
    if (!entry) continue;
    std::string file = st.assetsDir + "/Resources/" + *entry;
    std::string why;
    std::shared_ptr<void> asset;
    // Exceptions from a loader become an error text here, so they end as FindResult::Failed like a
    // null result.
    try {
      asset = l.load(file, &why);
    } catch (const std::exception& e) {
      why = e.what();
      asset = nullptr;
    } catch (...) {
      why = "unknown failure";
      asset = nullptr;
    }
    if (!asset) {
      *result = FindResult::Failed;
      *error = "asset \"" + path + "\" (" + *entry + "): " + (why.empty() ? "could not be loaded" : why);
      return nullptr;
    }
    // Successes alone are cached; a failed load is tried again on the next request.
    st.cache[key] = asset;
    *result = FindResult::Found;
    return asset;
  }
  *result = FindResult::Missing;
  *error = "no asset \"" + path + "\"";
  // The path exists under other extensions, so the message lists them to show that the type was
  // the mismatch.
  if (auto it = st.manifest.byStem.find(path); it != st.manifest.byStem.end()) {
    std::string found;
    for (size_t i : it->second) found += (found.empty() ? "" : ", ") + st.manifest.entries[i];
    *error += " of type " + AssetTypeName(type) + " (found " + found + ")";
  }
  return nullptr;
}

}  // namespace

// ---- manifest ----

void ManifestIndex::Add(const std::string& entry) {
  // Repeated manifest lines are dropped, which keeps one index per entry.
  if (byEntry.count(entry)) return;
  size_t i = entries.size();
  entries.push_back(entry);
  byEntry.emplace(entry, i);
  auto [stem, ext] = SplitExtension(entry);
  // emplace keeps the first of two entries that differ only in extension case, such as X.JSON and
  // X.Json. byStem records both.
  byLowerExt.emplace(stem + Lower(ext), i);
  byStem[stem].push_back(i);
}

// An exact match wins over one that ignores the extension's case; the stem stays case-sensitive.
// The pointer refers into entries, so a later Add may invalidate it.
const std::string* ManifestIndex::Find(const std::string& path, const std::string& ext) const {
  std::string want = path + ext;
  if (auto it = byEntry.find(want); it != byEntry.end()) return &entries[it->second];
  if (auto it = byLowerExt.find(want); it != byLowerExt.end()) return &entries[it->second];
  return nullptr;
}

// ---- per-context state ----

ResourceState::ResourceState() {
  assetsDir = ResolveAssetsDir();
  std::string text;
  std::string why;
  if (ReadWholeFile(assetsDir + "/manifest.txt", &text, &why)) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
      if (line.empty()) continue;
      if (!IsSafeEntry(line)) {
        LogWarning("Resources: manifest line \"" + Excerpt(line) + "\" is not a path inside Resources/ and was skipped");
        continue;
      }
      manifest.Add(line);
    }
  } else {
    LogWarning("Resources: no manifest: " + why + "; no resources are available");
  }
  // The hook captures this, so the state must not move or go away while the hook can still run.
  Engine::Current().AddHook(Phase::FrameStart, order::kAsyncLoads, [this] { CompleteDueRequests(); });
}

void ResourceState::CompleteDueRequests() {
  if (pending.empty()) return;
  const uint64_t now = Engine::Current().timeState().frameCount;
  // Due requests are moved out before any load runs, because a load may queue further requests and
  // so reallocate pending.
  std::vector<Pending> due;
  for (size_t i = 0; i < pending.size();) {
    // A request carries the frame it was queued in and must be older than the current one, so it
    // completes in a later frame even if its asset is already cached.
    if (pending[i].frame < now) {
      due.push_back(std::move(pending[i]));
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (Pending& p : due) {
    std::shared_ptr<void> asset;
    try {
      asset = p.load();
    } catch (const std::exception& e) {
      LogError(std::string("Resources: ") + e.what());
    } catch (...) {
      LogError("Resources: unknown failure in an asynchronous load");
    }
    // The result is stored before the request is marked done. A load that threw still finishes,
    // with a null asset.
    p.request->asset_ = std::move(asset);
    p.request->done_ = true;
  }
}

ResourceState& CurrentResourceState() { return Engine::Current().Service<ResourceState>(); }

// ---- shared lookups ----

std::string AssetTypeName(std::type_index type) {
  if (const TypeInfo* t = TypeRegistry::Find(type)) return t->shortName;
  int status = 0;
  // The demangled name is allocated with malloc and has to go back through free, which accepts
  // null.
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && d) ? d : type.name();
  std::free(d);
  // Keep template arguments readable: shorten only the outer name.
  size_t angle = name.find('<');
  if (angle == std::string::npos) return ShortName(name);
  return ShortName(name.substr(0, angle)) + name.substr(angle);
}

// Reports failure through *error and logs nothing, leaving that to the caller; LoadUntyped is the
// variant that logs.
std::shared_ptr<void> FindAsset(const std::string& path, std::type_index type, std::string* error) {
  FindResult r;
  return FindAssetImpl(path, type, error, &r);
}

bool ReadResourceFile(const std::string& entry, std::string* out, std::string* error) {
  std::string file = CurrentResourceState().assetsDir + "/Resources/" + entry;
  return ReadWholeFile(file, out, error);
}

GameObject* TemplateOrThrow(const std::string& path) {
  EnsureProjectLayers();
  ResourceState& st = CurrentResourceState();
  if (auto it = st.templates.find(path); it != st.templates.end()) {
    // The reference can outlive its object. A dead one is erased and the template is built again.
    if (GameObject* g = it->second.get()) return g;
    st.templates.erase(it);
  }
  const std::string* found = st.manifest.Find(path, ".json");
  if (!found) throw DataError("no template \"" + path + "\"");
  std::string entry = *found;
  // An entry already in building means the template contains itself. If A.json is building B.json,
  // which asks for A.json, the message reads "A.json -> B.json -> A.json".
  if (auto it = std::find(st.building.begin(), st.building.end(), entry); it != st.building.end()) {
    std::string chain;
    for (; it != st.building.end(); ++it) chain += *it + " -> ";
    throw DataError("cyclic template nesting: " + chain + entry);
  }
  std::string text, why;
  if (!ReadResourceFile(entry, &text, &why)) throw DataError(entry + ": " + why);
  GameObject* g = TemplateLoader::Build(entry, text);
  // Stored once Build has returned, so a template that throws leaves nothing in the map.
  st.templates[path] = Ref<GameObject>(g);
  return g;
}

void EnsureProjectLayers() {
  ResourceState& st = CurrentResourceState();
  if (st.layersApplied) return;
  const std::string* found = st.manifest.Find("Settings/Layers", ".json");
  if (!found) {
    // A project without the file counts as done, so later calls return at once.
    st.layersApplied = true;
    return;
  }
  std::string entry = *found, text, why;
  if (!ReadResourceFile(entry, &text, &why)) throw DataError(entry + ": " + why);
  nlohmann::ordered_json doc;
  try {
    // The flags keep exceptions on and let the file contain comments.
    doc = nlohmann::ordered_json::parse(text, nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    throw DataError(entry + ": invalid JSON: " + e.what());
  }
  if (!doc.is_object()) throw DataError(entry + ": expected an object {\"8\": \"Name\", ...}");
  std::vector<std::pair<int, std::string>> layers;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    // At most two digits, so stoi cannot overflow. "08" gives 8, "-1" and "100" become -1, and
    // "32" to "99" fail the range check.
    bool digits = !key.empty() && key.size() <= 2 &&
                  std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    int layer = digits ? std::stoi(key) : -1;
    if (layer < 0 || layer > 31) throw DataError(entry + ": \"" + key + "\" is not a layer number from 0 to 31");
    if (!it.value().is_string() || it.value().get<std::string>().empty())
      throw DataError(entry + ": layer " + key + ": expected a name");
    layers.emplace_back(layer, it.value().get<std::string>());
  }
  // Names are defined after the whole file has passed, so a malformed one applies none of them.
  // The flag is then still unset, and the next call reads the file again.
  for (auto& [layer, name] : layers) Layers::Define(layer, name);
  st.layersApplied = true;
}

// ---- Resources ----

std::string Resources::AssetsDir() { return CurrentResourceState().assetsDir; }

void Resources::ApplyProjectLayers() { EnsureProjectLayers(); }

std::shared_ptr<void> Resources::LoadUntyped(const std::string& path, std::type_index type) {
  std::string error;
  FindResult r;
  std::shared_ptr<void> a = FindAssetImpl(path, type, &error, &r);
  // A missing asset is a warning, a listed one that fails to load is an error; both return null.
  if (r == FindResult::Missing) LogWarning("Resources: " + error);
  else if (r == FindResult::Failed) LogError("Resources: " + error);
  return a;
}

// Returns null with a warning for an unlisted path, but lets the DataError from TemplateOrThrow
// through when the template is listed and broken.
GameObject* Resources::LoadTemplate(const std::string& path) {
  ResourceState& st = CurrentResourceState();
  if (auto it = st.templates.find(path); it != st.templates.end())
    if (GameObject* g = it->second.get()) return g;
  if (!st.manifest.Find(path, ".json")) {
    LogWarning("Resources: no template \"" + path + "\"");
    return nullptr;
  }
  return TemplateOrThrow(path);
}

bool Resources::Exists(const std::string& path) {
  ResourceState& st = CurrentResourceState();
  if (st.manifest.byStem.count(path) || st.manifest.byEntry.count(path)) return true;
  // The stem index cuts at the last dot, so this loop is what finds registered extensions with two
  // dots: "X" with ".meta.json" matches X.meta.json, whose stem is "X.meta".
  for (const std::string& ext : AllExtensions())
    if (st.manifest.Find(path, ext)) return true;
  return false;
}

std::vector<std::string> Resources::List(const std::string& folder) {
  ResourceState& st = CurrentResourceState();
  std::string prefix = folder;
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  // The slash limits matches to the folder itself: "Levels" lists Levels/a.json but not
  // LevelsOld/a.json. An empty folder name lists everything.
  if (!prefix.empty()) prefix += '/';
  std::vector<std::string> out;
  for (const std::string& e : st.manifest.entries)
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  return out;
}

std::string Resources::FilePath(const std::string& path, const std::string& ext) {
  ResourceState& st = CurrentResourceState();
  const std::string* entry = st.manifest.Find(path, NormalizeExtension(ext));
  return entry ? st.assetsDir + "/Resources/" + *entry : std::string();
}

size_t Resources::UnloadUnusedAssets() {
  ResourceState& st = CurrentResourceState();
  // A count of 1 means the cache is the sole owner. An asset held by another cached asset may need
  // a second call, after its holder has gone.
  return std::erase_if(st.cache, [](const auto& kv) { return kv.second.use_count() == 1; });
}

void Resources::RegisterLoaderUntyped(std::type_index type, std::vector<std::string> extensions, UntypedLoader loader) {
  LoaderRegistry& r = Loaders();
  std::lock_guard lock(r.mutex);
  auto& list = r.byType[type];
  for (std::string& ext : extensions) {
    std::string e = NormalizeExtension(std::move(ext));
    // Skips an empty extension and a lone dot.
    if (e.size() < 2) continue;
    list.push_back({e, loader});
  }
}

void Resources::QueueAsync(std::shared_ptr<ResourceRequestBase> request, std::function<std::shared_ptr<void>()> load) {
  ResourceState& st = CurrentResourceState();
  st.pending.push_back({std::move(request), std::move(load), Engine::Current().timeState().frameCount});
}

}  // namespace engine
