#pragma once
// What the executable starts around the engine: settings, audio, the first scene.
#include <string>
#include <utility>
#include <vector>

namespace app {

// The settings file of the assets (settings.json), then the command line's --set values.
void LoadSettings(const std::vector<std::pair<std::string, std::string>>& overrides);
// Audio (silent when headless or when no device opens).
void StartServices(bool headless);
void StopServices();
// The named scene, else "Loader" when it exists, else the built-in start screen.
bool OpenFirstScene(const std::string& name, std::string& error);

}  // namespace app
