/*
 * Parses surface materials from JSON and registers a resource loader for their files. The loader
 * reads a file, passes its text to FromJson, and on success names the material after the file.
 * Parsing is strict: the first bad key or value rejects the whole document.
 */
#include "engine/physics2d/PhysicsMaterial2D.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Returns false so that a check can report and fail in one statement; a null error just drops the
// message.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Writes to out only on success; key serves only the message.
bool ReadValue(const nlohmann::json& v, const char* key, float& out, std::string* error) {
  if (!v.is_number()) return Fail(error, std::string("\"") + key + "\" must be a number");
  double d = v.get<double>();
  if (!std::isfinite(d) || d < 0) return Fail(error, std::string("\"") + key + "\" must not be negative");
  out = static_cast<float>(d);
  return true;
}

}  // namespace

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::FromJson(const std::string& text, std::string* error) {
  // The flags turn exceptions off, so bad text gives a discarded value, and let comments in the
  // file be skipped.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) {
    Fail(error, "not valid JSON");
    return nullptr;
  }
  if (!doc.is_object()) {
    Fail(error, "expected an object with \"friction\" and \"bounciness\"");
    return nullptr;
  }
  // Starts from the defaults, so {"friction": 0.6} keeps bounciness 0.
  auto m = std::make_shared<PhysicsMaterial2D>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "friction") {
      if (!ReadValue(it.value(), "friction", m->friction, error)) return nullptr;
    } else if (it.key() == "bounciness") {
      if (!ReadValue(it.value(), "bounciness", m->bounciness, error)) return nullptr;
    } else {
      Fail(error, "unknown key \"" + it.key() + "\"");
      return nullptr;
    }
  }
  return m;
}

namespace {

// ".physicsMaterial2D" resources load as materials named after their file.
struct MaterialLoader {
  MaterialLoader() {
    Resources::RegisterLoader<PhysicsMaterial2D>(
        {".physicsMaterial2D"}, [](const std::string& file, std::string* error) -> std::shared_ptr<PhysicsMaterial2D> {
          std::ifstream in(file, std::ios::binary);
          if (!in) {
            if (error) *error = "cannot read " + file;
            return nullptr;
          }
          std::stringstream ss;
          ss << in.rdbuf();
          // A local message, so the file name can be put in front of it.
          std::string why;
          auto m = PhysicsMaterial2D::FromJson(ss.str(), &why);
          if (!m) {
            if (error) *error = file + ": " + why;
            return nullptr;
          }
          // "ice.physicsMaterial2D" is named "ice".
          m->name = std::filesystem::path(file).stem().string();
          return m;
        });
  }
};
// Constructing this object during static initialization is what registers the loader.
const MaterialLoader g_materialLoader;

}  // namespace

}  // namespace engine
