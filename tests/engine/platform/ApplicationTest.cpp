/*
 * Checks what the application layer tells a game: its platform and version, the user's language,
 * which addresses it opens and whether the network is reachable. The language tests go from the
 * plain parsers for names, numbers and locales to the full lookup, where a setting beats an
 * environment variable and the locale counts only in windowed runs. Settings and environment
 * variables outlive a single engine, so tests that change them put them back with Settings::Reset
 * and ScopedEnv.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Application.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string before the variable changes, because the pointer from
  // getenv may stop being valid after setenv. A null value removes the variable for the test.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Guards for the same variable undo themselves correctly because C++ destroys locals in reverse
  // order: the last one made restores first.
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept and the destructor reads it again, so the name must outlive the
  // guard. String literals do.
  const char* name_;
  // Tells a variable that was unset from one that was set but empty; both leave old_ empty.
  bool had_ = false;
  std::string old_;
};

}  // namespace

TEST(ApplicationTest, AnswersAsThePhoneBuild) {
  TestHarness h;
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  EXPECT_EQ(static_cast<int>(RuntimePlatform::Android), 11);
  EXPECT_TRUE(Application::isMobilePlatform());
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Application::version(), "1.0.0");
  EXPECT_EQ(Application::productName(), "Ludoverra");
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetTargetFrameRate(90);
  EXPECT_EQ(Application::targetFrameRate(), 90);
  EXPECT_EQ(Application::persistentDataPath(), h.dataDir());
  EXPECT_FALSE(Application::isQuitting());
  // Quitting is only a request: the call returns, and both the application and the engine report
  // it afterwards.
  Application::Quit();
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_TRUE(h.engine().quitRequested());
}

// Each row is checked in both directions: enum to number and name, then name and number text back
// to the enum. Italian, for example, must give 21 and "Italian", and both "Italian" and "21" must
// parse to it. Renumbering the enum would change the meaning of stored data.
TEST(ApplicationTest, LanguageNumbersAreThoseOfTheAuthoredData) {
  struct Case {
    SystemLanguage language;
    int number;
    const char* name;
  };
  const Case cases[] = {
      {SystemLanguage::Afrikaans, 0, "Afrikaans"},   {SystemLanguage::English, 10, "English"},
      {SystemLanguage::Hungarian, 18, "Hungarian"},  {SystemLanguage::Italian, 21, "Italian"},
      {SystemLanguage::SerboCroatian, 31, "SerboCroatian"}, {SystemLanguage::Vietnamese, 39, "Vietnamese"},
      {SystemLanguage::ChineseSimplified, 40, "ChineseSimplified"},
      {SystemLanguage::ChineseTraditional, 41, "ChineseTraditional"}, {SystemLanguage::Unknown, 42, "Unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.language), c.number) << c.name;
    EXPECT_STREQ(Application::LanguageName(c.language), c.name);
    SystemLanguage parsed = SystemLanguage::Unknown;
    ASSERT_TRUE(Application::ParseLanguage(c.name, parsed)) << c.name;
    EXPECT_EQ(parsed, c.language);
    ASSERT_TRUE(Application::ParseLanguage(std::to_string(c.number), parsed));
    EXPECT_EQ(parsed, c.language);
  }
}

// Letter case and surrounding spaces do not matter, and the misspelling "Hugarian" is accepted as
// Hungarian. A number must be the whole text and lie in the enum's range, so "21" is Italian while
// "10x", "-1" and "43", one past Unknown, are refused.
TEST(ApplicationTest, ParsesLanguageNamesAndNumbers) {
  struct Case {
    const char* text;
    bool ok;
    SystemLanguage expected;
  };
  const Case cases[] = {
      {"italian", true, SystemLanguage::Italian},   {" German ", true, SystemLanguage::German},
      {"Hugarian", true, SystemLanguage::Hungarian}, {"21", true, SystemLanguage::Italian},
      {"43", false, SystemLanguage::Unknown},        {"-1", false, SystemLanguage::Unknown},
      {"Klingon", false, SystemLanguage::Unknown},   {"", false, SystemLanguage::Unknown},
      {"10x", false, SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SystemLanguage l = SystemLanguage::Unknown;
    EXPECT_EQ(Application::ParseLanguage(c.text, l), c.ok);
    if (c.ok) {
      EXPECT_EQ(l, c.expected);
    }
  }
}

// The part after a dot or an at sign does not affect the result. The region matters for Chinese:
// CN is simplified, TW and HK are traditional, and no region gives plain Chinese. "C", "POSIX" and
// an empty name count as English, but an unknown code such as "xx" gives Unknown.
TEST(ApplicationTest, MapsLocaleNamesToLanguages) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  const Case cases[] = {
      {"it_IT.UTF-8", SystemLanguage::Italian},      {"en_US", SystemLanguage::English},
      {"de_DE@euro", SystemLanguage::German},        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"fr", SystemLanguage::French},                {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional}, {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},               {"nb_NO", SystemLanguage::Norwegian},
      {"hr_HR", SystemLanguage::SerboCroatian},      {"he_IL", SystemLanguage::Hebrew},
      {"C", SystemLanguage::English},                {"POSIX", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},          {"xx_YY", SystemLanguage::Unknown},
      {"", SystemLanguage::English},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.expected) << c.locale;
}

TEST(ApplicationTest, SystemLanguageSources) {
  TestHarness h;
  Settings::Reset();
  {
    // A German locale is set on purpose, so the English answer below shows that the locale was not
    // consulted.
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv ludo("LUDO_LANGUAGE", nullptr);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English) << "headless runs ignore the machine's locale";
  }
  {
    ScopedEnv ludo("LUDO_LANGUAGE", "Italian");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Italian);
    // The number 15 stands for German here. The environment still says Italian, so the result
    // shows which source wins.
    Settings::SetOverride("LUDO_LANGUAGE", "15");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German) << "the setting is stronger";
    // Without this reset the override would hide the environment value tested in the next block.
    Settings::Reset();
  }
  {
    // A name that cannot be parsed falls back to English and is quoted in a warning.
    ScopedEnv ludo("LUDO_LANGUAGE", "Elvish");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    EXPECT_TRUE(h.HasLog(LogType::Warning, "Elvish"));
  }
}

TEST(ApplicationTest, WindowedRunsFollowTheLocale) {
  EngineOptions windowed;
  windowed.headless = false;
  Engine e(windowed);
  ScopedEnv ludo("LUDO_LANGUAGE", nullptr);
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "it_IT.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Italian);
  // This guard finds LC_ALL unset by the earlier one, so on exit it unsets it again before the
  // earlier guard restores the machine's value.
  ScopedEnv all2("LC_ALL", "fr_FR.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French) << "LC_ALL wins over LANG";
}

// An address needs one of three schemes, in either letter case, and something after it. Spaces,
// tabs and line breaks are refused wherever they stand, even in front, and "https:" without the
// two slashes is not enough.
TEST(ApplicationTest, OpensOnlyWebAndMailAddresses) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/a?b=c#d", true},
      {"mailto:someone@example.org?subject=Hi", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://example.org/\nOpenURL: forged", false},
      {"https://example.org/a b", false},
      {"https://example.org/\tx", false},
      {" https://example.org", false},
      {"https://", false},
      {"https:example.org", false},
      {"ftp://example.org", false},
      {"mailto:", false},
      {"--help", false},
      {"", false},
  };
  TestHarness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Application::IsOpenableURL(c.url), c.ok);
    // Clearing first makes the single log entry expected after a refusal the one written by this
    // call.
    h.ClearLogs();
    // The last opened address carries over from earlier rows, so a refusal is compared with the
    // value just before the call.
    const std::string before = Application::lastOpenedURL();
    EXPECT_EQ(Application::OpenURL(c.url), c.ok);
    if (c.ok) {
      EXPECT_EQ(Application::lastOpenedURL(), c.url);
      EXPECT_TRUE(h.HasLog(LogType::Plain, std::string("OpenURL: ") + c.url));
    } else {
      EXPECT_EQ(Application::lastOpenedURL(), before) << "a refused address is not recorded";
      ASSERT_EQ(h.logs().size(), 1u);
      EXPECT_EQ(h.logs()[0].type, LogType::Warning);
      EXPECT_EQ(h.logs()[0].message.find('\n'), std::string::npos) << "the refusal cannot forge log lines";
    }
  }
}

TEST(ApplicationTest, ReachabilityFollowsTheOfflineSetting) {
  TestHarness h;
  Settings::Reset();
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Settings::SetOverride("net.offline", "true");
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Settings::Reset();
}
