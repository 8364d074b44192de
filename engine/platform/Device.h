#pragma once
// Device queries and actions: memory, refresh rate, identity, screen and task.
#include <string>
#include <string_view>

namespace engine {

class Device {
 public:
  // MemAvailable of /proc/meminfo in MB (1048576 bytes, remainder dropped); -1 on failure.
  static int FreeMemoryMB();
  // The same from meminfo text: -1 when it has no readable MemAvailable line.
  static int ParseMemAvailableMB(std::string_view meminfo);

  static int SdkLevel() { return -1; }  // no Android SDK here: callers keep their defaults
  static bool IsPackageInstalled(const std::string& /*name*/) { return false; }

  // Sends the application to the background: minimises the SDL window when there is one. Every
  // call is counted (headless runs only count).
  static void MoveTaskToBack();
  static int moveTaskToBackCount();

  // The display's refresh rate in Hz; 60 when unknown or headless.
  static int RefreshRate();

  // A random UUID made at first use and kept in the private folder ("device-id"), so it is the
  // same in every later run with that folder.
  static std::string UniqueIdentifier();
  static bool IsUuid(std::string_view text);

  static std::string OperatingSystem();  // "Linux 6.1.0-18-amd64 x86_64"
  static std::string Model();            // the machine's product name, else "Desktop"

  // Keeps the screen from sleeping (the screen saver is held off in windowed runs).
  static void KeepScreenOn(bool on);
  static bool keepScreenOn();

  static void Vibrate();  // nothing to vibrate here: logs "Vibrate"
};

}  // namespace engine
