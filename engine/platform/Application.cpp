/*
 * Answers the game's questions about its surroundings and carries out the few actions that leave
 * the process. The values that can be changed sit in a state object fetched from the current
 * engine context, not in this code, so each context has its own. A language is settled by trying
 * sources in order: explicit choices go through ParseLanguage, and the machine's locale through
 * LanguageFromLocale. An address must pass IsOpenableURL before OpenURL records it, logs it and,
 * in windowed runs, hands it to a detached process.
 */
#include "engine/platform/Application.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/platform/PlatformState.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"

#ifndef LUDO_APP_VERSION
#error "LUDO_APP_VERSION must be defined by the build"
#endif

namespace engine {

namespace platform_detail {
// Looked up on every call rather than cached, so the answer follows whichever engine context is
// current.
PlatformState& State() { return Engine::Current().Service<PlatformState>(); }
}  // namespace platform_detail

using platform_detail::State;

namespace {

// The position of a name is its SystemLanguage value: index 10 is "English" and so is the
// enumerator 10. Registration, parsing and LanguageName all index this table, so inserting or
// moving a name shifts the meaning of those after it.
constexpr const char* kLanguageNames[] = {
    "Afrikaans", "Arabic",  "Basque",    "Belarusian", "Bulgarian",  "Catalan",   "Chinese",       "Czech",
    "Danish",    "Dutch",   "English",   "Estonian",   "Faroese",    "Finnish",   "French",        "German",
    "Greek",     "Hebrew",  "Hungarian", "Icelandic",  "Indonesian", "Italian",   "Japanese",      "Korean",
    "Latvian",   "Lithuanian", "Norwegian", "Polish",  "Portuguese", "Romanian",  "Russian",       "SerboCroatian",
    "Slovak",    "Slovenian", "Spanish", "Swedish",    "Thai",       "Turkish",   "Ukrainian",     "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Unknown",
};
constexpr int kLanguageCount = static_cast<int>(sizeof(kLanguageNames) / sizeof(kLanguageNames[0]));
// Catches a name added or dropped here without its enumerator; two swapped names would still pass.
static_assert(kLanguageCount == 43);

std::vector<std::pair<std::string, int>> LanguageEnumValues() {
  std::vector<std::pair<std::string, int>> v;
  for (int i = 0; i < kLanguageCount; ++i) v.emplace_back(kLanguageNames[i], i);
  return v;
}

// The length test comes first because the loop reads b at a's indices. The casts matter because
// tolower is undefined for a negative char other than EOF.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ISO 639 language codes (the part of a locale name before '_').
struct LocaleCode {
  const char* code;
  SystemLanguage language;
};
// Compared exactly with a lowercased code, so entries must be lowercase. Several codes may share a
// language, such as "he" and "iw". "zh" is absent because its result depends on the territory,
// which LanguageFromLocale handles before searching here.
constexpr LocaleCode kLocaleCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// Writes the address for a log line with control characters made visible, so a refused address
// cannot forge log lines.
std::string Printable(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Read as unsigned so that UTF-8 bytes of 0x80 and above don't count as negative and get
  // escaped. A newline, 0x0a, comes out as the four characters \x0a.
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Starts `xdg-open url` without a shell and without waiting for it: the child forks the opener
// and exits at once, so no zombie is left behind.
void LaunchOpener(const std::string& url) {
  pid_t child = fork();
  if (child < 0) {
    LogWarning(std::string("OpenURL: cannot start xdg-open: ") + std::strerror(errno));
    return;
  }
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
      execvp("xdg-open", argv);
      // Reached only if execvp fails. _exit ends the forked copy without running the exit handlers
      // or flushing the stdio buffers it inherited from the game.
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // This waits only for the short-lived middle process, not for the opener. A signal can interrupt
  // the wait, and without the retry that process would stay unreaped.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ENGINE_REGISTER_ENUM(engine::SystemLanguage, LanguageEnumValues())
ENGINE_REGISTER_ENUM(engine::RuntimePlatform)
ENGINE_REGISTER_ENUM(engine::NetworkReachability)
int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

std::string Application::version() { return LUDO_APP_VERSION; }
std::string Application::productName() { return "Ludoverra"; }
std::string Application::identifier() { return "com.quorvane.ludoverra"; }

const char* Application::LanguageName(SystemLanguage language) {
  int i = static_cast<int>(language);
  // An enum value cast from an arbitrary int can lie outside the table, so the range is tested
  // before indexing.
  return i >= 0 && i < kLanguageCount ? kLanguageNames[i] : "Unknown";
}

// Tries the trimmed text as a number first, then as a name. out is written only on success, so
// callers must not read it after false.
bool Application::ParseLanguage(std::string_view text, SystemLanguage& out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return false;
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must use up the whole text: "21" gives Italian, while "21x" goes on to the name
  // search and fails there. A whole number outside the table, such as "43" or "-1", is refused at
  // once.
  if (ec == std::errc() && end == text.data() + text.size()) {
    if (n < 0 || n >= kLanguageCount) return false;
    out = static_cast<SystemLanguage>(n);
    return true;
  }
  if (EqualsNoCase(text, "Hugarian")) {  // the old spelling
    out = SystemLanguage::Hungarian;
    return true;
  }
  for (int i = 0; i < kLanguageCount; ++i)
    if (EqualsNoCase(text, kLanguageNames[i])) {
      out = static_cast<SystemLanguage>(i);
      return true;
    }
  return false;
}

// "it_IT.UTF-8" is cut to "it_IT", then split into code "it" and territory "it", and the table
// gives Italian.
SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return SystemLanguage::English;
  const size_t sep = base.find_first_of("_-");
  const std::string code = Lower(base.substr(0, sep));
  // Without the npos test, sep + 1 would wrap to 0 and a bare "pt" would become its own territory.
  const std::string territory = sep == std::string_view::npos ? "" : Lower(base.substr(sep + 1));
  if (code == "zh") {
    if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
      return SystemLanguage::ChineseTraditional;
    if (territory == "cn" || territory == "sg" || territory == "hans") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  for (const auto& c : kLocaleCodes)
    if (code == c.code) return c.language;
  return SystemLanguage::Unknown;
}

SystemLanguage Application::systemLanguage() {
  std::string chosen = Settings::Get("LUDO_LANGUAGE");
  if (chosen.empty())
    if (const char* env = std::getenv("LUDO_LANGUAGE")) chosen = env;
  // A value that can't be parsed doesn't end the search: it is logged and the locale or the
  // English default decides.
  if (!chosen.empty()) {
    SystemLanguage l;
    if (ParseLanguage(chosen, l)) return l;
    LogWarning("LUDO_LANGUAGE: \"" + Printable(chosen) + "\" is no language name or number; ignored");
  }
  // Headless runs do not follow the machine's locale, so they give the same results everywhere.
  if (!Engine::Current().options().headless) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(var);
      // The first non-empty variable decides, even when its code is unknown: LC_ALL="xx" gives
      // Unknown although LANG may name Italian.
      if (v && *v) return LanguageFromLocale(v);
    }
  }
  return SystemLanguage::English;
}

std::string Application::persistentDataPath() { return Files::PrivateDir(); }

bool Application::isQuitting() { return Engine::Current().isQuitting(); }
void Application::Quit() { Engine::Current().Quit(); }

bool Application::runInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool on) { State().runInBackground = on; }

NetworkReachability Application::internetReachability() {
  // Reads the setting alone; no network is probed.
  return Settings::GetBool("net.offline", false) ? NetworkReachability::NotReachable
                                                  : NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool Application::IsOpenableURL(std::string_view url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // control characters and blanks
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty();
  if (scheme != "http" && scheme != "https") return false;
  if (rest.substr(0, 2) != "//") return false;
  rest.remove_prefix(2);
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty();
}

bool Application::OpenURL(const std::string& url) {
  // Checked before anything is stored, so a refused address leaves lastOpenedURL unchanged. It
  // also lets the accepted address be logged as it is, since control characters have been ruled
  // out.
  if (!IsOpenableURL(url)) {
    LogWarning("OpenURL: refused \"" + Printable(url) + "\" (only http, https and mailto addresses open)");
    return false;
  }
  State().lastOpenedURL = url;
  LogPlain("OpenURL: " + url);
  if (!Engine::Current().options().headless) LaunchOpener(url);
  // Reports acceptance only: the result is true in headless runs and also when the opener could
  // not be started.
  return true;
}

std::string Application::lastOpenedURL() { return State().lastOpenedURL; }

}  // namespace engine
