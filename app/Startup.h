#pragma once
// What the executable starts around the engine: settings, audio, the first scene, and the files it
// writes at the end.
#include <string>
#include <utility>
#include <vector>

namespace app {

// The settings file of the assets (settings.json), then the command line's --set values.
void LoadSettings(const std::vector<std::pair<std::string, std::string>>& overrides);
// Audio (silent when headless or when no device opens), and a sweep of the private folder for
// what writes killed in an earlier run left behind.
void StartServices(bool headless);
void StopServices();
// Whether a scene named on the command line exists (an empty name always does); the error names
// the scenes there are.
bool CheckFirstScene(const std::string& name, std::string& error);
// The named scene, else "Loader" when it exists, else the built-in start screen.
bool OpenFirstScene(const std::string& name, std::string& error);

// Whether the file at `path` could be written, without creating or changing anything: not a
// folder, writable when it exists, and its folder writable when it does not or when the file is
// `replacedWhole` (written beside it and renamed over it).
bool CanCreateFile(const std::string& path, bool replacedWhole, std::string& error);
// Writes a PNG of the last frame to `path`, replacing the file only once the whole picture is on
// disk: a failed write (a full disk) leaves no file, or the old one, and says why.
bool SaveScreenshot(const std::string& path, std::string& error);

}  // namespace app
