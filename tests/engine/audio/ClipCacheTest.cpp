// Rendered recipes kept by content: the build's cache matches the renderer, and a cache file
// that does not belong to the recipe is never used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/Synth.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("clipcache." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "." + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

const char* const kRecipe = "tone sine A4 0.05\ntone square C5 0.05 gain 0.5\n";

// Every recipe of the built assets has its clip in the build's sound cache, sample for sample what
// the renderer makes of it now.
TEST(ClipCacheBuilt, EveryRecipeOfTheAssetsIsCachedAsTheRendererMakesIt) {
  const fs::path assets(LUDO_TEST_ASSETS);
  const fs::path cache = assets / "SoundCache";
  int recipes = 0;
  for (const auto& e : fs::recursive_directory_iterator(assets / "Resources")) {
    if (e.path().extension() != ".synth") continue;
    ++recipes;
    const std::string text = ReadText(e.path());
    auto cached = ClipCache::Find(cache.string(), text, e.path().stem().string());
    ASSERT_TRUE(cached) << e.path() << ": no clip in " << cache;
    auto fresh = Synth::Render(text, e.path().stem().string());
    ASSERT_TRUE(fresh) << e.path();
    EXPECT_EQ(cached->frequency, fresh->frequency) << e.path();
    EXPECT_EQ(cached->channels, fresh->channels) << e.path();
    EXPECT_EQ(cached->data, fresh->data) << e.path();
  }
  EXPECT_GT(recipes, 0) << "no recipes under " << assets;
}

class ClipCacheFiles : public TempDir {};

TEST_F(ClipCacheFiles, StoredClipIsFoundByItsRecipeOnly) {
  auto clip = Synth::Render(kRecipe, "Bip");
  ASSERT_TRUE(clip);
  ASSERT_TRUE(ClipCache::Store(dir_.string(), kRecipe, *clip));
  auto found = ClipCache::Find(dir_.string(), kRecipe, "Bip");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "Bip");
  EXPECT_EQ(found->frequency, clip->frequency);
  EXPECT_EQ(found->data, clip->data);
  // One byte more in the recipe is another recipe.
  EXPECT_FALSE(ClipCache::Find(dir_.string(), std::string(kRecipe) + " ", "Bip"));
  EXPECT_FALSE(ClipCache::Find("", kRecipe, "Bip"));
}

// A cache file made unusable in each of these ways is refused, and loading the recipe renders it.
TEST_F(ClipCacheFiles, DamagedFilesAreNeverUsed) {
  auto clip = Synth::Render(kRecipe, "Bip");
  ASSERT_TRUE(clip);
  const fs::path recipe = dir_ / "Bip.synth";
  std::ofstream(recipe, std::ios::binary) << kRecipe;
  const fs::path file = dir_ / ClipCache::FileName(ClipCache::Key(kRecipe));
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const float nan = std::nanf("");
  const std::vector<Case> cases = {
      {"truncated samples", [](std::string& b) { b.resize(b.size() - 6); }},
      {"header only, cut", [](std::string& b) { b.resize(20); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"bytes after the samples", [](std::string& b) { b += "junk"; }},
      {"wrong magic", [](std::string& b) { b[0] = 'X'; }},
      {"other format version", [](std::string& b) { b[8] = 9; }},
      {"made for another recipe", [](std::string& b) { b[12] ^= 0x5A; }},
      {"zero frequency", [](std::string& b) { std::memset(&b[20], 0, 4); }},
      {"three channels", [](std::string& b) { b[24] = 3; }},
      {"huge sample count", [](std::string& b) { std::memset(&b[28], 0x7F, 8); }},
      {"a NaN sample", [nan](std::string& b) { std::memcpy(&b[36], &nan, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ClipCache::Store(dir_.string(), kRecipe, *clip));
    std::string bytes = ReadText(file);
    c.damage(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(ClipCache::Find(dir_.string(), kRecipe, "Bip"));
    std::string error;
    auto loaded = LoadAudioClipCached(recipe.string(), dir_.string(), &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->data, clip->data);
  }
}

TEST_F(ClipCacheFiles, CachedLoadKeepsTheFileNameAndPassesOtherFilesThrough) {
  auto clip = Synth::Render(kRecipe, "Bip");
  ASSERT_TRUE(clip);
  // The cached clip differs from a fresh render (silence), so the test sees which one is used.
  AudioClip silent = *clip;
  std::fill(silent.data.begin(), silent.data.end(), 0.0f);
  ASSERT_TRUE(ClipCache::Store(dir_.string(), kRecipe, silent));
  std::ofstream(dir_ / "Bip.synth", std::ios::binary) << kRecipe;
  auto loaded = LoadAudioClipCached((dir_ / "Bip.synth").string(), dir_.string());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->name, "Bip");
  EXPECT_EQ(loaded->data, silent.data);
  // Without a cache folder the recipe is rendered; errors read as LoadAudioClip's.
  EXPECT_EQ(LoadAudioClipCached((dir_ / "Bip.synth").string(), "")->data, clip->data);
  std::string error;
  EXPECT_FALSE(LoadAudioClipCached((dir_ / "Missing.synth").string(), dir_.string(), &error));
  EXPECT_NE(error.find("Missing.synth"), std::string::npos) << error;
}

}  // namespace
