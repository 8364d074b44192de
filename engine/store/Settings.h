#pragma once
// Settings: the application's one JSON file of settings, with command-line and environment
// overrides.
//
// Where a value comes from, strongest first:
//   1. the command line: SetOverride(key, value), from "--set key=value";
//   2. the environment: LUDO_SETTING_<key with every '.' as '_'>, first exactly as the key is
//      spelt (LUDO_SETTING_net_makerHost), then in capitals (LUDO_SETTING_NET_MAKERHOST);
//   3. the settings file given to Load;
//   4. the caller's default.
//
// The file is one JSON object. Keys are dotted names; a nested object is read as the dotted
// names of its members, so {"net": {"makerHost": "h"}} and {"net.makerHost": "h"} say the same.
// Text values are taken as they are; numbers and true/false as their JSON text; null as absent.
//
// Nothing is sent anywhere by default: every host and address defaults to the empty text, and
// the code that uses one does nothing while it is empty.
//
// Keys in use:
//   net.makerHost             base address of the maker's web host (connection test, downloads)
//   net.metricsHost           address the metrics sink sends its records to
//   net.connectivityProbeUrl  address asked with HEAD by the internet check (expects status 200)
//   links.store               the application's page in the store
//   links.terms               terms of use
//   links.privacy             privacy policy
//   links.suggestionMail      mail address for suggestions
//   ads.unit.GameFinished     interstitial ad unit shown after a game
//   ads.unit.InGame           banner ad unit shown during a game
//   ads.unit.PremiumGame      rewarded video ad unit offered by the tile-matching game
//   promo.siblingPackage      package id of the sibling app (default its authored one)
//   promo.<app>.linkAndroid, promo.<app>.linkIOS
//                             store pages of the promoted apps calmirto and nembrio
//   net.offline               true: the game behaves as if no network were reachable
//   LUDO_LANGUAGE             the language to use instead of the system's (name or number)
//   remoteConfig.*, services.dependencies, notifications.*, ads.* (outcomes of the ad stand-in):
//                             the service stand-ins, each described in its header in engine/services
// A key read anywhere must be listed in KnownKeys, or --set refuses it.
//
// The settings file may hold at most kMaxFileBytes; a larger one is refused like a broken one.
//
// Safe to read from any thread; Load, SetOverride and Reset belong to start-up and tests.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Settings {
 public:
  // Reads the settings file, replacing what an earlier Load read. A missing file leaves only the
  // defaults; a file that is not a JSON object logs one error naming the file and also leaves
  // only the defaults.
  static void Load(const std::string& jsonPath);
  static void SetOverride(const std::string& key, const std::string& value);

  static std::string Get(const std::string& key, const std::string& def = "");
  // A value that is not a whole integer (or not true/false, 1/0, yes/no, on/off) gives `def`.
  static int GetInt(const std::string& key, int def = 0);
  static bool GetBool(const std::string& key, bool def = false);

  // Forgets the file's values and every override (the environment is read at each Get).
  static void Reset();

  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  // The keys in use (the list above), in that order.
  static const std::vector<std::string>& KnownKeys();
  static bool IsKnownKey(const std::string& key);
  // The `count` known keys nearest to `key` in spelling (fewest edits, ignoring case), nearest
  // first; ties keep the order of KnownKeys.
  static std::vector<std::string> NearestKeys(const std::string& key, size_t count = 3);
};

}  // namespace engine
