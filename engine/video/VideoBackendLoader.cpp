/*
 * Keeps one video backend plugin handle for the whole process, built on first use; C++ makes that
 * first construction thread-safe, which matters because each stream's worker loads the backend
 * itself.
 */
#include "engine/video/detail/VideoBackendLoader.h"

#include "engine/platform/Plugin.h"

namespace engine::video_detail {

namespace {

PluginOf<VideoBackend>& Backend() {
  static PluginOf<VideoBackend> backend({LUDO_VIDEO_BACKEND, kVideoBackendEntry, kVideoBackendVersion,
                                         "a video backend", "video playback is not available"});
  return backend;
}

}  // namespace

const VideoBackend* LoadVideoBackend(std::string* error) { return Backend().Load(error); }

void SetVideoBackendFile(const std::string& file) { Backend().UseOnlyFile(file); }

}  // namespace engine::video_detail
