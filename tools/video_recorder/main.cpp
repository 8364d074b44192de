// ludo_record_clip: records a clip of the game as it runs headless, for the tutorial-video panel
// and the house ad.
//
//   ludo_record_clip GAME_ID            a game's tutorial clip (see tools/video_recorder/README.md)
//   ludo_record_clip --scene NAME ...   an authored scene, such as a promotional one
//
// A game is played as `ludoverra --headless --game GAME_ID --seed 3` plays it, against the computer
// at Hard (alone at Medium for a single-player game), its fingers from the demo script
// Games/<Name>/Tutorial/<GAME_ID>.json beside the game. Recording starts half a second after the
// countdown has ended and lasts --seconds; the clip (VP9 in WebM, 30 frames a second, no sound) goes to
// Games/<Name>/Resources/Tutorial/<GAME_ID>.webm with its preview, the clip's first frame, as
// <GAME_ID>.jpg beside it, and the game's catalogue entry gets both as tutorialVideoUrl and
// tutorialVideoPreview. Options the game's demo needs (another level, another seed) may sit in
// Games/<Name>/Tutorial/<GAME_ID>.args. The same seed gives the same clip, byte for byte.
//
// Exit codes: 0 recorded; 1 the recording failed (the message says why); 2 a bad argument.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoWriter.h"
#include "shell/Avvio/PartitaDiretta.h"
#include "shell/Controller/Controller.h"
#include "shell/Livello/ControllerLivello.h"

namespace fs = std::filesystem;

namespace {

// The defaults quoted here are typed by hand and repeat those of Options and of the code in main
// that fills in paths; change them together.
constexpr const char* kUsage =
    "usage: ludo_record_clip GAME_ID [options]\n"
    "       ludo_record_clip --scene NAME --out FILE.webm [options]\n"
    "options:\n"
    "  --input-script FILE  the fingers (default: Games/<Name>/Tutorial/GAME_ID.json)\n"
    "  --vs-cpu LEVEL       a two-player game against the computer at Easy, Medium or Hard (default)\n"
    "  --difficulty LEVEL   a single-player game at Easy, Medium (default) or Hard\n"
    "  --seconds S          length of the clip (default 8)\n"
    "  --skip S             seconds of the run before recording starts (default: a game half a second\n"
    "                       after its countdown, a scene from its start)\n"
    "  --size WxH           the clip's size (default 360x640; the screen is drawn at 540x960,\n"
    "                       or at --screen)\n"
    "  --screen WxH         the size the run is drawn at (default 540x960)\n"
    "  --quality Q          VP9 constant quality, 0 best .. 63 smallest (default 36)\n"
    "  --max-kb N           refuse a clip larger than N kilobytes (default 500)\n"
    "  --out FILE.webm      where the clip goes (a game's default is beside its resources)\n"
    "  --preview FILE.jpg   where its first frame goes (default: beside the clip)\n"
    "  --preview-at S       the frame at S seconds as the preview instead of the first\n"
    "  --no-catalogue       leave the catalogue entry as it is\n"
    "  --seed N             the random seed (default 3)\n"
    "  --source DIR         the source tree (default: the one this tool was built from)\n";

// One run's settings. After a successful parse exactly one of `game` and `scene` is set. `skip` is
// optional because an explicit 0 differs from no value: for a game, no value means waiting for the
// countdown.
struct Options {
  std::string game, scene, script, out, preview, source = LUDO_SOURCE_DIR;
  std::string vsCpu = "Hard", difficulty = "Medium";
  double seconds = 8, previewAt = 0;
  std::optional<double> skip;
  int width = 360, height = 640, screenWidth = 540, screenHeight = 960;
  int quality = 36, maxKb = 500;
  uint32_t seed = 3;
  bool catalogue = true;
};

// Hands the exit code back instead of exiting, so that main can write `return Fail(...)` and its
// local guards still run their destructors.
int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "ludo_record_clip: %s\n", message.c_str());
  return code;
}

