/*
 * Checks how a setting is looked up through its layers: an override first, then an environment
 * variable, then the loaded JSON file, then the default. Settings and the logger keep static
 * state, so the fixture resets both before and after each test and removes the environment
 * variables it set. Tests write a small file into a temporary folder, load it and read values back
 * by dotted key. Every log line is recorded, so a test can also demand that a load was silent or
 * gave exactly one error.
 */
#include "engine/store/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/store/Files.h"
#include "tests/engine/store/TempDir.h"

using engine::Files;
using engine::Settings;
using testing_support::TempDir;

namespace {

struct SettingsTest : ::testing::Test {
  TempDir dir;
  std::vector<engine::LogMessage> lines;
  std::vector<std::string> envSet;

  void SetUp() override {
    Settings::Reset();
    engine::Logger::Reset();
    engine::Logger::SetMainThread();
    engine::Logger::SetEchoToStderr(false);
    engine::Logger::AddListener([this](const engine::LogMessage& m) { lines.push_back(m); });
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a variable left set would change lookups in
    // later tests.
    for (const auto& name : envSet) ::unsetenv(name.c_str());
    Settings::Reset();
    engine::Logger::Reset();
    engine::Logger::SetEchoToStderr(true);
  }
  void SetEnv(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
    // Variables must be set through this helper, as TearDown clears only the names listed here.
    // Setting one twice is fine: the second value replaces the first.
    envSet.push_back(name);
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(Files::WriteAtomic(path, text));
    return path;
  }
};

}  // namespace

TEST_F(SettingsTest, DefaultsSendNothingAnywhere) {
  Settings::Load(dir / "no-such-file.json");
  EXPECT_TRUE(lines.empty());  // a missing file is not an error
  for (const char* key : {"net.makerHost", "net.metricsHost", "net.connectivityProbeUrl", "links.store", "links.terms",
                          "links.privacy", "links.suggestionMail", "ads.unit.GameFinished", "ads.unit.InGame",
                          "ads.unit.PremiumGame"}) {
    // Called without a default, so each key must give an empty string when nothing has set it.
    EXPECT_EQ(Settings::Get(key), "") << key;
  }
  EXPECT_EQ(Settings::Get("unknown", "fallback"), "fallback");
}

TEST_F(SettingsTest, FileValuesFlatAndNested) {
  // Nested objects are read as dotted keys: "InGame" inside "unit" inside "ads" becomes
  // ads.unit.InGame. Numbers can be read as text too, so 0.5 gives "0.5", while null counts as
  // absent.
  Settings::Load(WriteFile("s.json", R"({
    "net.makerHost": "https://maker.example",
    "links": {"terms": "https://terms.example", "store": ""},
    "ads": {"unit": {"InGame": "banner-1"}},
    "limits.count": 12,
    "limits.ratio": 0.5,
    "feature.on": true,
    "gone": null
  })"));
  EXPECT_EQ(Settings::Get("net.makerHost"), "https://maker.example");
  EXPECT_EQ(Settings::Get("links.terms"), "https://terms.example");
  EXPECT_EQ(Settings::Get("links.store", "def"), "");  // present and empty is not absent
  EXPECT_EQ(Settings::Get("ads.unit.InGame"), "banner-1");
  EXPECT_EQ(Settings::GetInt("limits.count"), 12);
  EXPECT_EQ(Settings::Get("limits.ratio"), "0.5");
  EXPECT_TRUE(Settings::GetBool("feature.on"));
  EXPECT_EQ(Settings::Get("gone", "def"), "def");
  EXPECT_EQ(Settings::Get("links", "def"), "def");  // an object is not a value

  // A second Load replaces the first file's values.
  Settings::Load(WriteFile("t.json", R"({"links.terms": "other"})"));
  // The second file does not name this key, so it falls back to empty instead of keeping the first
  // file's value.
  EXPECT_EQ(Settings::Get("net.makerHost"), "");
  EXPECT_EQ(Settings::Get("links.terms"), "other");
}

TEST_F(SettingsTest, BadFileLogsOneErrorNamingItAndKeepsDefaults) {
  // Loads a good value first, so that the empty result below shows a bad file also clears what an
  // earlier file had set.
  Settings::Load(WriteFile("good.json", R"({"net.makerHost": "h"})"));
  // The texts are a cut-off object, an array, a bare string and an empty file. The middle two are
  // valid JSON, but the top level must be an object.
  for (const char* text : {"{ \"net.makerHost\": ", "[1, 2]", "\"just text\"", ""}) {
    SCOPED_TRACE(text);
    lines.clear();
    const std::string path = WriteFile("bad.json", text);
    Settings::Load(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Error);
    EXPECT_NE(lines[0].message.find(path), std::string::npos) << lines[0].message;
    EXPECT_EQ(Settings::Get("net.makerHost"), "");
  }
}

