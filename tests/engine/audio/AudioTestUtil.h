/*
 * Builds sine and constant clips in memory and measures sample buffers by frequency, peak and RMS
 * level. Peak and Rms can take interleaved stereo as it is, but Frequency needs one signal in time
 * order, so a test on mixed output first pulls out one side with Channel.
 */
#pragma once
// Helpers shared by the audio tests: test clips and measurements on mixed buffers.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

constexpr double kPi = 3.14159265358979323846;

inline std::shared_ptr<engine::AudioClip> SineClip(double hz, double seconds, int rate = 48000, float amplitude = 0.5f,
                                                   int channels = 1) {
  // Rounded, because truncating would lose a frame when the product lands just below a whole
  // number.
  auto clip = engine::MakeClip("sine", rate, channels, static_cast<int>(std::lround(seconds * rate)));
  for (int i = 0; i < clip->samples(); ++i) {
    float v = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * i / rate));
    for (int c = 0; c < channels; ++c) clip->data[static_cast<size_t>(i * channels + c)] = v;
  }
  return clip;
}

inline std::shared_ptr<engine::AudioClip> ConstantClip(float value, int frames, int rate = 48000) {
  auto clip = engine::MakeClip("dc", rate, 1, frames);
  for (float& v : clip->data) v = value;
  return clip;
}

// One channel of an interleaved buffer.
inline std::vector<float> Channel(const std::vector<float>& interleaved, int channel, int channels = 2) {
  std::vector<float> out;
  for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += static_cast<size_t>(channels)) {
    out.push_back(interleaved[i]);
  }
  return out;
}

// Frequency from the rising zero crossings (interpolated), over the whole signal.
inline double Frequency(const std::vector<float>& s, int rate) {
  double first = -1, last = -1;
  int count = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      // Linear interpolation between the two samples: going from -0.1 to 0.3, the crossing lies
      // 0.25 of a step after i - 1.
      double t = (i - 1) + s[i - 1] / static_cast<double>(s[i - 1] - s[i]);
      if (first < 0) first = t;
      last = t;
      ++count;
    }
  }
  if (count < 2) return 0;
  // Crossings bound one period fewer than their count: 3 of them across 200 samples at 48000 Hz
  // give 2 * 48000 / 200 = 480 Hz.
  return (count - 1) * rate / (last - first);
}

inline float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

inline double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

}  // namespace audiotest