// The fourth conversion exists to catch trailing text: "360x640" converts 3 items and passes,
// "360x640p" converts 4 and "360" just 1, and both are refused. `w` and `h` are written only on
// success.
bool ParseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || x != 'x' || a < 16 || b < 16 || a > 4096 ||
      b > 4096)
    return false;
  w = a;
  h = b;
  return true;
}

// Reads the arguments from left to right, starting after the program name, so a repeated option
// takes its last value. main relies on this to let the command line override a game's .args file.
// On failure `error` is set and `o` may be partly filled.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advancing `i` here consumes the value, so the main loop does not take it for an argument.
    // The next word is accepted whatever it looks like, even with a leading dash.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](double& out, double lo, double hi) {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      out = std::strtod(v.c_str(), &end);
      // `*end` refuses trailing text such as "8s". The range test is written as a negated
      // "inside", so that NaN, for which both comparisons are false, is refused too.
      if (v.empty() || *end || !(out >= lo && out <= hi)) {
        error = a + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
      }
      return true;
    };
    // The options that take a text.
    static const std::pair<const char*, std::string Options::*> texts[] = {
        {"--scene", &Options::scene}, {"--input-script", &Options::script}, {"--vs-cpu", &Options::vsCpu},
        {"--difficulty", &Options::difficulty}, {"--out", &Options::out}, {"--preview", &Options::preview},
        {"--source", &Options::source}};
    std::string v;
    double n = 0;
    // Looks the argument up among the text options first; a hit writes through the member pointer,
    // so a new text option needs just a row in the table.
    const auto text = std::find_if(std::begin(texts), std::end(texts), [&](const auto& t) { return a == t.first; });
    if (text != std::end(texts)) {
      if (!value(o.*(text->second))) return false;
    } else if (a == "--seconds") {
      if (!number(o.seconds, 0.5, 120)) return false;
    } else if (a == "--skip") {
      if (!number(n, 0, 600)) return false;
      o.skip = n;
    } else if (a == "--size" || a == "--screen") {
      if (!value(v)) return false;
      if (!ParseSize(v, a == "--size" ? o.width : o.screenWidth, a == "--size" ? o.height : o.screenHeight)) {
        error = a + " takes WIDTHxHEIGHT, 16 to 4096 each";
        return false;
      }
    } else if (a == "--quality") {
      if (!number(n, 0, 63)) return false;
      // The fraction is dropped, not rounded: 36.9 becomes 36.
      o.quality = static_cast<int>(n);
    } else if (a == "--max-kb") {
      if (!number(n, 1, 1 << 20)) return false;
      o.maxKb = static_cast<int>(n);
    } else if (a == "--preview-at") {
      if (!number(o.previewAt, 0, 120)) return false;
    } else if (a == "--no-catalogue") {
      o.catalogue = false;
    } else if (a == "--seed") {
      // The upper bound is the largest 32-bit unsigned value, which keeps the cast below in range;
      // a double holds every such integer exactly.
      if (!number(n, 0, 4294967295.0)) return false;
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (!a.empty() && a[0] != '-' && o.game.empty()) {
      // Just the first bare word is taken as the game id. A second one falls through to "unknown
      // argument", so an .args file must hold options and not repeat the id.
      o.game = a;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  // The two are equal when both are empty or both are given; either way the request is refused.
  if (o.game.empty() == o.scene.empty()) {
    error = "name either a game id or a --scene";
    return false;
  }
  if (!o.scene.empty() && o.out.empty()) {
    error = "--scene needs --out";
    return false;
  }
  if (o.width % 2 || o.height % 2) {
    error = "--size takes even numbers";
    return false;
  }
  return true;
}

// The folder of the game whose template is Resources/<id>.json, below Games/ of the source tree.
std::string GameFolder(const std::string& source, const std::string& id) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(fs::path(source) / "Games", ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (p.filename() == id + ".json" && p.parent_path().filename() == "Resources") return p.parent_path().parent_path();
  }
  return {};
}

