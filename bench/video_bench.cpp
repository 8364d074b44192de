// Cost of playing a 540x960 clip, split the way the player splits it: the worker decodes and
// converts each frame; the main thread only takes the decoded frame into the texture it shows.
// "frame_share_%" is each one's cost as a share of a 60 fps frame (16.7 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoStream.h"
#include "engine/video/VideoTexture.h"
#include "engine/video/VideoWriter.h"

namespace {

constexpr int kW = 540, kH = 960, kFrames = 60;

// Two seconds of something like a game: flat colours, discs that move, one busier band.
const std::string& Clip() {
  static const std::string path = [] {
    const std::string p = "/tmp/video-bench-" + std::to_string(::getpid()) + ".webm";
    engine::VideoWriterOptions o;
    o.width = kW;
    o.height = kH;
    o.frameRate = 30;
    o.quality = 36;
    o.speed = 8;
    o.keyframeInterval = 60;
    auto w = engine::VideoWriter::Create(p, o, nullptr);
    std::vector<engine::Color32> px(static_cast<size_t>(kW) * kH);
    for (int f = 0; f < kFrames; ++f) {
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          engine::Color32 c = y < kH / 2 ? engine::Color32(229, 57, 53, 255) : engine::Color32(30, 136, 229, 255);
          if (y > 420 && y < 540) c = engine::Color32(static_cast<uint8_t>((x * 7 + f * 5) & 255), 200, 120, 255);
          for (int d = 0; d < 4; ++d) {
            const double cx = 270 + 200 * std::sin(f * 0.1 + d), cy = 150 + d * 220 + 40 * std::cos(f * 0.13 + d);
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 45 * 45) c = engine::Color32(255, 193, 7, 255);
          }
          px[static_cast<size_t>(y) * kW + x] = c;
        }
      w->AddFrame(px, nullptr);
    }
    w->Finish(nullptr);
    return p;
  }();
  return path;
}

// Cost per iteration as a share of a 60 fps frame, in per cent.
void Share(benchmark::State& state) {
  state.counters["frame_share_%"] = benchmark::Counter(static_cast<double>(state.iterations()) / 6000.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The worker's side: one frame decoded and converted to the texture's pixels.
void BM_DecodeFrame_Worker(benchmark::State& state) {
  auto d = engine::VideoDecoder::Open(Clip(), engine::VideoLimits{}, nullptr);
  std::vector<engine::Color32> px;
  int64_t index = 0;
  for (auto _ : state) {
    if (!d->Next(px, index, nullptr)) {
      state.PauseTiming();
      d->Seek(0, nullptr);
      state.ResumeTiming();
      d->Next(px, index, nullptr);
    }
    benchmark::DoNotOptimize(px.data());
  }
  Share(state);
}
BENCHMARK(BM_DecodeFrame_Worker)->Unit(benchmark::kMillisecond);

// The main thread's side: the next decoded frame taken into the shown texture.
void BM_TakeFrame_MainThread(benchmark::State& state) {
  engine::VideoStream stream(Clip(), engine::VideoLimits{}, true);
  stream.WaitUntilPrepared();
  engine::VideoTexture texture(kW, kH);
  std::vector<engine::Color32> buffer;
  int64_t serial = 0;
  for (auto _ : state) {
    state.PauseTiming();
    while (!stream.Ready(serial)) {
    }
    state.ResumeTiming();
    if (stream.Fetch(serial, false, buffer)) texture.Swap(buffer);
    ++serial;
  }
  Share(state);
}
// A fixed count: each iteration waits (untimed) for the worker to decode a frame, so timing
// until the measured time adds up would take minutes.
BENCHMARK(BM_TakeFrame_MainThread)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
