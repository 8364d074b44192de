/*
 * Builds WAV files byte by byte in memory and checks that the decoder turns them into float
 * samples, or gives null and a reason. MakeWav writes a file from a WavLayout and raw sample
 * bytes; unusual layouts, Truncated and WithoutChunk supply the damaged input. The in-memory tests
 * go through Decode, while the file tests write the same kind of bytes to a temporary folder and
 * use LoadAudioClip, which chooses by extension. kGood is the valid file that several tests cut,
 * alter or save, so changing its size shifts the offsets they use.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low 16 bits with the low byte first, as WAV stores numbers; higher bits are dropped.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, which is why "fmt " needs its trailing space.
void PutId(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// The cases fill this struct by position, so the order of the fields matters: {1, 1, 2, 8000, 16,
// 3} is a 16-bit stereo PCM layout with a forced block size of 3.
struct WavLayout {
  uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t subFormat = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int blockAlign = -1;  // -1: the right value
  bool listChunkFirst = false;
};

// A WAV file holding `data` as the sample bytes.
Bytes MakeWav(const WavLayout& s, const Bytes& data) {
  Bytes fmt;
  Put16(fmt, s.format);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  // Two channels of 16 bits give 4 bytes per frame. The division rounds down, so 12 bits would
  // give 1, and the 12-bit case passes its own value of 2.
  uint16_t align = s.blockAlign >= 0 ? static_cast<uint16_t>(s.blockAlign) : static_cast<uint16_t>(s.channels * s.bits / 8);
  Put32(fmt, s.rate * align);
  Put16(fmt, align);
  Put16(fmt, s.bits);
  // The extension announces 22 more bytes: 2 for the valid bits, 4 for the channel mask, 2 for the
  // real encoding and 14 that complete its identifier.
  if (s.format == 0xFFFE) {
    Put16(fmt, 22);
    Put16(fmt, s.bits);
    Put32(fmt, s.channels == 2 ? 3 : 4);
    Put16(fmt, s.subFormat);
    const unsigned char guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guidTail, guidTail + 14);
  }
  Bytes b;
  PutId(b, "RIFF");
  // A placeholder; the size is known only when the file is complete and is patched in below.
  Put32(b, 0);
  PutId(b, "WAVE");
  if (s.listChunkFirst) {  // an odd-sized chunk before the format: its pad byte must be skipped
    PutId(b, "LIST");
    // The size says 3 although four bytes follow, because a chunk's pad byte is not counted in its
    // size.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  PutId(b, "fmt ");
  Put32(b, static_cast<uint32_t>(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  PutId(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // The RIFF size leaves out the first 8 bytes, the identifier and the size field itself.
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(&b[4], &riff, 4);  // little-endian host in every build we make
  return b;
}

std::shared_ptr<engine::AudioClip> Decode(const Bytes& b, std::string* error = nullptr) {
  return engine::DecodeWav(b.data(), b.size(), "t", error);
}

struct FormatCase {
  const char* label;
  WavLayout layout;
  Bytes data;
  std::vector<float> expect;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodesSamples) {
  const FormatCase& c = GetParam();
  std::string error;
  auto clip = Decode(MakeWav(c.layout, c.data), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels, c.layout.channels);
  EXPECT_EQ(clip->frequency, static_cast<int>(c.layout.rate));
  ASSERT_EQ(clip->data.size(), c.expect.size());
  for (size_t i = 0; i < c.expect.size(); ++i) EXPECT_NEAR(clip->data[i], c.expect[i], 1e-6) << i;
}

// Copies the bit pattern of each float, so NaN and values out of range reach the decoder
// unchanged.
Bytes F32(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Put32(b, u);
  }
  return b;
}

// Integer samples are divided by their full negative range: the bytes 00 C0 are -16384, and over
// 32768 that is -0.5. Eight-bit samples are unsigned around 128, so 0xC0 becomes 64 / 128 = 0.5.
// In the partial-frame case five bytes at four per frame leave one stereo frame, two values. NaN
// is expected to become 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavFormats,
    ::testing::Values(
        FormatCase{"u8", {1, 1, 1, 8000, 8}, {0x80, 0xFF, 0x00, 0xC0}, {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
        FormatCase{"s16", {1, 1, 1, 22050, 16}, {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0xC0},
                   {0.0f, 32767 / 32768.0f, -1.0f, -0.5f}},
        FormatCase{"s16 stereo", {1, 1, 2, 44100, 16}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        FormatCase{"s24", {1, 1, 1, 48000, 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF},
                   {0.5f, -1.0f, -1 / 8388608.0f}},
        FormatCase{"s32", {1, 1, 2, 48000, 32}, {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xE0}, {0.5f, -0.25f}},
        FormatCase{"f32", {3, 3, 1, 32000, 32}, F32({0.25f, -0.75f, 1.0f}), {0.25f, -0.75f, 1.0f}},
        FormatCase{"f32 out of range is clamped", {3, 3, 1, 32000, 32}, F32({3.0f, -9.0f, NAN}), {1.0f, -1.0f, 0.0f}},
        FormatCase{"extensible s16", {0xFFFE, 1, 2, 48000, 16}, {0x00, 0x20, 0x00, 0xE0}, {0.25f, -0.25f}},
        FormatCase{"extensible f32", {0xFFFE, 3, 1, 48000, 32}, F32({0.5f}), {0.5f}},
        FormatCase{"padded chunk before fmt", {1, 1, 1, 8000, 16, -1, true}, {0x00, 0x40}, {0.5f}},
        FormatCase{"partial last frame dropped", {1, 1, 2, 8000, 16}, {0x00, 0x40, 0x00, 0x40, 0x00}, {0.5f, 0.5f}}),
    [](const auto& info) {
      // Googletest accepts only letters, digits and underscores in these names, so "s16 stereo"
      // becomes "s16_stereo". Labels must still differ after the replacement.
      std::string n = info.param.label;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

struct DamagedCase {
  const char* label;
  Bytes bytes;
  const char* reason;  // a part of the error text
};

// `b` is taken by value, so the caller's bytes stay whole. `keep` must not exceed the size, or
// resize would add zeros instead of cutting.
Bytes Truncated(Bytes b, size_t keep) {
  b.resize(keep);
  return b;
}

Bytes WithoutChunk(const char* id) {
  Bytes b = MakeWav({}, {0, 0, 0, 0});
  // Starts after the 12-byte RIFF header and moves by 8 plus the chunk's size. Pad bytes need no
  // handling, because the chunks of this file have even sizes, 16 and 4.
  for (size_t i = 12; i + 8 <= b.size();) {
    // The top byte is widened to unsigned first; as a promoted int, a shift by 24 could reach the
    // sign bit.
    uint32_t size = b[i + 4] | b[i + 5] << 8 | b[i + 6] << 16 | static_cast<uint32_t>(b[i + 7]) << 24;
    if (std::memcmp(&b[i], id, 4) == 0) {
      b.erase(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i + 8 + size));
      break;
    }
    i += 8 + size;
  }
  return b;
}

class DamagedWav : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedWav, GivesNullAndAReason) {
  const DamagedCase& c = GetParam();
  std::string error;
  EXPECT_EQ(Decode(c.bytes, &error), nullptr);
  EXPECT_NE(error.find(c.reason), std::string::npos) << "error was: " << error;
  EXPECT_EQ(Decode(c.bytes), nullptr);  // no error string asked for: still no crash
}

const Bytes kGood = MakeWav({}, {0x00, 0x40, 0x00, 0xC0});

// kGood is 48 bytes long: 12 of header, 24 of format chunk and 12 of data chunk. Keeping 12 leaves
// no chunk at all, 30 stops inside the format fields, and 47 loses the last sample byte. The built
// cases each break one rule of the format; the wrong block size is 3 where two 16-bit channels
// need 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedWav,
    ::testing::Values(DamagedCase{"empty", {}, "not a WAV"},
                      DamagedCase{"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a WAV"},
                      DamagedCase{"header only", Truncated(kGood, 12), "no format chunk"},
                      DamagedCase{"cut in the format chunk", Truncated(kGood, 30), "runs past the end"},
                      DamagedCase{"cut in the data", Truncated(kGood, kGood.size() - 1), "runs past the end"},
                      DamagedCase{"no data chunk", WithoutChunk("data"), "no data chunk"},
                      DamagedCase{"no format chunk", WithoutChunk("fmt "), "no format chunk"},
                      DamagedCase{"12-bit", MakeWav({1, 1, 1, 8000, 12, 2}, {0, 0}), "sample size 12"},
                      DamagedCase{"64-bit float", MakeWav({3, 3, 1, 8000, 64}, Bytes(8)), "sample size 64"},
                      DamagedCase{"compressed", MakeWav({2, 2, 1, 8000, 4, 1}, {0, 0}), "unsupported encoding 2"},
                      DamagedCase{"six channels", MakeWav({1, 1, 6, 8000, 16}, Bytes(12)), "channel count 6"},
                      DamagedCase{"no channels", MakeWav({1, 1, 0, 8000, 16, 2}, Bytes(2)), "channel count 0"},
                      DamagedCase{"zero rate", MakeWav({1, 1, 1, 0, 16}, Bytes(2)), "sample rate 0"},
                      DamagedCase{"wrong block size", MakeWav({1, 1, 2, 8000, 16, 3}, Bytes(6)), "block size"}),
    [](const auto& info) {
      std::string n = info.param.label;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(DamagedWav, HugeChunkSizeDoesNotReadPastTheBuffer) {
  Bytes b = kGood;
  // data chunk size at the end of the header claims 4 GB
  size_t dataSize = b.size() - 4 - 4;
  // Four sample bytes end the file, so the size field is at 48 - 8 = 40. A 32-bit sum of this size
  // and the data's offset would wrap round to a small number: 44 + 0xFFFFFFFF gives 43. The length
  // check has to hold regardless.
  b[dataSize] = b[dataSize + 1] = b[dataSize + 2] = b[dataSize + 3] = 0xFF;
  std::string error;
  EXPECT_EQ(Decode(b, &error), nullptr);
  EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
}

// The folder name contains the random seed and the test's name, so the tests of this fixture do
// not share files. The initialiser runs when the fixture is built for a test, when the current
// test info is available.
class ClipFiles : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("ludo_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of its statement, so the file is complete when the path
  // is returned.
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }
};

TEST_F(ClipFiles, LoadsWavAndRecipeFilesByExtension) {
  std::string error;
  // The extension is matched without regard to case, and the clip takes its name from the file
  // name without extension.
  auto wav = engine::LoadAudioClip(Write("Beep.WAV", kGood), &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->name, "Beep");
  EXPECT_EQ(wav->samples(), 2);
  EXPECT_FLOAT_EQ(wav->length(), 2 / 22050.0f);

  std::string recipe = "tone sine 440 0.25\n";
  auto synth = engine::LoadAudioClip(Write("Tone.synth", Bytes(recipe.begin(), recipe.end())), &error);
  ASSERT_TRUE(synth) << error;
  EXPECT_EQ(synth->name, "Tone");
  EXPECT_EQ(synth->frequency, 48000);
  // 0.25 seconds at 48000 samples per second are 12000.
  EXPECT_EQ(synth->samples(), 12000);
}

TEST_F(ClipFiles, FailuresNameTheFileAndTheReason) {
  struct Case {
    std::string path;
    const char* reason;
  };
  std::string badRecipe = "tone sine 440 0.2\nnoise 0.1 lowpas 300\n";
  // The .mp3 file holds valid WAV bytes and is refused all the same: the extension decides, not
  // the content. Cutting at 20 bytes leaves the format chunk's header with nothing behind it.
  const Case cases[] = {
      {(dir / "missing.wav").string(), "cannot open"},
      {Write("damaged.wav", Truncated(kGood, 20)), "runs past the end"},
      {Write("bad.synth", Bytes(badRecipe.begin(), badRecipe.end())), "line 2: unknown option 'lowpas'"},
      {Write("song.mp3", kGood), "unsupported audio file type"},
      {dir.string(), "unsupported audio file type"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(engine::LoadAudioClip(c.path, &error), nullptr) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(AudioClip, MakeClipChecksItsArguments) {
  auto clip = engine::MakeClip("c", 44100, 2, 441);
  ASSERT_TRUE(clip);
  // `data` holds one value per channel and frame: 441 frames of 2 channels are 882, while
  // samples() counts frames.
  EXPECT_EQ(clip->data.size(), 882u);
  EXPECT_EQ(clip->samples(), 441);
  EXPECT_FLOAT_EQ(clip->length(), 0.01f);
  // A zero rate, a third channel and a negative length are each refused with null.
  EXPECT_EQ(engine::MakeClip("c", 0, 1, 10), nullptr);
  EXPECT_EQ(engine::MakeClip("c", 48000, 3, 10), nullptr);
  EXPECT_EQ(engine::MakeClip("c", 48000, 1, -1), nullptr);
}

}  // namespace
