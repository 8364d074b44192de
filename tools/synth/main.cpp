// ludo_synth: renders sound recipes (.synth) to 16-bit WAV files and reports their length and
// peak, so that a sound can be listened to and checked while it is being written.
//
//   ludo_synth <recipe.synth> [<out.wav>]   render one recipe (no output file: report only)
//   ludo_synth --loop <recipe.synth> <out.wav> <times>
//                                           write the clip several times over, to hear the loop point
//   ludo_synth --cache <dir> <recipe.synth>...
//                                           render the recipes into a sound cache folder (see
//                                           engine/audio/ClipCache.h), dropping its other clips
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/Synth.h"

namespace {

void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::string& path, const engine::AudioClip& clip, int times) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const uint32_t count = static_cast<uint32_t>(clip.data.size()) * static_cast<uint32_t>(times);
  const uint32_t dataBytes = count * 2;
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(clip.channels));
  Put32(out, static_cast<uint32_t>(clip.frequency));
  Put32(out, static_cast<uint32_t>(clip.frequency * clip.channels * 2));
  Put16(out, static_cast<uint16_t>(clip.channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (int t = 0; t < times; ++t) {
    for (float v : clip.data) {
      long s = std::lround(static_cast<double>(v) * 32767.0);
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(s < -32768 ? -32768 : s > 32767 ? 32767 : s)));
    }
  }
  return static_cast<bool>(out);
}

int Usage() {
  std::fprintf(stderr,
               "usage: ludo_synth <recipe.synth> [<out.wav>]\n"
               "       ludo_synth --loop <recipe.synth> <out.wav> <times>\n"
               "       ludo_synth --cache <dir> <recipe.synth>...\n");
  return 2;
}

}  // namespace

// Renders every recipe into the cache folder (again: the renderer may have changed since) and
// removes the clips no recipe makes any more.
int FillCache(const std::string& dir, const std::vector<std::string>& recipes) {
  std::set<std::string> keep;
  for (const std::string& path : recipes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "ludo_synth: cannot open %s\n", path.c_str());
      return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string file = engine::ClipCache::FileName(engine::ClipCache::Key(text));
    keep.insert(file);
    std::string error;
    auto clip = engine::Synth::Render(text, std::filesystem::path(path).stem().string(), &error);
    if (!clip) {
      std::fprintf(stderr, "ludo_synth: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    if (!engine::ClipCache::Store(dir, text, *clip, &error)) {
      std::fprintf(stderr, "ludo_synth: %s\n", error.c_str());
      return 1;
    }
  }
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".clip" && !keep.count(e.path().filename().string()))
      std::filesystem::remove(e.path(), ec);
  return 0;
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--cache") {
    if (args.size() < 2) return Usage();
    std::error_code ec;
    std::filesystem::create_directories(args[1], ec);
    return FillCache(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  int times = 1;
  if (!args.empty() && args[0] == "--loop") {
    if (args.size() != 4) return Usage();
    times = std::atoi(args[3].c_str());
    if (times < 1 || times > 100) {
      std::fprintf(stderr, "ludo_synth: times must be 1 to 100\n");
      return 2;
    }
    args.erase(args.begin());
    args.pop_back();
  }
  if (args.empty() || args.size() > 2) return Usage();
  std::string error;
  auto clip = engine::LoadAudioClip(args[0], &error);
  if (!clip) {
    std::fprintf(stderr, "ludo_synth: %s\n", error.c_str());
    return 1;
  }
  float peak = 0.0f;
  double sum = 0.0;
  for (float v : clip->data) {
    peak = std::max(peak, std::fabs(v));
    sum += static_cast<double>(v) * v;
  }
  const double rms = clip->data.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip->data.size()));
  std::printf("%s: %.3f s, %d Hz, peak %.2f dBFS, rms %.2f dBFS, ends %+.4f / %+.4f\n", clip->name.c_str(),
              clip->length(), clip->frequency, 20 * std::log10(std::max(peak, 1e-9f)),
              20 * std::log10(std::max(rms, 1e-9)), clip->data.front(), clip->data.back());
  if (args.size() == 2 && !WriteWav(args[1], *clip, times)) {
    std::fprintf(stderr, "ludo_synth: cannot write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}
