#pragma once
// Sound data in memory: interleaved float samples at a fixed rate, mono or stereo.
//
// Clips are loaded from `.wav` files (PCM 8, 16, 24 or 32-bit integer, 32-bit float, mono or
// stereo) or rendered from sound recipes (`.synth`, see Synth.h). A clip is immutable once it is
// handed to the mixer.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int frequency = 48000;     // sample frames per second
  int channels = 1;          // 1 or 2
  std::vector<float> data;   // interleaved: L R L R ... for stereo, in [-1, 1]

  // Frames per channel.
  int samples() const { return channels > 0 ? static_cast<int>(data.size() / static_cast<size_t>(channels)) : 0; }
  // Seconds.
  float length() const { return frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency) : 0.0f; }
};

// A silent clip of `samples` frames. Null when frequency <= 0, channels is not 1 or 2, or
// samples < 0.
std::shared_ptr<AudioClip> MakeClip(const std::string& name, int frequency, int channels, int samples);

// Loads a `.wav` or `.synth` file (the extension decides, in any case). The clip's name is the
// file name without folder and extension. On failure: null, and `*error` (when given) says which
// file and why.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& filePath, std::string* error = nullptr);

// Decodes a whole `.wav` file held in memory. On failure: null and `*error` says why.
std::shared_ptr<AudioClip> DecodeWav(const unsigned char* bytes, size_t size, const std::string& name,
                                     std::string* error = nullptr);

}  // namespace engine