// Writes the clip's address and preview into the game's line of the catalogue.
bool SetCatalogue(const std::string& source, const std::string& id, const std::string& url, const std::string& preview,
                  std::string& error) {
  // Edits the catalogue as text, line by line, instead of parsing and rewriting the JSON, so the
  // lines of other games keep their layout. This needs each entry's opening and its closing brace
  // to be on one line.
  const fs::path file = fs::path(source) / "assets/Resources/Catalogo/Giochi.json";
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str(), out;
  std::istringstream lines(text);
  std::string line;
  bool found = false;
  const std::string fields = "\"tutorialVideoUrl\": \"" + url + "\", \"tutorialVideoPreview\": \"" + preview + "\"";
  while (std::getline(lines, line)) {
    // The closing quote is part of the search, so id "dama" does not match an entry whose id is
    // "dama2".
    if (line.find("{\"id\": \"" + id + "\"") != std::string::npos) {
      found = true;
      // Fields already there are replaced where they stand.
      const size_t from = line.find("\"tutorialVideoUrl\": \"");
      const size_t mark = line.find("\"tutorialVideoPreview\": \"");
      // 25 is the length of the searched text, from the field name's opening quote through the
      // value's. The search therefore starts at the value's first character and finds its closing
      // quote, even when the value is empty.
      const size_t to = mark == std::string::npos ? mark : line.find('"', mark + 25);
      if (from != std::string::npos && to != std::string::npos && from < mark) {
        // `to` is the position of that closing quote, hence the + 1 to replace it as well.
        line.replace(from, to + 1 - from, fields);
      } else if (from != std::string::npos || mark != std::string::npos) {
        error = "the catalogue line of " + id + " holds the clip's fields apart: set " + fields + " by hand";
        return false;
      } else {
        // The last brace on the line closes the entry, also when nested objects come before it.
        // Inserting in front of it leaves a trailing comma in place: `{"id": "x"},` becomes
        // `{"id": "x", ...},`.
        const size_t end = line.rfind('}');
        if (end == std::string::npos) {
          error = "the catalogue line of " + id + " does not end its entry on the same line";
          return false;
        }
        line.insert(end, ", " + fields);
      }
    }
    // getline strips the line end, so it is put back here; a last line without one gains it.
    out += line + "\n";
  }
  // Returning before the write leaves the catalogue file untouched when there is no matching line.
  if (!found) {
    error = "no line {\"id\": \"" + id + "\" in " + file.string() + ": set " + fields + " by hand";
    return false;
  }
  std::string why;
  if (!engine::Files::WriteAtomic(file.string(), out, &why)) {
    error = why;
    return false;
  }
  // Sets the mode outright to read and write for the owner and read for everyone else, whatever it
  // was after the write.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  return true;
}

