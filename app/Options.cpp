/*
 * Turns the command line into an Options value, or into one message about the first thing wrong
 * with it. ParseOptions walks the arguments from left to right, splits off an inline value, and
 * lets two small helpers either fetch a value or refuse one. Rules that involve several arguments
 * wait until the walk is over, so the order in which they are typed does not matter. A repeated
 * argument replaces the earlier value, except --set, which adds to a list.
 */
#include "app/Options.h"

#include <string_view>

#include "engine/base/BoundedRead.h"
#include "engine/store/Settings.h"

namespace app {

namespace {
// Digits only: no sign, no spaces, no base prefix.
bool ParseCount(std::string_view text, long long max, long long& out) {
  if (text.empty() || text.size() > 19) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  // Written only on success, so a refused text leaves the caller's number alone.
  out = v;
  return true;
}

std::string Quoted(std::string_view text) { return "\"" + engine::Excerpt(text) + "\""; }

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  // The separator goes in front of an item once there is text before it: a and b give "a, b", and
  // no items give an empty text.
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}
}  // namespace

const char* Usage() {
  return "usage: ludoverra [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR]\n"
         "                 [--input-script FILE] [--log FILE] [--seed N] [--scene NAME] [--set key=value]\n"
         "                 [--game ID [--vs-cpu Easy|Medium|Hard | --difficulty Easy|Medium|Hard]] [--list-games]";
}

// Written by hand, like Usage: a new argument needs its branch in ParseOptions and a mention in
// both texts.
const char* Help() {
  return "usage: ludoverra [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR]\n"
         "                 [--input-script FILE] [--log FILE] [--seed N] [--scene NAME] [--set key=value]\n"
         "                 [--game ID [--vs-cpu LEVEL | --difficulty LEVEL]] [--list-games]\n"
         "  --headless           no window and no audio device; fixed frame time\n"
         "  --frames N           quit after N frames\n"
         "  --screenshot FILE    write a PNG of the last frame\n"
         "  --data-dir DIR       private files and preferences in DIR\n"
         "  --input-script FILE  replay a JSON list of timed finger and key events\n"
         "  --log FILE           write the log to FILE\n"
         "  --seed N             seed of the random generator (0 to 4294967295)\n"
         "  --scene NAME         start in the named scene\n"
         "  --set key=value      override a setting (repeatable)\n"
         "  --game ID            open that minigame for two people (headless: end with its result line)\n"
         "  --vs-cpu LEVEL       with --game: against the computer, LEVEL Easy, Medium or Hard\n"
         "  --difficulty LEVEL   with --game: a single-player game at LEVEL (Medium when not given)\n"
         "  --list-games         print the catalogue: id, playable or hidden, single or two, name\n"
         "  --help, -h           this text\n"
         "exit codes: 0 done, 1 failed while running, 2 bad argument or unusable file";
}

// On failure, o keeps what the earlier arguments stored, so the caller should not use it after a
// false.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    std::string_view value;
    bool hasInline = false;
    if (a.size() > 2 && a.substr(0, 2) == "--") {
      size_t eq = a.find('=');
      // Splits "--frames=10" into the name "--frames" and the value "10". --set is left whole
      // because its own value contains an equals sign; its branch below does the cutting.
      if (eq != std::string_view::npos && a.substr(0, eq) != "--set") {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasInline = true;
      }
    }
    // Prefers the inline value, otherwise takes the next argument and moves i past it, so the loop
    // does not read it again as an option. That next argument is taken as it stands, even when it
    // begins with dashes.
    auto need = [&](std::string_view& v) {
      if (hasInline) {
        v = value;
      } else if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      } else {
        v = argv[++i];
      }
      // Catches both "--log=" and an empty quoted argument. An empty field in Options means not
      // given, so an empty value would go unnoticed.
      if (v.empty()) {
        error = std::string(a) + " needs a value, not an empty text";
        return false;
      }
      return true;
    };
    // Refuses an inline value on a plain switch, such as "--headless=1".
    auto flag = [&] {
      if (!hasInline) return true;
      error = std::string(a) + " takes no value, not " + Quoted(value);
      return false;
    };
    std::string_view v;
    if (a == "--headless") {
      if (!flag()) return false;
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      if (!flag()) return false;
      o.help = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!need(v)) return false;
      if (!ParseCount(v, 1LL << 40, n)) {
        error = "--frames takes a whole number of 0 or more, not " + Quoted(v);
        return false;
      }
      o.frames = n;
    } else if (a == "--seed") {
      long long n = 0;
      if (!need(v)) return false;
      // The limit is the largest 32-bit unsigned number, so the cast below loses nothing.
      if (!ParseCount(v, 0xFFFFFFFFLL, n)) {
        error = "--seed takes a whole number from 0 to 4294967295, not " + Quoted(v);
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
      // The levels are compared exactly, so "easy" is refused. The game's ID is not checked here.
      if (a != "--game" && v != "Easy" && v != "Medium" && v != "Hard") {
        error = std::string(a) + " takes Easy, Medium or Hard, not \"" + std::string(v) + "\"";
        return false;
      }
      (a == "--game" ? o.game : a == "--vs-cpu" ? o.vsCpu : o.difficulty) = v;
    } else if (a == "--set" || a.substr(0, 6) == "--set=") {
      std::string_view kv;
      // Takes what follows the first equals sign: "--set=k=3" gives "k=3". The spaced form "--set
      // k=3" gets the same text through need.
      if (a.size() > 6 && a[5] == '=') kv = a.substr(6);
      else if (!need(kv)) return false;
      // Cuts at the first equals sign only: "k=a=b" gives key k and value "a=b". An empty value is
      // allowed, an empty key is not.
      size_t eq = kv.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        error = "--set takes key=value, not " + Quoted(kv);
        return false;
      }
      std::string key(kv.substr(0, eq));
      if (!engine::Settings::IsKnownKey(key)) {
        error = "--set: unknown setting " + Quoted(key) + "; the nearest known ones are " +
                Joined(engine::Settings::NearestKeys(key));
        return false;
      }
      o.settings.emplace_back(std::move(key), std::string(kv.substr(eq + 1)));
    } else {
      // Quotes argv[i] and not a, which may already have lost its "=value" part.
      error = "unknown argument " + Quoted(argv[i]);
      return false;
    }
  }
  // Checked after the loop, so "--vs-cpu Easy" may stand before "--game".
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
