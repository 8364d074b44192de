#pragma once
// Authored resources.
//
// Every file under a folder named Resources/ anywhere in the source tree is gathered by the build
// into <assets>/Resources/, and <assets>/manifest.txt lists them (one path a line, relative to
// Resources/, with its extension): an app package cannot be listed at run time, so the manifest is
// the only index, and only files it lists are ever opened.
//
// A resource is named by its path without extension ("Tris/Cella"). Each asset type has loaders
// registered for some extensions; Load<T> tries them in registration order. Loaded assets are
// cached per engine context, per path and type.
//
// The asset folder: EngineOptions::assetsDir, else the environment variable LUDO_ASSETS, else
// <executable dir>/../assets, else ./assets.
//
// Built in: TextAsset (.txt, .json, .bytes, .csv) and templates (authored object trees, see
// TemplateLoader.h), also reachable as Load<GameObject>. Other modules add kinds:
//   Resources::RegisterLoader<Sprite>({".svg", ".png"}, [](const std::string& file, std::string* error) {...});
// Main thread only, except RegisterLoader (static initialisers).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

// The text and bytes of a .txt, .json, .bytes or .csv resource.
struct TextAsset {
  std::string name;                  // file name without folder and extension
  std::string text;                  // the bytes as text, a UTF-8 byte-order mark dropped
  std::vector<unsigned char> bytes;  // the file as it is
};

// An asynchronous load. It completes on a later frame, from a frame hook on the main thread.
class ResourceRequestBase {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }

 protected:
  friend class Resources;
  friend struct ResourceState;
  bool done_ = false;
  std::shared_ptr<void> asset_;
};

template <class T>
class ResourceRequest : public ResourceRequestBase {
 public:
  // The loaded asset once done; nullptr while loading or when the resource is missing.
  std::shared_ptr<T> asset() const { return std::static_pointer_cast<T>(asset_); }
};

class Resources {
 public:
  using UntypedLoader = std::function<std::shared_ptr<void>(const std::string& file, std::string* error)>;

  // The largest authored text file read (a scene, template, level, text asset or the manifest);
  // a larger one fails to load with a message naming the cap.
  static constexpr size_t kMaxFileBytes = size_t{32} << 20;

  // The asset folder of the current engine context (holds manifest.txt and Resources/).
  static std::string AssetsDir();

  // The asset of type T at `path` (no extension); cached. nullptr and a warning when there is no
  // such resource, nullptr and an error when its loader fails. Templates (T = GameObject) throw
  // DataError when the file is broken; the pointer is the template's root, owned by the engine.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    if constexpr (std::is_same_v<T, GameObject>) {
      GameObject* g = LoadTemplate(path);
      return g ? std::shared_ptr<GameObject>(std::shared_ptr<void>(), g) : nullptr;
    } else {
      return std::static_pointer_cast<T>(LoadUntyped(path, typeid(T)));
    }
  }

  // Completes on a later frame (the load itself happens then, on the main thread).
  template <class T>
  static std::shared_ptr<ResourceRequest<T>> LoadAsync(const std::string& path) {
    auto request = std::make_shared<ResourceRequest<T>>();
    QueueAsync(request, [path]() -> std::shared_ptr<void> { return Load<T>(path); });
    return request;
  }

  // The root of the inactive in-memory template authored at `path` (a .json object tree); built
  // once per context. nullptr and a warning when missing; DataError when the file is broken.
  static GameObject* LoadTemplate(const std::string& path);

  // True when the manifest lists a resource at `path` (any extension).
  static bool Exists(const std::string& path);
  // Every manifest entry (relative path with extension) inside `folder` ("" = all), in manifest
  // order.
  static std::vector<std::string> List(const std::string& folder);
  // The file of the resource `path` with extension `ext` (".ttf" or "ttf"); "" when not listed.
  static std::string FilePath(const std::string& path, const std::string& ext);

  // Applies the project's layer names (Settings/Layers.json, {"8": "Giocatore", ...}) to
  // engine::Layers once per context, when the file exists. The loaders call it before their first
  // build; code that asks for layer names before any load may call it. Throws DataError when the
  // file is malformed.
  static void ApplyProjectLayers();

  // Drops cached assets that nobody else holds; returns how many. Templates stay: handles to
  // them are weak and cannot be counted.
  static size_t UnloadUnusedAssets();

  // Adds a loader for assets of type T read from files with these extensions. A loader returns
  // nullptr and sets *error on failure; it may also throw.
  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions,
                             std::function<std::shared_ptr<T>(const std::string& file, std::string* error)> loader) {
    RegisterLoaderUntyped(typeid(T), std::move(extensions),
                          [loader](const std::string& file, std::string* error) -> std::shared_ptr<void> {
                            return loader(file, error);
                          });
  }

  // Untyped forms behind the templates above.
  static std::shared_ptr<void> LoadUntyped(const std::string& path, std::type_index type);
  static void RegisterLoaderUntyped(std::type_index type, std::vector<std::string> extensions, UntypedLoader loader);
  static void QueueAsync(std::shared_ptr<ResourceRequestBase> request, std::function<std::shared_ptr<void>()> load);
};

}  // namespace engine
