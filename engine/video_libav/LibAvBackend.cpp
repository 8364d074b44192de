// The video backend's one exported function, and what its two halves share.
extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <mutex>

#include "engine/video_libav/LibAv.h"

namespace engine::video_libav {

void QuietLibraries() {
  // The libraries' own messages go to standard error; every failure reaches the caller instead.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
  return text;
}

}  // namespace engine::video_libav

extern "C" __attribute__((visibility("default"))) const engine::video_detail::VideoBackend* ludo_video_backend() {
  static const engine::video_detail::VideoBackend table = [] {
    engine::video_libav::QuietLibraries();
    engine::video_detail::VideoBackend t;
    engine::video_libav::AddDecoder(t);
    engine::video_libav::AddWriter(t);
    return t;
  }();
  return &table;
}
