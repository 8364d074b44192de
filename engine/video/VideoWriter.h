#pragma once
// Writing a video clip: RGBA frames (bottom row first, as the renderer reads them back) and,
// optionally, a stereo sound track at 48000 frames a second, encoded as VP9 and Opus in a WebM
// file. The tools that record clips and the tests that make their own use it.
//
//   auto w = VideoWriter::Create("clip.webm", {.width = 540, .height = 960}, &error);
//   w->AddFrame(pixels, &error);  ...  w->Finish(&error);
//
// The file is written beside its final name and renamed over it by Finish, so a failed or
// abandoned recording never leaves half a clip behind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct VideoWriterOptions {
  int width = 0, height = 0;         // of the frames given to AddFrame
  int outWidth = 0, outHeight = 0;   // of the clip (0: as given); frames are scaled by area
  int frameRate = 30;
  int quality = 32;                  // VP9 constant quality: 0 best .. 63 smallest
  int keyframeInterval = 0;          // frames between key frames; 0: the encoder's choice
  int speed = 4;                     // 0 slowest, best .. 8 fastest
  bool sound = false;                // AddSound gives a sound track
  int soundKbps = 48;
};

class VideoWriter {
 public:
  static std::unique_ptr<VideoWriter> Create(const std::string& path, const VideoWriterOptions& options,
                                             std::string* error);
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // One frame of width * height pixels, bottom row first.
  bool AddFrame(const std::vector<Color32>& pixels, std::string* error);
  // Interleaved stereo samples at 48000 frames a second, in [-1, 1]; any amount at a time.
  bool AddSound(const float* samples, int frames, std::string* error);
  // Ends the streams and puts the file in place.
  bool Finish(std::string* error);

  int64_t framesWritten() const;

 private:
  struct Impl;
  explicit VideoWriter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