TEST_F(SettingsTest, CommandLineBeatsEnvironmentBeatsFile) {
  Settings::Load(WriteFile("s.json", R"({"a.fromFile": "file", "b.both": "file", "c.all": "file"})"));
  // Dots in a key become underscores after the prefix, so b.both is read from LUDO_SETTING_b_both.
  // The variables are set after Load and still win over the file.
  SetEnv("LUDO_SETTING_b_both", "env");
  SetEnv("LUDO_SETTING_c_all", "env");
  SetEnv("LUDO_SETTING_d_envOnly", "env");
  Settings::SetOverride("c.all", "cli");
  Settings::SetOverride("e.cliOnly", "cli");
  struct Case { const char* key; const char* expected; };
  for (const Case& c : {Case{"a.fromFile", "file"}, Case{"b.both", "env"}, Case{"c.all", "cli"},
                        Case{"d.envOnly", "env"}, Case{"e.cliOnly", "cli"}, Case{"f.none", "def"}}) {
    EXPECT_EQ(Settings::Get(c.key, "def"), c.expected) << c.key;
  }
  // Overrides stay across a new Load; Reset forgets them.
  Settings::Load(dir / "missing.json");
  EXPECT_EQ(Settings::Get("c.all"), "cli");
  Settings::Reset();
  // The variable is still set in the process, so with the override gone the lookup falls to "env",
  // not to the default.
  EXPECT_EQ(Settings::Get("c.all"), "env");
}

TEST_F(SettingsTest, EnvironmentNameInCapitalsAlsoCounts) {
  SetEnv("LUDO_SETTING_NET_METRICSHOST", "https://metrics.example");
  EXPECT_EQ(Settings::Get("net.metricsHost"), "https://metrics.example");
  // Both spellings are now set, and the one that keeps the key's own case wins over the capitals.
  SetEnv("LUDO_SETTING_net_metricsHost", "exact");
  EXPECT_EQ(Settings::Get("net.metricsHost"), "exact");
}

TEST_F(SettingsTest, TypedReads) {
  struct Case { const char* value; int asInt; int asBool; };  // asBool: 0, 1, or -1 for "default"
  // Spaces around a number and a leading plus are accepted, but the whole text must be an integer:
  // "12abc" and "3.5" give the default -99. So does 99999999999, which is beyond the int maximum
  // of 2147483647. As a bool, 42 is neither true nor false.
  const Case cases[] = {
      {"42", 42, -1},  {" -7 ", -7, -1},   {"+3", 3, -1},      {"1", 1, 1},        {"0", 0, 0},
      {"true", -99, 1}, {"FALSE", -99, 0}, {"yes", -99, 1},    {"off", -99, 0},    {"12abc", -99, -1},
      {"", -99, -1},   {"3.5", -99, -1},   {"99999999999", -99, -1},
  };
  for (const Case& c : cases) {
    Settings::SetOverride("k", c.value);
    EXPECT_EQ(Settings::GetInt("k", -99), c.asInt) << '"' << c.value << '"';
    if (c.asBool < 0) {
      // Asking with both defaults shows that the default itself comes back, not a fixed answer
      // that happens to equal one of them.
      EXPECT_TRUE(Settings::GetBool("k", true)) << '"' << c.value << '"';
      EXPECT_FALSE(Settings::GetBool("k", false)) << '"' << c.value << '"';
    } else {
      // The default passed is the opposite of the expected answer, so falling back to it fails.
      // For "yes" the default is false and the result must be true.
      EXPECT_EQ(Settings::GetBool("k", !c.asBool), c.asBool == 1) << '"' << c.value << '"';
    }
  }
  EXPECT_EQ(Settings::GetInt("absent", 5), 5);
  EXPECT_TRUE(Settings::GetBool("absent", true));
}

TEST_F(SettingsTest, TheFileIsCappedInSize) {
  struct Case {
    size_t size;
    bool ok;
  };
  // The limit is inclusive: a file of exactly kMaxFileBytes loads, and one byte more is refused.
  for (const Case& c : {Case{Settings::kMaxFileBytes, true}, Case{Settings::kMaxFileBytes + 1, false}}) {
    SCOPED_TRACE(c.size);
    lines.clear();
    std::string text = R"({"net.makerHost": "h"})";
    // Trailing spaces keep the JSON valid, so size is the only thing that differs between the
    // cases.
    text.resize(c.size, ' ');
    Settings::Load(WriteFile("big.json", text));
    EXPECT_EQ(Settings::Get("net.makerHost"), c.ok ? "h" : "");
    if (c.ok) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].message.find("larger than 1 MiB"), std::string::npos) << lines[0].message;
    }
  }
}

TEST_F(SettingsTest, KnownKeysAndTheNearestToAMisspeltOne) {
  for (const std::string& key : Settings::KnownKeys()) EXPECT_TRUE(Settings::IsKnownKey(key)) << key;
  EXPECT_TRUE(Settings::IsKnownKey("net.offline"));
  EXPECT_FALSE(Settings::IsKnownKey("no.such.key"));
  EXPECT_FALSE(Settings::IsKnownKey("net.makerhost"));  // keys are spelt exactly

  // The second argument caps how many names come back. This key differs from the real one only in
  // the case of one letter.
  EXPECT_EQ(Settings::NearestKeys("net.makerhost", 1), std::vector<std::string>{"net.makerHost"});
  EXPECT_EQ(Settings::NearestKeys("links.term", 1), std::vector<std::string>{"links.terms"});
  EXPECT_EQ(Settings::NearestKeys("ads.unit.InGam", 1), std::vector<std::string>{"ads.unit.InGame"});
  // Without a count three suggestions come back, even for a word that resembles no key.
  EXPECT_EQ(Settings::NearestKeys("anything").size(), 3u);
  EXPECT_EQ(Settings::NearestKeys(std::string(1 << 20, 'x')).size(), 3u);  // a huge key costs little
}
