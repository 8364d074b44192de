/*
 * Registers one loader per asset type with the resources module, together with the file extensions
 * it answers to; when that module's header is absent, registering does nothing. The mesh, render
 * texture and material loaders share a contract: they return null on failure and, if the caller
 * passed an error string, write the file path and the reason into it. They read the whole file
 * first, then interpret it as JSON. Registration takes effect once per process, whether the static
 * initialiser at the end or RenderWorld's constructor asks first.
 */
#include "engine/render/RenderAssets.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/Font.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#if __has_include("engine/scene/Resources.h")
#include "engine/scene/Resources.h"
// Defined only when the header above is found; RegisterRenderAssets tests it to decide whether it
// has a body.
#define LUDO_RENDER_HAS_RESOURCES 1
#endif

namespace engine {

namespace {
// Callers must test ok, not the returned text: an empty string does not by itself say whether the
// read failed. The error string may be null and is written only on failure.
std::string ReadText(const std::string& file, std::string* error, bool& ok) {
  std::vector<unsigned char> bytes;
  ok = render_detail::ReadFileBytes(file, bytes);
  if (!ok && error) *error = file + ": cannot read the file";
  return std::string(bytes.begin(), bytes.end());
}

// Accepts two forms: {"primitive": "Cube"}, which ignores any other key, or explicit "vertices"
// and "triangles" with optional "uv" and "colors".
std::shared_ptr<Mesh> LoadMeshFile(const std::string& file, std::string* error) {
  bool ok = false;
  std::string text = ReadText(file, error, ok);
  if (!ok) return nullptr;
  auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
    if (error) *error = file + ": " + why;
    return nullptr;
  };
  // The last two arguments make a syntax error give a discarded value instead of an exception, and
  // let the file contain comments.
  auto j = nlohmann::json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) return fail("a mesh is a JSON object");
  // Missing keys and values of the wrong type throw from at() and get(); the catch below turns
  // them into the same null result and message as the explicit checks.
  try {
    if (j.contains("primitive")) {
      std::string p = j["primitive"].get<std::string>();
      // The order must match PrimitiveType, because the position is cast to it: "Cube" is found at
      // 3 and becomes the enumerator with value 3.
      const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
      for (int i = 0; i < 6; ++i)
        if (p == names[i]) return Mesh::Primitive(static_cast<PrimitiveType>(i));
      return fail("unknown primitive \"" + p + "\"");
    }
    auto m = std::make_shared<Mesh>();
    m->name = std::filesystem::path(file).stem().string();
    for (auto& v : j.at("vertices")) m->vertices.push_back(Vector3(v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()));
    m->triangles = j.at("triangles").get<std::vector<int>>();
    if (m->triangles.size() % 3) return fail("\"triangles\" needs three indices per triangle");
    // Runs after the vertices are read, since it compares with their count: with 4 vertices,
    // indices 0 to 3 pass and 4 is refused.
    for (int t : m->triangles)
      if (t < 0 || t >= m->vertexCount()) return fail("a triangle refers to vertex " + std::to_string(t) + ", which does not exist");
    if (j.contains("uv"))
      for (auto& v : j["uv"]) m->uv.push_back(Vector2(v.at(0).get<float>(), v.at(1).get<float>()));
    if (j.contains("colors"))
      for (auto& v : j["colors"])
        m->colors.push_back(Color(v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f));
    // Normals and bounds are not read from the file, so they are derived here, once vertices and
    // triangles are complete.
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

std::shared_ptr<RenderTexture> LoadRenderTextureFile(const std::string& file, std::string* error) {
  bool ok = false;
  std::string text = ReadText(file, error, ok);
  if (!ok) return nullptr;
  auto j = nlohmann::json::parse(text, nullptr, false, true);
  // Both sizes stay 0 unless the JSON is a valid object with two integers, so the single range
  // check below also rejects broken JSON, missing keys and a width such as 540.5.
  int w = 0, h = 0;
  if (!j.is_discarded() && j.is_object() && j.contains("width") && j.contains("height") && j["width"].is_number_integer() &&
      j["height"].is_number_integer()) {
    w = j["width"].get<int>();
    h = j["height"].get<int>();
  }
  if (w < 1 || h < 1 || w > 8192 || h > 8192) {
    if (error) *error = file + ": a render texture is {\"width\": 1..8192, \"height\": 1..8192}";
    return nullptr;
  }
  auto rt = std::make_shared<RenderTexture>(w, h);
  rt->name = std::filesystem::path(file).stem().string();
  if (j.contains("filterMode") && j["filterMode"] == "Point") rt->filterMode = FilterMode::Point;
  return rt;
}

std::shared_ptr<Font> LoadFontFile(const std::string& file, std::string* error) {
  auto f = Font::Load(file, error);
  if (!f) return nullptr;
  namespace fs = std::filesystem;
  fs::path p(file);
  // The bold face is looked for beside the regular one: Sans.ttf is paired with Sans-Bold.ttf.
  fs::path bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
  // With an error code, exists() reports a failed lookup as false instead of throwing, and the
  // font loads without a bold face.
  std::error_code ec;
  if (fs::exists(bold, ec)) f->SetBoldFace(Font::Load(bold.string()));
  return f;
}

std::shared_ptr<Material> LoadMaterialFile(const std::string& file, std::string* error) {
  bool ok = false;
  std::string text = ReadText(file, error, ok);
  if (!ok) return nullptr;
  std::string why;
  // The reason is collected in a local string so that the file path can be put before it.
  auto m = Material::FromJson(text, std::filesystem::path(file).stem().string(), &why);
  if (!m && error) *error = file + ": " + why;
  return m;
}
}  // namespace

void RegisterRenderAssets() {
#ifdef LUDO_RENDER_HAS_RESOURCES
  // A function-local static runs its initialiser once, even with concurrent callers, so later
  // calls register nothing again.
  static const bool done = [] {
    Resources::RegisterLoader<Sprite>({".svg", ".png", ".jpg"}, [](const std::string& f, std::string* e) { return LoadSpriteFile(f, e); });
    Resources::RegisterLoader<Texture2D>({".png", ".jpg"}, [](const std::string& f, std::string* e) { return LoadTextureFile(f, e); });
    // The same extensions are registered under Texture as well, so these files can be requested by
    // either type.
    Resources::RegisterLoader<Texture>({".png", ".jpg"}, [](const std::string& f, std::string* e) -> std::shared_ptr<Texture> {
      return LoadTextureFile(f, e);
    });
    Resources::RegisterLoader<Font>({".ttf"}, [](const std::string& f, std::string* e) { return LoadFontFile(f, e); });
    Resources::RegisterLoader<Material>({".mat"}, [](const std::string& f, std::string* e) { return LoadMaterialFile(f, e); });
    Resources::RegisterLoader<Mesh>({".mesh"}, [](const std::string& f, std::string* e) { return LoadMeshFile(f, e); });
    Resources::RegisterLoader<RenderTexture>({".renderTexture"},
                                             [](const std::string& f, std::string* e) { return LoadRenderTextureFile(f, e); });
    return true;
  }();
  (void)done;
#endif
}

// The loaders are in place before any scene or template is read.
static const bool g_renderAssetsRegistered = (RegisterRenderAssets(), true);

}  // namespace engine
