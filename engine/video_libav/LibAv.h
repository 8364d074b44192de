#pragma once
// Internal to the video backend: helpers around the FFmpeg libraries shared by its sources, and
// its two halves of the backend's table.
#include <string>

#include "engine/video/detail/VideoBackend.h"

namespace engine::video_libav {

// Silences the libraries' own printing to standard error (once per process).
void QuietLibraries();
// The libraries' description of an error code.
std::string AvError(int code);

// Fill in the reading and the writing entries of `table`.
void AddDecoder(video_detail::VideoBackend& table);
void AddWriter(video_detail::VideoBackend& table);

}  // namespace engine::video_libav
