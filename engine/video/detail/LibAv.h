#pragma once
// Internal to the video module: helpers around the FFmpeg libraries shared by its sources.
#include <string>

namespace engine::video_detail {

// Silences the libraries' own printing to standard error (once per process).
void QuietLibraries();
// The libraries' description of an error code.
std::string AvError(int code);

}  // namespace engine::video_detail
