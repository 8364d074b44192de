#pragma once
// Materials: named properties (colours, floats, textures) read by the renderers.
//
// A material is an asset shared by every renderer that uses it; Renderer::material() gives a
// renderer its own copy on first access. Copying a material makes a new material with the same
// properties. A material has the properties its shader starts it with plus any set on it
// (Set* adds a property that is missing). Colour properties in use: "_Color", "_BaseColor",
// "_TintColor", "_Colore"; the main picture is "_MainTex".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;

class Material {
 public:
  // A material of the named shader, with that shader's default properties:
  //   "Sprites/Default"  _Color, _MainTex         (sprites, lines, trails)
  //   "Lit"              _BaseColor, _Color, _MainTex, lit by the scene light (meshes)
  //   "Unlit"            _Color, _MainTex          (meshes without lighting)
  //   "Particles"        _TintColor, _Color, _MainTex
  //   "Text"             _Color, _MainTex
  // Any other name starts with _Color and _MainTex.
  explicit Material(std::string shader = "Sprites/Default");
  Material(const Material& o);  // a new material with the same properties
  Material& operator=(const Material& o);

  std::string name;
  const std::string& shader() const { return shader_; }
  uint64_t materialId() const { return id_; }  // unique in the process

  bool HasProperty(std::string_view prop) const;
  bool HasColor(std::string_view prop) const;
  bool HasFloat(std::string_view prop) const;
  bool HasTexture(std::string_view prop) const;

  // Missing properties read as clear (colour), 0 (float) or none (texture).
  Color GetColor(std::string_view prop) const;
  void SetColor(std::string_view prop, const Color& c);
  float GetFloat(std::string_view prop) const;
  void SetFloat(std::string_view prop, float v);
  int GetInt(std::string_view prop) const { return static_cast<int>(GetFloat(prop)); }
  void SetInt(std::string_view prop, int v) { SetFloat(prop, static_cast<float>(v)); }
  std::shared_ptr<Texture> GetTexture(std::string_view prop) const;
  void SetTexture(std::string_view prop, std::shared_ptr<Texture> t);

  // "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  // "_MainTex".
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  // The tint the renderers apply: the first of "_BaseColor", "_Color", "_TintColor", "_Colore"
  // that the material has; white when it has none.
  Color tint() const;
  // Whether meshes drawn with it are lit ("Lit" and "Standard" shaders).
  bool lit() const;

  // Every property name, in the order they were added.
  std::vector<std::string> GetPropertyNames() const;

  // Reads {"shader": "...", "name": "...", "colors": {"_Color": [r, g, b, a] | "#RRGGBB"},
  // "floats": {...}} (textures are set by code). Null and *error on a malformed document.
  static std::shared_ptr<Material> FromJson(std::string_view jsonText, std::string name, std::string* error = nullptr);

 private:
  enum class Kind : uint8_t { Color, Float, Texture };
  struct Prop {
    std::string name;
    Kind kind;
    Color color;
    float value = 0;
    std::shared_ptr<Texture> texture;
  };
  const Prop* Find(std::string_view prop) const;
  Prop* Find(std::string_view prop);
  Prop& Ensure(std::string_view prop, Kind kind);

  std::string shader_;
  uint64_t id_ = 0;
  std::vector<Prop> props_;
};

// The default materials of the current engine context (one each, created on first use; a game
// that changes one changes every renderer still using it, as with any shared material).
struct DefaultMaterials {
  static std::shared_ptr<Material> Sprite();
  static std::shared_ptr<Material> Line();
  static std::shared_ptr<Material> Mesh();
  static std::shared_ptr<Material> Particle();
  static std::shared_ptr<Material> Text();
};

}  // namespace engine
