#pragma once
// The application as the game asks about it: platform, version, language, data folder, links.
//
// The desktop build answers as the phone build would (platform Android, a mobile platform, not
// the editor), so that authored platform switches show here what a phone shows.
#include <string>
#include <string_view>

namespace engine {

// Numbered as the platform identifiers that authored data stores.
enum class RuntimePlatform {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
  WebGLPlayer = 17,
};

// Numbered as the language values that authored translations store (English 10, Italian 21).
enum class SystemLanguage {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
  Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
  Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
  Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37,
  Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
 public:
  // -1: the platform's default rate. The frame loop of the application honours it.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  static RuntimePlatform platform() { return RuntimePlatform::Android; }
  static bool isMobilePlatform() { return true; }
  static bool isEditor() { return false; }
  static bool isPlaying() { return true; }

  static std::string version();      // the build's version, "1.0.0"
  static std::string productName();  // "Ludoverra"
  static std::string identifier();   // "com.quorvane.ludoverra"

  // From the setting LUDO_LANGUAGE (command line, settings file, LUDO_SETTING_LUDO_LANGUAGE) or
  // the environment variable LUDO_LANGUAGE: a language name ("Italian") or number ("21"). Else,
  // in windowed runs only, from LC_ALL or LANG ("it_IT.UTF-8" -> Italian). Else English.
  static SystemLanguage systemLanguage();

  // The application's private folder (engine::Files::PrivateDir()).
  static std::string persistentDataPath();

  static bool isQuitting();
  static void Quit();  // Engine::Quit: OnApplicationQuit everywhere, then the loop ends

  static bool runInBackground();
  static void SetRunInBackground(bool on);

  // ReachableViaLocalAreaNetwork unless the setting "net.offline" is true.
  static NetworkReachability internetReachability();

  // Opens an http, https or mailto address in the system's browser or mail program (xdg-open,
  // started directly, the address as one argument). Any other scheme, or an address with
  // control characters or blanks, is refused with a warning. Headless runs open nothing: they
  // log "OpenURL: <url>". Returns whether the address was accepted.
  static bool OpenURL(const std::string& url);
  // The last accepted address in this engine context ("" when none).
  static std::string lastOpenedURL();

  // ---- helpers (also used by the tests) ----
  static bool IsOpenableURL(std::string_view url);
  // A language name (case-insensitive, the old spelling "Hugarian" too) or number 0..42;
  // false when it is neither.
  static bool ParseLanguage(std::string_view text, SystemLanguage& out);
  // A POSIX locale name ("it_IT.UTF-8", "zh_TW", "pt"); Unknown for an unknown language code,
  // English for "C" and "POSIX".
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  static const char* LanguageName(SystemLanguage language);
};

}  // namespace engine
