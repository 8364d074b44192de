// The sounds shipped with the product: every recipe parses, renders, and keeps to the loudness
// and length the game is designed around.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioTestUtil.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(LUDO_SOURCE_DIR) / "assets" / "Resources";

std::vector<fs::path> Recipes(const char* folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(kResources / folder)) {
    if (e.path().extension() == ".synth") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

double PeakDb(const engine::AudioClip& c) { return 20 * std::log10(std::max(1e-9f, Peak(c.data))); }

TEST(AuthoredSounds, EveryNamedSoundExists) {
  std::set<std::string> effects, music;
  for (const auto& p : Recipes("Suoni")) effects.insert(p.stem().string());
  for (const auto& p : Recipes("Musiche")) music.insert(p.stem().string());
  for (const char* name : {"Tap", "Click", "Pop", "Whoosh", "Swoosh", "Hit", "Bounce", "Coin", "Score", "Wrong", "Right",
                           "Countdown", "Go", "Victory", "Lose", "Explosion", "Splash", "Toggle"}) {
    EXPECT_TRUE(effects.count(name)) << "Suoni/" << name << ".synth";
  }
  for (const char* name : {"MainMenu", "Game"}) EXPECT_TRUE(music.count(name)) << "Musiche/" << name << ".synth";
}

TEST(AuthoredSounds, EffectsAreShortAndAtTheCommonPeak) {
  for (const auto& path : Recipes("Suoni")) {
    SCOPED_TRACE(path.string());
    std::string error;
    auto clip = engine::LoadAudioClip(path.string(), &error);
    ASSERT_TRUE(clip) << error;
    const double limit = clip->name == "Victory" ? 2.0 : 0.5;
    EXPECT_GT(clip->length(), 0.01);
    EXPECT_LE(clip->length(), limit);
    EXPECT_NEAR(PeakDb(*clip), -3.0, 0.5);
    EXPECT_LT(std::abs(clip->data.front()), 0.05f);  // no click at either end
    EXPECT_LT(std::abs(clip->data.back()), 0.05f);
  }
}

TEST(AuthoredSounds, MusicLoopsSeamlesslyUnderTheEffects) {
  for (const auto& path : Recipes("Musiche")) {
    SCOPED_TRACE(path.string());
    std::string error;
    auto clip = engine::LoadAudioClip(path.string(), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GE(clip->length(), 8.0);
    EXPECT_LE(clip->length(), 16.0);
    EXPECT_NEAR(PeakDb(*clip), -11.0, 0.5);  // about 8 dB under the effects
    // Across the loop point the signal moves no more than it does anywhere inside the clip.
    const auto& d = clip->data;
    float largest = 0;
    for (size_t i = 1; i < d.size(); ++i) largest = std::max(largest, std::abs(d[i] - d[i - 1]));
    EXPECT_LE(std::abs(d.front() - d.back()), largest);
  }
}

}  // namespace
