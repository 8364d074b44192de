#pragma once
// Internal to the video module: finding and loading its backend (VideoBackend.h), once per
// process. It is looked for beside the executable first, then where this build made it, so every
// program of the build tree finds it without an install.
#include <string>

#include "engine/video/detail/VideoBackend.h"

namespace engine::video_detail {

// The backend, loaded on the first call and kept for the rest of the process. Null when it cannot
// be loaded, and *error says "video playback is not available: " and why, naming the file tried.
const VideoBackend* LoadVideoBackend(std::string* error);

// From now on the backend is loaded from `file` alone (empty: from the usual places again); what
// was loaded or refused before is forgotten. For tests of a program without its backend.
void SetVideoBackendFile(const std::string& file);

}  // namespace engine::video_detail
