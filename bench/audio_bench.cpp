// Cost of the software mixer and of rendering sound recipes at load time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

namespace {

std::shared_ptr<engine::AudioClip> Tone(int rate, int channels, double hz) {
  auto clip = engine::MakeClip("tone", rate, channels, rate);  // one second
  for (int i = 0; i < clip->samples(); ++i) {
    float v = 0.2f * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / rate));
    for (int c = 0; c < channels; ++c) clip->data[static_cast<size_t>(i * channels + c)] = v;
  }
  return clip;
}

// One device block (1024 frames at 48 kHz, 21.3 ms of sound) with N looping voices of mixed
// rates, channel counts and pitches. The "realtime" counter is how many times faster than real
// time the mix runs.
void BM_MixBlock(benchmark::State& state) {
  engine::Mixer mixer;
  const int voices = static_cast<int>(state.range(0));
  for (int i = 0; i < voices; ++i) {
    mixer.Play(Tone(i % 2 ? 44100 : 48000, 1 + i % 2, 220.0 + 40 * i), 0.5f, 0.8f + 0.05f * (i % 9), true);
  }
  std::vector<float> out(2048);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
  state.counters["realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1024 / 48000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(16)->Arg(64);

// The same with every voice's pitch being changed each block (a sound following an object's speed).
void BM_MixBlockPitchChanging(benchmark::State& state) {
  engine::Mixer mixer;
  std::vector<engine::VoiceId> ids;
  for (int i = 0; i < 16; ++i) ids.push_back(mixer.Play(Tone(44100, 1, 200.0 + 30 * i), 0.5f, 1.0f, true));
  std::vector<float> out(2048);
  int block = 0;
  for (auto _ : state) {
    const float pitch = 1.0f + 0.2f * static_cast<float>(block++ % 5);
    for (engine::VoiceId id : ids) mixer.SetPitch(id, pitch);
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1024 / 48000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBlockPitchChanging);

// Rendering an effect-sized recipe and a 15 s music loop (what loading them costs).
void BM_RenderRecipe(benchmark::State& state) {
  const std::string effect =
      "sweep sine 190 55 0.16 attack 0.001 decay 0.12 sustain 0.1 release 0.04\n"
      "layer\nnoise 0.05 lowpass 2500 600 decay 0.03 sustain 0.1 release 0.02 gain 0.6\nnormalize -3\n";
  std::string music = "tempo 128\nloop 32b\n";
  music += "seq saw 1b C2 C2 G2 C3 A1 A1 E2 A2 decay 0.25 sustain 0.5 lowpass 700 repeat 4\nlayer\n";
  music += "seq triangle 0.5b - C4+E4+G4 - C4+E4+G4 decay 0.12 sustain 0.2 repeat 16\nlayer\n";
  music += "seq square 0.5b E5 - G5 - C6 - G5 - lowpass 1800 decay 0.15 sustain 0.3 repeat 8\nlayer\n";
  music += "seq noise 0.5b - x - x highpass 7000 decay 0.03 sustain 0 repeat 16\nnormalize -11\n";
  const std::string& recipe = state.range(0) == 0 ? effect : music;
  for (auto _ : state) {
    auto clip = engine::Synth::Render(recipe, "bench");
    benchmark::DoNotOptimize(clip);
  }
}
BENCHMARK(BM_RenderRecipe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
