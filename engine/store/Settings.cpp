#include "engine/store/Settings.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/store/Files.h"

namespace engine {
namespace {

struct SettingsState {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> file;
  std::map<std::string, std::string, std::less<>> overrides;
};

SettingsState& State() {
  static SettingsState s;
  return s;
}

void Flatten(const nlohmann::json& node, const std::string& prefix,
             std::map<std::string, std::string, std::less<>>& out) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const nlohmann::json& v = it.value();
    if (v.is_object()) {
      Flatten(v, key, out);
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else if (!v.is_null()) {
      out[key] = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
}

std::optional<std::string> FromEnvironment(const std::string& key) {
  std::string name = "LUDO_SETTING_" + key;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  return std::nullopt;
}

std::optional<std::string> Lookup(const std::string& key) {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  }
  if (auto env = FromEnvironment(key)) return env;
  std::lock_guard lock(s.mutex);
  if (auto it = s.file.find(key); it != s.file.end()) return it->second;
  return std::nullopt;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

void Settings::Load(const std::string& jsonPath) {
  std::map<std::string, std::string, std::less<>> values;
  std::string text, error;
  if (Files::Exists(jsonPath)) {
    if (!Files::ReadAll(jsonPath, text, &error)) {
      LogError("Settings: " + error + "; using the defaults");
    } else {
      nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
      if (doc.is_discarded()) {
        // Parse again for the position of the fault; only this path throws.
        std::string why = "not valid JSON";
        try {
          nlohmann::json again = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
          why = e.what();
        }
        LogError("Settings: cannot read " + jsonPath + ": " + why + "; using the defaults");
      } else if (!doc.is_object()) {
        LogError("Settings: cannot read " + jsonPath + ": the file must hold one JSON object; using the defaults");
      } else {
        Flatten(doc, "", values);
      }
    }
  }
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.file.swap(values);
}

void Settings::SetOverride(const std::string& key, const std::string& value) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.overrides[key] = value;
}

std::string Settings::Get(const std::string& key, const std::string& def) {
  auto v = Lookup(key);
  return v ? *v : def;
}

int Settings::GetInt(const std::string& key, int def) {
  auto v = Lookup(key);
  if (!v) return def;
  std::string_view t = Trim(*v);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int out = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) {
    LogWarning("Settings: \"" + key + "\" is not an integer (\"" + *v + "\"); using " + std::to_string(def));
    return def;
  }
  return out;
}

bool Settings::GetBool(const std::string& key, bool def) {
  auto v = Lookup(key);
  if (!v) return def;
  std::string t(Trim(*v));
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off") return false;
  LogWarning("Settings: \"" + key + "\" is not true or false (\"" + *v + "\"); using " + (def ? "true" : "false"));
  return def;
}

void Settings::Reset() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.file.clear();
  s.overrides.clear();
}

}  // namespace engine
