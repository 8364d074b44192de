#pragma once
// Rendered sound recipes kept by content, so that a recipe is synthesised once (by the build)
// instead of at every start.
//
// A cache is a folder of `<key>.clip` files; the key is a hash of the recipe's bytes, so an edited
// recipe simply misses and is rendered again. The build fills <assets>/SoundCache with every
// recipe of the tree (ludo_synth --cache). A file that is damaged, truncated or made for other
// bytes is never used: the recipe is rendered instead.
//
// File layout (little-endian): "LUDOCLIP", u32 format version, u64 key, i32 frequency,
// i32 channels, u64 sample count, then the float samples.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

struct ClipCache {
  // The content key of a recipe, and the name of its file in a cache folder.
  static uint64_t Key(std::string_view recipe);
  static std::string FileName(uint64_t key);

  // The clip of `recipe` from the cache folder `dir`, named `name`; null when absent or unusable.
  static std::shared_ptr<AudioClip> Find(const std::string& dir, std::string_view recipe, const std::string& name);
  // Writes the clip of `recipe` into `dir` (through a temporary file renamed into place).
  static bool Store(const std::string& dir, std::string_view recipe, const AudioClip& clip, std::string* error = nullptr);
  // Reads one cache file made for `key`; null when it is absent, damaged or made for another key.
  static std::shared_ptr<AudioClip> Read(const std::string& file, uint64_t key, const std::string& name);
};

// LoadAudioClip (AudioClip.h) with a cache folder for recipes: a `.synth` file whose rendered
// clip is in `cacheDir` is read from there, any other is loaded as LoadAudioClip does.
std::shared_ptr<AudioClip> LoadAudioClipCached(const std::string& filePath, const std::string& cacheDir,
                                               std::string* error = nullptr);

}  // namespace engine
