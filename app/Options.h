#pragma once
// Command line of the executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  long long frames = -1;          // -1: run until quit
  std::string screenshot;         // PNG of the last frame
  std::string dataDir;            // private files and preferences
  std::string inputScript;        // timed finger and key events
  std::string logFile;
  std::optional<uint32_t> seed;
  std::string scene;              // first scene ("" = the start-up scene)
  std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
  bool help = false;
  // One minigame straight from the command line (the shell's direct entry).
  std::string game;        // --game ID
  std::string vsCpu;       // --vs-cpu Easy|Medium|Hard
  std::string difficulty;  // --difficulty Easy|Medium|Hard (single-player games)
  bool listGames = false;  // --list-games
};

// Parses argv; on a bad argument returns false with a one-line message.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
// The two-line synopsis shown after a bad argument.
const char* Usage();
// The synopsis, what each argument does and the exit codes (--help).
const char* Help();

}  // namespace app
