/*
 * Answers questions about the machine from /proc, /sys, uname and SDL, and acts on the window and
 * the screen saver. Where a source fails, the answer falls back to a fixed value such as -1, 60 or
 * "Desktop". What must last between calls (the identifier, the minimise count, the keep-on flag)
 * lives in State(). SDL is asked about windows and displays only after a check that its video part
 * is running.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlatformState.h"
#include "engine/store/Files.h"

namespace engine {

using platform_detail::State;

namespace {

constexpr const char* kIdFile = "device-id";

// Reads to the end of the stream without asking for a size first, because files under /proc report
// a size of zero. False means the file did not open, and out is then untouched; an empty file
// gives true and an empty string.
bool ReadText(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

std::string NewUuid() {
  std::random_device rd;
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 4) {
    const uint32_t r = rd();
    for (int j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(r >> (8 * j));
  }
  // Byte 6 supplies the 13th hex digit: 0xff becomes 0x4f here, so that digit is '4'. Byte 8
  // likewise begins with 8, 9, a or b.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4: random
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // the standard variant
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 put them at characters 8, 13, 18 and 23, where IsUuid
    // looks for them.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[bytes[i] >> 4];
    s += hex[bytes[i] & 15];
  }
  return s;
}

// SDL numbers windows from 1. When none has the keyboard focus, ids 1 to 15 are tried, so a window
// in the background is still found.
SDL_Window* FirstWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

}  // namespace

int Device::ParseMemAvailableMB(std::string_view text) {
  static constexpr std::string_view kKey = "MemAvailable:";
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Moves on before the line is judged, so that continue cannot repeat it; after a last line
    // without a newline this passes the end and stops the loop.
    at = end + 1;
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    long long kb = -1;
    auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
    // No digits, a number too large for long long and a negative one all end here.
    if (ec != std::errc() || kb < 0) return -1;
    std::string_view unit = line.substr(static_cast<size_t>(p - line.data()));
    while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\r')) unit.remove_suffix(1);
    if (unit != "kB") return -1;
    // 2048000 kB gives 2000. The product is taken in long long, as it would overflow an int from 2
    // GB up.
    return static_cast<int>(kb * 1024 / 1048576);
  }
  return -1;
}

int Device::FreeMemoryMB() {
  std::string text;
  if (!ReadText("/proc/meminfo", text)) {
    LogWarning("Device: cannot read /proc/meminfo");
    return -1;
  }
  int mb = ParseMemAvailableMB(text);
  if (mb < 0) LogWarning("Device: /proc/meminfo has no readable MemAvailable line");
  return mb;
}

void Device::MoveTaskToBack() {
  ++State().moveTaskToBackCount;
  if (Engine::Current().options().headless) return;
  if (SDL_Window* w = FirstWindow()) SDL_MinimizeWindow(w);
}

int Device::moveTaskToBackCount() { return State().moveTaskToBackCount; }

int Device::RefreshRate() {
  if (Engine::Current().options().headless || !SDL_WasInit(SDL_INIT_VIDEO)) return 60;
  int display = 0;
  if (SDL_Window* w = FirstWindow()) display = std::max(0, SDL_GetWindowDisplayIndex(w));
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

bool Device::IsUuid(std::string_view s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string Device::UniqueIdentifier() {
  auto& st = State();
  const std::string dir = Files::PrivateDir();
  // The remembered identifier counts only for the folder it came from; after a change of private
  // folder the file there is read.
  if (st.uuidDir == dir && !st.uuid.empty()) return st.uuid;
  const std::string path = Files::Join(dir, kIdFile);
  std::string text, why;
  if (Files::Exists(path)) {
    // An identifier is 36 characters; anything much longer is not one.
    if (Files::ReadAll(path, text, &why, 4096)) {
      text = Trim(text);
      if (IsUuid(text)) {
        st.uuidDir = dir;
        st.uuid = text;
        return text;
      }
      LogWarning("Device: " + path + " holds no identifier; a new one replaces it");
    } else {
      LogWarning("Device: the identifier is unreadable (" + why + "); a new one replaces it");
    }
  }
  std::string id = NewUuid();
  std::string error;
  // A failed write costs only permanence: id is still remembered below, so this run keeps one
  // answer while the folder stays the same.
  if (!Files::WriteAtomic(path, id + "\n", &error)) LogWarning("Device: cannot keep the identifier: " + error);
  st.uuidDir = dir;
  st.uuid = id;
  return id;
}

std::string Device::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string Device::Model() {
  std::string name;
  if (ReadText("/sys/devices/virtual/dmi/id/product_name", name)) {
    name = Trim(name);
    if (!name.empty()) return name;
  }
  return "Desktop";
}

void Device::KeepScreenOn(bool on) {
  // Recorded before the early return, so keepScreenOn() reports the request in headless runs too.
  State().keepScreenOn = on;
  Screen::SetSleepTimeout(on ? -1 : -2);
  if (Engine::Current().options().headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

bool Device::keepScreenOn() { return State().keepScreenOn; }

void Device::Vibrate() { LogPlain("Vibrate"); }

}  // namespace engine
