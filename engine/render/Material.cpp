/*
 * Keeps a material's properties in one list searched from the front, where a name occurs at most
 * once and has one kind at a time. Setters go through Ensure, which finds or appends the entry;
 * getters go through Find and give a neutral value when the name is absent or has another kind.
 * FromJson uses the same constructor and setters, so the shader's starting properties come first
 * and the document's values overwrite or extend them. The default materials at the end live in
 * slots of the render world.
 */
#include "engine/render/Material.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/math/ColorUtility.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// Atomic, so materials built on different threads still get different ids; it starts at 1, leaving
// 0 unused.
std::atomic<uint64_t> g_nextMaterialId{1};
// The order is the priority in tint(): a "Lit" material starts with both of the first two names,
// so its "_BaseColor" decides and "_Color" is not read.
constexpr const char* kTintNames[] = {"_BaseColor", "_Color", "_TintColor", "_Colore"};
}  // namespace

Material::Material(std::string shader) : shader_(std::move(shader)), id_(g_nextMaterialId++) {
  // Read from the member because the parameter has already been moved from.
  name = shader_;
  auto color = [&](const char* n) { Ensure(n, Kind::Color).color = Color::white(); };
  // The entry exists with a null texture, so HasTexture is true while GetTexture still returns
  // null.
  auto tex = [&](const char* n) { Ensure(n, Kind::Texture); };
  if (shader_ == "Lit" || shader_ == "Standard") {
    color("_BaseColor");
    color("_Color");
    tex("_MainTex");
  } else if (shader_ == "Particles") {
    color("_TintColor");
    color("_Color");
    tex("_MainTex");
  } else {
    color("_Color");
    tex("_MainTex");
  }
}

// The property list is copied but its textures are shared pointers, so both materials refer to the
// same texture objects.
Material::Material(const Material& o) : name(o.name), shader_(o.shader_), id_(g_nextMaterialId++), props_(o.props_) {}

// The id stays as it was: it belongs to the object, not to the contents assigned to it.
Material& Material::operator=(const Material& o) {
  if (this != &o) {
    name = o.name;
    shader_ = o.shader_;
    props_ = o.props_;
  }
  return *this;
}

const Material::Prop* Material::Find(std::string_view prop) const {
  for (const auto& p : props_)
    if (p.name == prop) return &p;
  return nullptr;
}
Material::Prop* Material::Find(std::string_view prop) {
  for (auto& p : props_)
    if (p.name == prop) return &p;
  return nullptr;
}
// Setting a property with another kind converts it in place: after SetFloat on "_Color",
// GetColor("_Color") reads clear and tint() passes over it. The returned reference must be used at
// once, since a later append can move the list's storage.
Material::Prop& Material::Ensure(std::string_view prop, Kind kind) {
  if (Prop* p = Find(prop)) {
    p->kind = kind;
    return *p;
  }
  props_.push_back(Prop{std::string(prop), kind, Color::clear(), 0.0f, nullptr});
  return props_.back();
}

bool Material::HasProperty(std::string_view prop) const { return Find(prop) != nullptr; }
bool Material::HasColor(std::string_view prop) const {
  const Prop* p = Find(prop);
  return p && p->kind == Kind::Color;
}
bool Material::HasFloat(std::string_view prop) const {
  const Prop* p = Find(prop);
  return p && p->kind == Kind::Float;
}
bool Material::HasTexture(std::string_view prop) const {
  const Prop* p = Find(prop);
  return p && p->kind == Kind::Texture;
}

Color Material::GetColor(std::string_view prop) const {
  const Prop* p = Find(prop);
  return p && p->kind == Kind::Color ? p->color : Color::clear();
}
void Material::SetColor(std::string_view prop, const Color& c) { Ensure(prop, Kind::Color).color = c; }
float Material::GetFloat(std::string_view prop) const {
  const Prop* p = Find(prop);
  return p && p->kind == Kind::Float ? p->value : 0.0f;
}
void Material::SetFloat(std::string_view prop, float v) { Ensure(prop, Kind::Float).value = v; }
std::shared_ptr<Texture> Material::GetTexture(std::string_view prop) const {
  const Prop* p = Find(prop);
  return p && p->kind == Kind::Texture ? p->texture : nullptr;
}
void Material::SetTexture(std::string_view prop, std::shared_ptr<Texture> t) {
  Ensure(prop, Kind::Texture).texture = std::move(t);
}

