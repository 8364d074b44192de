#pragma once
// Small video clips that the tests make with the same libraries the player decodes with.
//
// Frame i is one flat colour, FrameColour(i), with a white band over its top quarter (so a picture
// upside down shows). With a sound track the clip is silent but for a 440 Hz tone while frames
// toneFrom to toneTo - 1 show.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/video/VideoWriter.h"

namespace testclips {

struct ClipSpec {
  int width = 64, height = 48;
  int frameRate = 10;
  int frames = 30;
  int keyframeInterval = 10;
  bool sound = false;
  int toneFrom = 10, toneTo = 15;
  bool noise = false;  // a band of noise below the white one, so that the file is large
};

inline engine::Color32 FrameColour(int i) {
  return engine::Color32(static_cast<uint8_t>(10 + (i % 6) * 45), static_cast<uint8_t>(10 + (i / 6 % 6) * 45), 128,
                         255);
}

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 16) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The mean difference of two pictures, per pixel, over the three colour channels (0 to 765); a
// large number when their sizes differ.
inline double MeanDifference(const std::vector<engine::Color32>& a, const std::vector<engine::Color32>& b) {
  if (a.empty() || a.size() != b.size()) return 1e9;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
  return sum / static_cast<double>(a.size());
}

// The frame a clip of `s` holds at index i, bottom row first.
inline std::vector<engine::Color32> Picture(const ClipSpec& s, int i) {
  std::vector<engine::Color32> px(static_cast<size_t>(s.width) * s.height, FrameColour(i));
  for (int y = s.height * 3 / 4; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) px[static_cast<size_t>(y) * s.width + x] = engine::Color32(255, 255, 255, 255);
  if (s.noise) {
    uint32_t seed = 2654435761u * static_cast<uint32_t>(i + 1);
    for (int y = s.height / 2; y < s.height * 3 / 4; ++y)
      for (int x = 0; x < s.width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const auto v = static_cast<uint8_t>(seed >> 24);
        px[static_cast<size_t>(y) * s.width + x] = engine::Color32(v, static_cast<uint8_t>(v * 7), static_cast<uint8_t>(v * 13), 255);
      }
  }
  return px;
}

// Writes the clip; "" on success, else the writer's error.
inline std::string Write(const std::string& path, const ClipSpec& s = {}) {
  engine::VideoWriterOptions o;
  o.width = s.width;
  o.height = s.height;
  o.frameRate = s.frameRate;
  o.quality = 8;
  o.speed = 8;
  o.keyframeInterval = s.keyframeInterval;
  o.sound = s.sound;
  std::string error;
  auto w = engine::VideoWriter::Create(path, o, &error);
  if (!w) return error;
  const int perFrame = 48000 / s.frameRate;
  std::vector<float> sound(static_cast<size_t>(perFrame) * 2);
  for (int i = 0; i < s.frames; ++i) {
    if (!w->AddFrame(Picture(s, i), &error)) return error;
    if (!s.sound) continue;
    const bool tone = i >= s.toneFrom && i < s.toneTo;
    for (int k = 0; k < perFrame; ++k) {
      const double t = static_cast<double>(i * perFrame + k) / 48000.0;
      const float v = tone ? static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * 440 * t)) : 0.0f;
      sound[static_cast<size_t>(k) * 2] = sound[static_cast<size_t>(k) * 2 + 1] = v;
    }
    if (!w->AddSound(sound.data(), perFrame, &error)) return error;
  }
  return w->Finish(&error) ? std::string() : error;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace testclips
