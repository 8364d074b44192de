#pragma once
// Internal to the video module: what its backend, the shared object that holds the codec
// libraries (engine/video_libav), offers. The module loads it on the first clip opened or written,
// so a program that never plays video never loads those libraries, and their start-up cost with
// them.
//
// The backend exports one C function, kVideoBackendEntry, that gives the table below. It works on
// plain data only (sizes, byte and float buffers, messages) and links none of the engine's modules:
// this header includes nothing of ours.
//
// Every call takes a non-null `error`; a failure sets it to a sentence that names the clip.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::video_detail {

// Raised whenever the table or a structure below changes, so a stale backend is refused.
inline constexpr int kVideoBackendVersion = 1;
inline constexpr const char* kVideoBackendEntry = "ludo_video_backend";

// Sound tracks come out at this rate, interleaved stereo floats in [-1, 1].
inline constexpr int kBackendSoundRate = 48000;
inline constexpr int kBackendSoundChannels = 2;

struct BackendLimits {
  uint64_t maxFileBytes = 0;
  int maxWidth = 0, maxHeight = 0;
  double maxSoundSeconds = 0;
};

struct BackendClipInfo {
  int width = 0, height = 0;
  double frameRate = 0;
  int64_t frameCount = 0;
  double length = 0;
  bool hasSound = false;
  std::string codec;
};

struct BackendWriterOptions {
  int width = 0, height = 0;
  int outWidth = 0, outHeight = 0;
  int frameRate = 0;
  int quality = 0;
  int keyframeInterval = 0;
  int speed = 0;
  bool sound = false;
  int soundKbps = 0;
};

struct BackendDecoder;  // one open clip, used by one thread at a time
struct BackendWriter;   // one clip being written

struct VideoBackend {
  int version = kVideoBackendVersion;

  // Reads the clip at `path` through (the file itself is known to exist within the size limit)
  // and fills `info`; null when it cannot be played. The next frame is frame 0.
  BackendDecoder* (*openDecoder)(const std::string& path, const BackendLimits& limits, BackendClipInfo* info,
                                 std::string* error);
  void (*closeDecoder)(BackendDecoder* decoder);
  // The next frame as RGBA rows, top row first, `stride` bytes apart; they stay valid until the
  // next call. False at the end (*error empty) or on damage.
  bool (*nextFrame)(BackendDecoder* decoder, const uint8_t** rows, size_t* stride, int64_t* index,
                    std::string* error);
  // The next frame given is frame `index` (clamped to the clip).
  bool (*seek)(BackendDecoder* decoder, int64_t index, std::string* error);
  // The whole sound track, appended to `samples`.
  bool (*decodeSound)(BackendDecoder* decoder, std::vector<float>* samples, std::string* error);

  BackendWriter* (*createWriter)(const std::string& path, const BackendWriterOptions& options, std::string* error);
  // Without a finish first, the unfinished file is removed.
  void (*closeWriter)(BackendWriter* writer);
  // `pixels` RGBA pixels, bottom row first.
  bool (*addFrame)(BackendWriter* writer, const uint8_t* rgba, size_t pixels, std::string* error);
  bool (*addSound)(BackendWriter* writer, const float* samples, int frames, std::string* error);
  bool (*finish)(BackendWriter* writer, std::string* error);
  int64_t (*framesWritten)(const BackendWriter* writer);
};

using VideoBackendEntry = const VideoBackend* (*)();

}  // namespace engine::video_detail
