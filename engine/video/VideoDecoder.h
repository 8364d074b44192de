#pragma once
// Reading a video file: its picture frames in order, as RGBA pixels bottom row first (the rows of
// a Texture), and its sound track decoded whole for the mixer.
//
// Open checks a file before anything plays it, so a bad clip is refused with one clear reason:
// the file must exist and hold at most limits.maxFileBytes; it must have a video stream in a
// codec this build decodes, with a frame size within the limits; every packet must read back
// whole, and they must cover the length the file declares (a damaged or cut-off file fails here);
// and the first frame must decode. A sound track longer than limits.maxSoundSeconds is refused
// by DecodeSound.
//
// Frames are numbered from 0 in presentation order; frame i is shown from i / frameRate seconds.
// A decoder is used by one thread at a time (VideoStream runs one on its worker).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace engine {

struct VideoLimits {
  uint64_t maxFileBytes = uint64_t{32} << 20;
  int maxWidth = 4096, maxHeight = 4096;
  double maxSoundSeconds = 120;
};

struct VideoInfo {
  int width = 0, height = 0;
  double frameRate = 0;  // frames a second
  int64_t frameCount = 0;
  double length = 0;     // seconds: frameCount / frameRate
  bool hasSound = false;
  std::string codec;     // the video codec's name ("vp9")
};

class VideoDecoder {
 public:
  // The sample rate and channel count of every sound track DecodeSound gives.
  static constexpr int kSoundRate = 48000;
  static constexpr int kSoundChannels = 2;

  // Null and *error (a plain sentence naming the file) when the file cannot be played.
  static std::unique_ptr<VideoDecoder> Open(const std::string& path, const VideoLimits& limits, std::string* error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoInfo& info() const;
  const std::string& path() const;

  // The whole sound track; null without one, or on failure with *error set.
  std::shared_ptr<AudioClip> DecodeSound(std::string* error);
  // The next frame into `pixels` (resized to width * height) and its number. False at the end of
  // the file (*error empty) or when the data cannot be decoded (*error says where).
  bool Next(std::vector<Color32>& pixels, int64_t& index, std::string* error);
  // The next call to Next gives frame `index` (clamped to the clip).
  bool Seek(int64_t index, std::string* error);

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
