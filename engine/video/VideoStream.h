#pragma once
// A video file decoded on a worker thread, a few frames ahead of what is shown.
//
// The worker opens and checks the file (VideoDecoder::Open), decodes its sound track whole and
// its first frame, and then keeps up to kAhead frames decoded in order. The main thread asks for
// frames by serial number: the frame's index plus, for a looping stream, the passes already made
// times the frame count (frame 3 of the second pass of a 100-frame clip is 103). Asking for a
// frame the worker's sequence does not reach soon (behind it, or more than a second ahead) makes
// it seek there.
//
// Fetch never waits unless asked to: a window takes what is ready and keeps its picture
// otherwise; a headless run waits for the very frame it shows, so that it is the same run after
// run. Destroying the stream never waits for the worker either: the worker stops on its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoStream {
 public:
  enum class State { Preparing, Ready, Failed };
  static constexpr int kAhead = 4;

  VideoStream(std::string path, VideoLimits limits, bool looping);
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  State state() const;
  // Blocks until the stream is Ready or Failed.
  void WaitUntilPrepared();
  // Why it failed to prepare, or why decoding stopped later (a damaged frame); empty when neither.
  std::string error() const;
  // Decoding stopped after the stream was ready (error() says why).
  bool damaged() const;
  // Valid once Ready.
  const VideoInfo& info() const;
  std::shared_ptr<AudioClip> sound() const;

  // Whether the worker starts again from frame 0 at the end of the file.
  void SetLooping(bool looping);
  // Swaps the picture of frame `serial` into `pixels` (width * height, bottom row first; the
  // buffer handed back is reused) and returns true; false when it is not decoded yet (with
  // `wait`: only when it never will be - past the end, or after damage).
  bool Fetch(int64_t serial, bool wait, std::vector<Color32>& pixels);
  // Whether frame `serial` is decoded and waiting.
  bool Ready(int64_t serial) const;

 private:
  struct Shared;
  std::shared_ptr<Shared> s_;
};

}  // namespace engine
