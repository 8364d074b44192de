/*
 * Finds rendered recipes by the hash of their text, and writes them. Store and Read share one
 * layout, a fixed header followed by raw floats, so a change to one needs the same change in the
 * other and a new kVersion. LoadAudioClipCached reads the cache but does not fill it: when Find
 * gives null, it falls through to LoadAudioClip.
 */
#include "engine/audio/ClipCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'L', 'U', 'D', 'O', 'C', 'L', 'I', 'P'};
constexpr uint32_t kVersion = 1;
// 36 bytes; the fields start at offsets 0, 8, 12, 20, 24 and 28, which Read uses as plain numbers.
constexpr size_t kHeaderBytes = 8 + 4 + 8 + 4 + 4 + 8;
// The longest clip a recipe can make, with room: a bigger count is a damaged file.
constexpr uint64_t kMaxSamples = static_cast<uint64_t>(Synth::kMaxSeconds * 384000.0 * 2.0);

template <class T>
void Put(std::string& out, T v) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.append(reinterpret_cast<const char*>(b), sizeof(T));
}

// Copies instead of casting the pointer, because a field need not be aligned for its type: the
// 8-byte key starts at offset 12.
template <class T>
T Get(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

std::string Stem(const std::string& path) {
  std::filesystem::path p(path);
  return p.stem().string();
}

bool IsRecipe(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".synth";
}

}  // namespace

uint64_t ClipCache::Key(std::string_view recipe) {
  // FNV-1a, 64 bits.
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : recipe) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string ClipCache::FileName(uint64_t key) {
  char buf[32];
  // Zero-padded to 16 hex digits, so key 255 becomes 00000000000000ff.clip.
  std::snprintf(buf, sizeof buf, "%016llx.clip", static_cast<unsigned long long>(key));
  return buf;
}

std::shared_ptr<AudioClip> ClipCache::Read(const std::string& file, uint64_t key, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  unsigned char h[kHeaderBytes];
  if (!in.read(reinterpret_cast<char*>(h), kHeaderBytes)) return nullptr;
  // The stored key must match too, so a cache file copied under another key's name is refused.
  if (std::memcmp(h, kMagic, 8) != 0 || Get<uint32_t>(h + 8) != kVersion || Get<uint64_t>(h + 12) != key) return nullptr;
  const int32_t frequency = Get<int32_t>(h + 20), channels = Get<int32_t>(h + 24);
  const uint64_t count = Get<uint64_t>(h + 28);
  // Checked before the count sizes the buffer, so a damaged header cannot cause a huge allocation.
  // The count covers both channels, hence an odd one is refused for stereo.
  if (frequency <= 0 || (channels != 1 && channels != 2) || count > kMaxSamples || count % static_cast<uint64_t>(channels))
    return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->frequency = frequency;
  clip->channels = channels;
  clip->data.resize(static_cast<size_t>(count));
  const auto bytes = static_cast<std::streamsize>(count * sizeof(float));
  if (bytes > 0 && !in.read(reinterpret_cast<char*>(clip->data.data()), bytes)) return nullptr;
  if (in.peek() != std::char_traits<char>::eof()) return nullptr;  // longer than it says: not ours
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  for (float& v : clip->data)
    if (!(v >= -1.0f && v <= 1.0f)) return nullptr;
  return clip;
}

std::shared_ptr<AudioClip> ClipCache::Find(const std::string& dir, std::string_view recipe, const std::string& name) {
  if (dir.empty()) return nullptr;
  const uint64_t key = Key(recipe);
  return Read((std::filesystem::path(dir) / FileName(key)).string(), key, name);
}

bool ClipCache::Store(const std::string& dir, std::string_view recipe, const AudioClip& clip, std::string* error) {
  const uint64_t key = Key(recipe);
  std::string out(kMagic, 8);
  Put<uint32_t>(out, kVersion);
  Put<uint64_t>(out, key);
  Put<int32_t>(out, clip.frequency);
  Put<int32_t>(out, clip.channels);
  Put<uint64_t>(out, clip.data.size());
  out.append(reinterpret_cast<const char*>(clip.data.data()), clip.data.size() * sizeof(float));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path final = std::filesystem::path(dir) / FileName(key);
  const std::filesystem::path temp = final.string() + ".tmp";
  {
    // A folder that could not be created shows up here as a failed open.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size())) || !f.flush()) {
      if (error) *error = "cannot write " + temp.string();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The block above has closed the stream by now. The temporary file lies in the same folder, so
  // the rename stays on one file system and a reader does not meet a half-written clip under the
  // final name.
  std::filesystem::rename(temp, final, ec);
  if (ec) {
    if (error) *error = "cannot write " + final.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::shared_ptr<AudioClip> LoadAudioClipCached(const std::string& filePath, const std::string& cacheDir,
                                               std::string* error) {
  if (!cacheDir.empty() && IsRecipe(filePath)) {
    // Binary mode keeps line endings as they are, so the key covers the file's exact bytes.
    std::ifstream in(filePath, std::ios::binary);
    if (in) {
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (auto clip = ClipCache::Find(cacheDir, text, Stem(filePath))) return clip;
    }
  }
  return LoadAudioClip(filePath, error);
}

}  // namespace engine
