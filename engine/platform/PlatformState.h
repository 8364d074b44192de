#pragma once
// Per-context state of the platform module (internal to engine/platform).
#include <string>

namespace engine::platform_detail {

struct PlatformState {
  int targetFrameRate = -1;
  bool runInBackground = false;
  std::string lastOpenedURL;
  int moveTaskToBackCount = 0;
  bool keepScreenOn = false;
  std::string uuidDir, uuid;  // the identifier read or made for that private folder
};

PlatformState& State();

}  // namespace engine::platform_detail