// A frame of the clip (the first, or the one at `seconds`), decoded back, as a JPEG picture.
bool WritePreview(const std::string& clip, double seconds, const std::string& path, std::string& error) {
  auto d = engine::VideoDecoder::Open(clip, engine::VideoLimits{}, &error);
  if (!d) return false;
  // Seek is given a frame number, not a time: 2.5 seconds at 30 frames a second is frame 75. At 0
  // no seek is needed, since the decoder has just been opened.
  if (seconds > 0 && !d->Seek(std::llround(seconds * d->info().frameRate), &error)) return false;
  std::vector<engine::Color32> px;
  int64_t index = 0;
  if (!d->Next(px, index, &error)) return false;
  const int w = d->info().width, h = d->info().height;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  // The decoded picture has its bottom row first while an SDL surface starts at the top, so the
  // rows are copied in reverse: row 0 takes source row h - 1.
  for (int y = 0; y < h; ++y) {
    // The pitch is in bytes and may include padding after the row, so it is divided by the 4 bytes
    // of a pixel and used instead of the width.
    auto* row = static_cast<engine::Color32*>(s->pixels) + static_cast<size_t>(y) * (s->pitch / 4);
    std::copy_n(px.data() + static_cast<size_t>(h - 1 - y) * w, w, row);
  }
  const bool ok = IMG_SaveJPG(s, path.c_str(), 85) == 0;
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

// The level controller of the running game, when there is one.
const Quorvane::Vessaros::ControllerLivello* Livello() {
  using Quorvane::Vessaros::Controller;
  // Gives null while there is no controller, no active scene object or no level component on it.
  // The recording loop asks again on each step until the level is there.
  if (!Controller::IsCreato()) return nullptr;
  engine::GameObject* g = Controller::Instance()->scenaAttiva.get();
  return g ? g->GetComponent<Quorvane::Vessaros::ControllerLivello>() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  // For a game this first pass serves to learn the id and the source tree; if an .args file
  // exists, its result is thrown away and the options are read again below.
  if (!ParseOptions(argc, argv, o, error)) return Fail(error + "\n" + kUsage, 2);

  fs::path folder;
  if (!o.game.empty()) {
    folder = GameFolder(o.source, o.game);
    if (folder.empty()) return Fail("no game template " + o.game + ".json below " + o.source + "/Games", 2);
    // A game's own recording options, when its demo needs some, sit beside its demo script; the
    // command line wins over them.
    std::ifstream extra(folder / "Tutorial" / (o.game + ".args"));
    if (extra) {
      std::vector<std::string> words;
      // Words are split at white space with no quoting, so a value in an .args file cannot contain
      // a space.
      for (std::string w; extra >> w;) words.push_back(w);
      // The pointers refer into `words`, which must not change from here on. The program name goes
      // first because ParseOptions skips element 0.
      std::vector<char*> args{argv[0]};
      for (std::string& w : words) args.push_back(w.data());
      for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
      // Starts from fresh defaults, because the first pass already stored the game id and a second
      // one would be refused. With `--seed 7` in the file and `--seed 5` on the command line, the
      // later 5 wins.
      o = Options{};
      if (!ParseOptions(static_cast<int>(args.size()), args.data(), o, error))
        return Fail(o.game + ".args: " + error, 2);
    }
    // Default paths are filled in only now, so that a path given in the .args file is kept.
    if (o.script.empty()) o.script = (folder / "Tutorial" / (o.game + ".json")).string();
    if (o.out.empty()) o.out = (folder / "Resources" / "Tutorial" / (o.game + ".webm")).string();
  }
  if (o.preview.empty()) o.preview = fs::path(o.out).replace_extension(".jpg").string();
  engine::InputScript script;
  // A game always has a script path by this point, so its script must load. A scene without
  // --input-script goes on with an empty script.
  if (!o.script.empty() && !engine::InputScript::Load(o.script, script, error))
    return Fail("cannot use the demo script: " + error +
                    (o.game.empty() ? "" : "\n(write one: a JSON list of timed fingers, see engine/input/InputScript.h)"),
                2);
  std::error_code ec;
  // An --out without a folder part gives an empty path here; the overload with an error code keeps
  // that from throwing.
  fs::create_directories(fs::path(o.out).parent_path(), ec);

  // A private data folder of its own, so that nothing of a player's is read or changed.
  char dataTemplate[] = "/tmp/ludo-record-XXXXXX";
  // mkdtemp writes the final name into the array itself, so the array must be writable, and `data`
  // points into it.
  const char* data = ::mkdtemp(dataTemplate);
  if (!data) return Fail("cannot make a temporary data folder");
  // Removes the folder on every return from here on. It is declared before the engine, and locals
  // are destroyed in reverse order, so the folder outlives the engine that uses it.
  struct RemoveData {
    std::string dir;
    ~RemoveData() {
      std::error_code e;
      fs::remove_all(dir, e);
    }
  } removeData{data};
  engine::Files::SetPrivateDir(data);

  engine::EngineOptions eo;
  eo.headless = true;
  eo.seed = o.seed;
  eo.dataDir = data;
  engine::Engine engine(eo);
  // Counts the log messages that are not plain ones, for the closing report; they do not make the
  // recording fail.
  uint64_t warnings = 0;
  const uint64_t listener = engine::Logger::AddListener([&](const engine::LogMessage& m) {
    if (m.type != engine::LogType::Plain) ++warnings;
  });
  engine::Settings::Load(engine::Files::Join(engine::Resources::AssetsDir(), "settings.json"));

  engine::RenderOptions ro;
  ro.headless = true;
  ro.width = o.screenWidth;
  ro.height = o.screenHeight;
  if (!engine::RenderSystem::Init(ro)) return Fail("cannot start the renderer (see the log)");
  // Declared after the engine and before the game, the player and the writer: on return those
  // three are destroyed first, then the renderer shuts down, then the engine goes.
  struct Shutdown {
    ~Shutdown() { engine::RenderSystem::Shutdown(); }
  } shutdown;

  Quorvane::Vessaros::PartitaDiretta partita;
  if (!o.game.empty()) {
    Quorvane::Vessaros::RichiestaPartita richiesta;
    richiesta.id = o.game;
    Difficolta d{};
    std::optional<Quorvane::Vessaros::Gioco> gioco = Quorvane::Vessaros::Catalogo::Trova(o.game);
    // Decides which of the two level options counts: --difficulty for a single-player game,
    // --vs-cpu otherwise. A game the catalogue does not know is treated as not single-player.
    const bool single = gioco && gioco->isSingle;
    if (!Quorvane::Vessaros::LeggiDifficolta(single ? o.difficulty : o.vsCpu, d))
      return Fail("the level is Easy, Medium or Hard", 2);
    (single ? richiesta.difficolta : richiesta.controCPU) = d;
    if (!partita.Avvia(richiesta, error)) return Fail(error, 2);
  } else {
    // A scene that is not there is a bad argument (code 2); one that is there but has broken data
    // is a failed recording (code 1).
    try {
      if (!engine::Resources::Exists("Scenes/" + o.scene) ||
          !engine::SceneManager::LoadScene(o.scene, engine::LoadSceneMode::Single))
        return Fail("no scene \"" + o.scene + "\" among the resources", 2);
    } catch (const engine::DataError& e) {
      return Fail(std::string("the scene \"") + o.scene + "\" is broken: " + e.what());
    }
  }
  engine::InputScriptPlayer player(script);
  player.Start();

  engine::VideoWriterOptions wo;
  // Frames are handed over at the size they are drawn and come out at the clip's size, 540x960 to
  // 360x640 by default.
  wo.width = o.screenWidth;
  wo.height = o.screenHeight;
  wo.outWidth = o.width;
  wo.outHeight = o.height;
  wo.frameRate = 30;
  wo.quality = o.quality;
  wo.speed = 1;
  // Counted in frames: at 30 a second, one key frame at least every 2 seconds.
  wo.keyframeInterval = 60;
  auto writer = engine::VideoWriter::Create(o.out, wo, &error);
  if (!writer) return Fail(error);

  // The run advances by a fixed simulated 1/60 second per step, however long the step really
  // takes. Together with the seed this keeps the run repeatable.
  const double frame = 1.0 / 60;
  // The length is counted in clip frames, not steps: 8 seconds is 240 frames, taken over about 480
  // steps.
  const int wanted = static_cast<int>(std::lround(o.seconds * wo.frameRate));
  // Stays empty for a game without --skip, until the loop sees the level initialised. In the other
  // cases it is known before the loop: --skip 2.5 gives step 150.
  std::optional<long long> from;  // the run's frame at which recording starts
  if (!o.game.empty() && o.skip) from = std::llround(*o.skip * 60);
  // A scene's objects come alive at the end of the first frame; its first picture is the second.
  if (o.game.empty()) from = std::max(1LL, std::llround(o.skip.value_or(0) * 60));
  int recorded = 0;
  bool ended = false;
  for (long long f = 0; recorded < wanted; ++f) {
    // Bounds the run at 36000 steps, ten minutes of game time, so that a countdown that never
    // finishes cannot keep the tool running for ever.
    if (f > 60LL * 600) return Fail("the game's countdown never ended");
    // Tested before the step, so nothing is recorded after the end. The frames taken so far still
    // make a clip, shorter than asked.
    if (!o.game.empty() && partita.Finita()) {
      ended = true;
      break;
    }
    if (!from) {
      // Half a second after the countdown's start sign, once it has faded.
      const auto* livello = Livello();
      if (livello && livello->inizializzato) from = f + 30;
    }
    // Takes every second step, which turns 60 steps a second into 30 frames: with `from` at 100,
    // steps 100, 102, 104 and so on.
    const bool take = from && f >= *from && (f - *from) % 2 == 0;
    // The request must come before Step, which draws the frame; the pixels are read back after it.
    if (take) engine::RenderSystem::RequestFrame();
    engine.Step(frame);
    if (!take) continue;
    const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
    // The writer was set up for exactly this size, so a picture of another size must not reach it.
    if (px.width != o.screenWidth || px.height != o.screenHeight)
      return Fail("the frame was drawn at " + std::to_string(px.width) + "x" + std::to_string(px.height));
    if (!writer->AddFrame(px.pixels, &error)) return Fail(error);
    ++recorded;
  }
  if (recorded == 0) return Fail("the game ended before anything was recorded");
  // Closes the clip; its size, its preview and its catalogue entry all depend on the finished
  // file.
  if (!writer->Finish(&error)) return Fail(error);
  // Removed before the preview is made, so the warning count covers the run alone.
  engine::Logger::RemoveListener(listener);

  const auto bytes = fs::file_size(o.out, ec);
  // Kilobytes are 1024 bytes here, so the default limit is 512000 bytes. The clip is deleted on
  // refusal, and the preview and the catalogue are left as they were.
  if (bytes > static_cast<uintmax_t>(o.maxKb) * 1024) {
    fs::remove(o.out, ec);
    return Fail("the clip would be " + std::to_string(bytes / 1024) + " KB, more than " + std::to_string(o.maxKb) +
                " KB: record it with a higher --quality, a smaller --size or fewer --seconds");
  }
  // The picture is decoded from the finished clip, so it shows the frame as compressed and at the
  // clip's size.
  if (!WritePreview(o.out, o.previewAt, o.preview, error)) return Fail("cannot write the preview " + o.preview + ": " + error);
  std::printf("%s: %d frames (%.1f s)%s, %ju KB\n", o.out.c_str(), recorded, recorded / 30.0,
              ended ? ", the game ended first" : "",
              static_cast<uintmax_t>(bytes / 1024));
  std::printf("%s: its %s\n", o.preview.c_str(), o.previewAt > 0 ? "preview" : "first frame");
  if (warnings) std::printf("the run logged %ju warning or error lines\n", static_cast<uintmax_t>(warnings));

  if (!o.game.empty() && o.catalogue) {
    // The clip is shipped from the Resources/ folder it was written to.
    const std::string out = fs::absolute(o.out).lexically_normal().string();
    const std::string shown = fs::absolute(o.preview).lexically_normal().string();
    // The last Resources folder in each path counts, should there be several. Both paths are
    // absolute and normalised first, so "." and ".." parts cannot disturb the search.
    const size_t at = out.rfind("/Resources/"), pat = shown.rfind("/Resources/");
    if (at == std::string::npos || pat == std::string::npos)
      return Fail("the clip and its preview are not inside a Resources/ folder: set the catalogue entry by hand");
    // The clip's address keeps the folder name: .../Resources/Tutorial/x.webm becomes
    // "file:Resources/Tutorial/x.webm".
    const std::string url = "file:" + out.substr(at + 1);
    // The preview is named as a resource, without folder or extension: 11 is the length of
    // "/Resources/", so .../Resources/Tutorial/x.jpg becomes "Tutorial/x".
    const std::string preview = fs::path(shown.substr(pat + 11)).replace_extension().string();
    // Comes last, so the catalogue names the clip only once both files are written. A failure here
    // gives exit code 1 but leaves the clip and preview in place.
    if (!SetCatalogue(o.source, o.game, url, preview, error)) return Fail(error);
    std::printf("catalogue: %s has \"tutorialVideoUrl\": \"%s\", \"tutorialVideoPreview\": \"%s\"\n", o.game.c_str(),
                url.c_str(), preview.c_str());
  }
  return 0;
}
