#include "app/Options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {
bool ParseInt(std::string_view text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  std::string s(text);
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}
}  // namespace

const char* Usage() {
  return "usage: ludoverra [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR]\n"
         "                 [--input-script FILE] [--log FILE] [--seed N] [--scene NAME] [--set key=value]\n"
         "                 [--game ID [--vs-cpu Easy|Medium|Hard | --difficulty Easy|Medium|Hard]] [--list-games]";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    std::string_view value;
    bool hasInline = false;
    if (a.size() > 2 && a.substr(0, 2) == "--") {
      size_t eq = a.find('=');
      if (eq != std::string_view::npos && a.substr(0, eq) != "--set") {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasInline = true;
      }
    }
    auto need = [&](std::string_view& v) {
      if (hasInline) {
        v = value;
        return !v.empty() || (error = std::string(a) + " needs a value", false);
      }
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!need(v)) return false;
      if (!ParseInt(v, 0, 1LL << 40, n)) {
        error = "--frames takes a whole number of 0 or more, not \"" + std::string(v) + "\"";
        return false;
      }
      o.frames = n;
    } else if (a == "--seed") {
      long long n = 0;
      if (!need(v)) return false;
      if (!ParseInt(v, 0, 0xFFFFFFFFLL, n)) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + std::string(v) + "\"";
        return false;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--screenshot") {
      if (!need(v)) return false;
      o.screenshot = v;
    } else if (a == "--data-dir") {
      if (!need(v)) return false;
      o.dataDir = v;
    } else if (a == "--input-script") {
      if (!need(v)) return false;
      o.inputScript = v;
    } else if (a == "--log") {
      if (!need(v)) return false;
      o.logFile = v;
    } else if (a == "--scene") {
      if (!need(v)) return false;
      o.scene = v;
    } else if (a == "--game" || a == "--vs-cpu" || a == "--difficulty" || a == "--list-games") {
      // The direct entry of one minigame.
      if (a == "--list-games") {
        o.listGames = true;
        continue;
      }
      if (!need(v)) return false;
      if (a != "--game" && v != "Easy" && v != "Medium" && v != "Hard") {
        error = std::string(a) + " takes Easy, Medium or Hard, not \"" + std::string(v) + "\"";
        return false;
      }
      (a == "--game" ? o.game : a == "--vs-cpu" ? o.vsCpu : o.difficulty) = v;
    } else if (a == "--set" || a.substr(0, 6) == "--set=") {
      std::string_view kv;
      if (a.size() > 6 && a[5] == '=') kv = a.substr(6);
      else if (!need(kv)) return false;
      size_t eq = kv.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        error = "--set takes key=value, not \"" + std::string(kv) + "\"";
        return false;
      }
      o.settings.emplace_back(std::string(kv.substr(0, eq)), std::string(kv.substr(eq + 1)));
    } else {
      error = "unknown argument \"" + std::string(argv[i]) + "\"";
      return false;
    }
  }
  if ((!o.vsCpu.empty() || !o.difficulty.empty()) && o.game.empty()) {
    error = "--vs-cpu and --difficulty need --game";
    return false;
  }
  if (!o.vsCpu.empty() && !o.difficulty.empty()) {
    error = "--vs-cpu and --difficulty cannot be used together";
    return false;
  }
  return true;
}

}  // namespace app
