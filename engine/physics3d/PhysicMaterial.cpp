/*
 * Turns JSON text into a PhysicMaterial and registers a file loader for it with Resources. The
 * loader reads the whole file, passes the text to FromJson and puts the file path in front of its
 * message on failure. FromJson stops at the first problem, so a caller gets a complete material or
 * nullptr.
 */
#include "engine/physics3d/PhysicMaterial.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/scene/Resources.h"

namespace engine {

std::shared_ptr<PhysicMaterial> PhysicMaterial::FromJson(const std::string& text, std::string* error) {
  auto fail = [error](std::string message) -> std::shared_ptr<PhysicMaterial> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  // The flags turn a parse error into a discarded value instead of an exception, and allow
  // comments in the text.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object()) return fail("a physic material is a JSON object");
  auto m = std::make_shared<PhysicMaterial>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    float* target = key == "dynamicFriction" ? &m->dynamicFriction
                    : key == "staticFriction" ? &m->staticFriction
                    : key == "bounciness"     ? &m->bounciness
                                              : nullptr;
    if (key == "name") {
      if (!it->is_string()) return fail("name: expected a string");
      m->name = it->get<std::string>();
      continue;
    }
    if (!target) return fail("unknown field \"" + key + "\"");
    if (!it->is_number()) return fail(key + ": expected a number");
    *target = it->get<float>();
  }
  // The checks run after the loop on the finished material, and their negated form would refuse
  // NaN as well.
  if (!(m->dynamicFriction >= 0)) return fail("dynamicFriction must not be negative");
  if (!(m->staticFriction >= 0)) return fail("staticFriction must not be negative");
  if (!(m->bounciness >= 0 && m->bounciness <= 1)) return fail("bounciness must be between 0 and 1");
  if (error) error->clear();
  return m;
}

namespace {

// Resources: "Materiali/Gomma.physicMaterial" is found as "Materiali/Gomma".
std::shared_ptr<PhysicMaterial> LoadPhysicMaterial(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file + ": cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  auto m = PhysicMaterial::FromJson(text.str(), &why);
  if (!m) {
    if (error) *error = file + ": " + why;
    return nullptr;
  }
  // An unnamed material takes the file name without extension: "Materiali/Gomma.physicMaterial"
  // gives "Gomma".
  if (m->name.empty()) m->name = std::filesystem::path(file).stem().string();
  return m;
}

// The comma expression registers the loader during static initialisation; the bool exists only to
// make that happen.
const bool g_physicMaterialLoader = (Resources::RegisterLoader<PhysicMaterial>({".physicMaterial"}, &LoadPhysicMaterial), true);

}  // namespace

}  // namespace engine
