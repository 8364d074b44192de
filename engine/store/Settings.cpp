/*
 * Keeps two process-wide maps of text values, one filled from a JSON file and one set key by key,
 * and answers typed reads from them. Load flattens the JSON into dotted keys and swaps the result
 * in as a whole. The getters go through Lookup, which tries the overrides, then the environment,
 * then the file, and GetInt and GetBool convert the text anew at each read. One mutex guards both
 * maps. Text that does not convert is logged and answered with the caller's default.
 */
#include "engine/store/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>

#include "engine/base/BoundedRead.h"
#include "engine/base/Log.h"
#include "engine/store/Files.h"

namespace engine {
namespace {

struct SettingsState {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> file;
  std::map<std::string, std::string, std::less<>> overrides;
};

// The state is built at the first call, and C++ makes that step thread-safe, so it can also be
// used from the initializers of other statics.
SettingsState& State() {
  static SettingsState s;
  return s;
}

// Recurses into objects, joining names with dots: {"ads": {"banner": {"fill": true}}} becomes
// "ads.banner.fill" = "true". An empty object leaves no entry. When the file holds both spellings
// of a key, the later one visited wins; nlohmann::json visits members in key order, so
// "net.offline" comes after "net" and replaces the nested value.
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
      // Numbers, booleans and also arrays end here and are kept as compact JSON text. The replace
      // handler keeps dump from throwing on invalid UTF-8.
      out[key] = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
}

// A variable that is set but empty counts as found, so it hides the file's value. The result is
// copied at once because the pointer from getenv may not outlive a later change of the
// environment.
std::optional<std::string> FromEnvironment(const std::string& key) {
  std::string name = "LUDO_SETTING_" + key;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  // Works on the name whose dots are already replaced. The cast to unsigned char is needed because
  // toupper is undefined for negative values.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  return std::nullopt;
}

// Returns a copy, so the value stays valid after the lock is released. The mutex is not held while
// the environment is read; an override set between the two locked blocks is therefore seen by the
// next lookup, not this one.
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

// The result points into the caller's text, which must outlive it. Text of nothing but white space
// gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// Every failure path leaves `values` empty and still reaches the swap, so a missing or broken file
// also drops what an earlier Load read. Overrides are not touched. Reading and parsing happen
// before the mutex is taken, so readers wait only for the swap.
void Settings::Load(const std::string& jsonPath) {
  std::map<std::string, std::string, std::less<>> values;
  std::string text, error;
  if (Files::Exists(jsonPath)) {
    if (!Files::ReadAll(jsonPath, text, &error, kMaxFileBytes)) {
      LogError("Settings: " + error + "; using the defaults");
    } else {
      // With exceptions turned off, bad JSON comes back as a discarded value, which carries no
      // reason; hence the second parse below.
      nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
      if (doc.is_discarded()) {
        // Parse again for the position of the fault; only this path throws.
        std::string why = "not valid JSON";
        try {
          nlohmann::json again = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
          why = Excerpt(e.what(), 200);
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
  // The old entries move into `values`, which was declared before the lock and so is freed after
  // the mutex is released.
  s.file.swap(values);
}

void Settings::SetOverride(const std::string& key, const std::string& value) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The key is stored unchecked, known or not, and a second value for the same key replaces the
  // first.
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
  // from_chars accepts a minus sign but neither a plus sign nor leading spaces, so both are
  // removed first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int out = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  // The whole text must be used up: "12px" stops at 'p' and "3.0" at the dot, so both give the
  // default. A number outside the range of int sets ec and does the same.
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) {
    LogWarning("Settings: \"" + key + "\" is not an integer (\"" + Excerpt(*v) + "\"); using " + std::to_string(def));
    return def;
  }
  return out;
}

bool Settings::GetBool(const std::string& key, bool def) {
  auto v = Lookup(key);
  if (!v) return def;
  std::string t(Trim(*v));
  // Lower-casing after the trim lets " Yes " count as "yes". A JSON true arrives here as the text
  // "true", so file values need no separate case.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off") return false;
  LogWarning("Settings: \"" + key + "\" is not true or false (\"" + Excerpt(*v) + "\"); using " + (def ? "true" : "false"));
  return def;
}

const std::vector<std::string>& Settings::KnownKeys() {
  static const std::vector<std::string> keys = {
      "net.makerHost", "net.metricsHost", "net.connectivityProbeUrl", "links.store", "links.terms",
      "links.privacy", "links.suggestionMail", "ads.unit.GameFinished", "ads.unit.InGame", "ads.unit.PremiumGame",
      "net.offline", "LUDO_LANGUAGE", "remoteConfig.url", "remoteConfig.timeoutSeconds", "services.dependencies",
      "notifications.launchData", "notifications.permission", "ads.adapters", "ads.fill", "ads.error",
      "ads.latencySeconds", "ads.showFails", "ads.rewardSeconds", "ads.paidValueMicros", "ads.banner.fill",
      "ads.banner.latencySeconds", "ads.interstitial.fill", "ads.interstitial.latencySeconds", "ads.rewarded.fill",
      "ads.rewarded.latencySeconds", "links.website", "promo.siblingPackage", "promo.calmirto.linkAndroid",
      "promo.calmirto.linkIOS", "promo.nembrio.linkAndroid", "promo.nembrio.linkIOS",
  };
  return keys;
}

bool Settings::IsKnownKey(const std::string& key) {
  const auto& keys = KnownKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<std::string> Settings::NearestKeys(const std::string& key, size_t count) {
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  // Edit distance of two short texts (the key is cut first: only its start can be a near miss).
  auto distance = [&](std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
      // Keeps the previous row's value at j-1, which the loop has already overwritten by the time
      // column j needs it.
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= b.size(); ++j) {
        const size_t up = row[j];
        const bool same = lower(static_cast<unsigned char>(a[i - 1])) == lower(static_cast<unsigned char>(b[j - 1]));
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
        diagonal = up;
      }
    }
    return row[b.size()];
  };
  const std::string_view probe = std::string_view(key).substr(0, 128);
  const auto& keys = KnownKeys();
  std::vector<std::pair<size_t, size_t>> ranked;  // distance, index in KnownKeys
  for (size_t i = 0; i < keys.size(); ++i) ranked.emplace_back(distance(probe, keys[i]), i);
  // The pairs start in KnownKeys order and only the distance is compared, so the sort must be
  // stable to keep ties in that order.
  std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  // A `count` larger than the list returns every known key.
  for (size_t i = 0; i < ranked.size() && out.size() < count; ++i) out.push_back(keys[ranked[i].second]);
  return out;
}

void Settings::Reset() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.file.clear();
  s.overrides.clear();
}

}  // namespace engine
