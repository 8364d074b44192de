#pragma once
// Device queries and actions of the shared app layer, and the internet check.
#include <functional>

#include "engine/core/Routine.h"

namespace Quorvane::Shared::Utils {

class ApplicationUtil {
 public:
  // The setting holding the address asked with HEAD (a well-known site that answers 200).
  static constexpr const char* kProbeSetting = "net.connectivityProbeUrl";
  static constexpr float kProbeTimeoutSeconds = 10;

  // Starts CheckInternetConnectionCo on the main-thread pump. The callback gets true when the HEAD
  // request succeeded with status 200, false otherwise (no network, time-out, another status, no
  // probe address set, no pump). Never throws.
  static void CheckInternetConnection(std::function<void(bool)> callback);
  static engine::Routine CheckInternetConnectionCo(std::function<void(bool)> callback);

  // The Android SDK level of the device; -1 where there is none.
  static int GetAndroidSDKVersion();

  // Sends the application to the background (it keeps running).
  static void SafeQuit();
};

}  // namespace Quorvane::Shared::Utils