Color Material::tint() const {
  for (const char* n : kTintNames)
    if (const Prop* p = Find(n); p && p->kind == Kind::Color) return p->color;
  return Color::white();
}

bool Material::lit() const { return shader_ == "Lit" || shader_ == "Standard"; }

std::vector<std::string> Material::GetPropertyNames() const {
  std::vector<std::string> out;
  for (const auto& p : props_) out.push_back(p.name);
  return out;
}

// Works on a fresh material, so a failure halfway through drops it whole and the caller never sees
// a partly filled one.
std::shared_ptr<Material> Material::FromJson(std::string_view jsonText, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
    if (error) *error = why;
    return nullptr;
  };
  // The last two arguments turn exceptions off, so bad text gives a discarded value tested below,
  // and let the parser accept comments.
  auto j = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) return fail("a material is a JSON object");
  std::string shader = "Sprites/Default";
  if (j.contains("shader")) {
    if (!j["shader"].is_string()) return fail("\"shader\" must be a text");
    shader = j["shader"].get<std::string>();
  }
  auto m = std::make_shared<Material>(shader);
  // A "name" that is not a text is ignored instead of failing; the caller's name is used then.
  m->name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::move(name);
  if (j.contains("colors")) {
    if (!j["colors"].is_object()) return fail("\"colors\" must be an object");
    for (auto& [k, v] : j["colors"].items()) {
      Color c;
      if (v.is_string()) {
        if (!ColorUtility::TryParseHtmlString(v.get<std::string>(), &c)) return fail("colors." + k + ": not a colour");
      } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (auto& e : v)
          if (!e.is_number()) return fail("colors." + k + ": not a colour");
        // Alpha defaults to opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1). Values are not clamped
        // here.
        c = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f);
      } else {
        return fail("colors." + k + ": not a colour");
      }
      m->SetColor(k, c);
    }
  }
  // Runs after the colours, so a name listed in both objects ends up as a float.
  if (j.contains("floats")) {
    if (!j["floats"].is_object()) return fail("\"floats\" must be an object");
    for (auto& [k, v] : j["floats"].items()) {
      if (!v.is_number()) return fail("floats." + k + ": not a number");
      m->SetFloat(k, v.get<float>());
    }
  }
  return m;
}

// ---- per-context defaults ----

namespace {
// Takes the slot by reference so that the new material stays in it; shader and name matter only
// while the slot is empty.
std::shared_ptr<Material>& Slot(std::shared_ptr<Material>& s, const char* shader, const char* name) {
  if (!s) {
    s = std::make_shared<Material>(shader);
    s->name = name;
  }
  return s;
}
}  // namespace

std::shared_ptr<Material> DefaultMaterials::Sprite() {
  return Slot(render_detail::World().defaultSprite, "Sprites/Default", "Sprites-Default");
}
// Same shader as the sprite default but a separate slot, so changing one leaves the other alone.
std::shared_ptr<Material> DefaultMaterials::Line() {
  return Slot(render_detail::World().defaultLine, "Sprites/Default", "Default-Line");
}
std::shared_ptr<Material> DefaultMaterials::Mesh() {
  return Slot(render_detail::World().defaultMesh, "Lit", "Default-Material");
}
std::shared_ptr<Material> DefaultMaterials::Particle() {
  return Slot(render_detail::World().defaultParticle, "Particles", "Default-Particle");
}
std::shared_ptr<Material> DefaultMaterials::Text() {
  return Slot(render_detail::World().defaultText, "Text", "Font Material");
}

}  // namespace engine
