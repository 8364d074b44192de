// Decoding clips that the test writes itself: frame colours at their times, seeking, the sound
// track in step with the pictures, and the files that must be refused before they play.
#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/video/VideoWriter.h"
#include "tests/support/TestClips.h"

namespace fs = std::filesystem;
using engine::Color32;
using engine::VideoDecoder;
using engine::VideoLimits;

namespace {

// Writes small clips into a directory of its own and decodes them again, comparing pictures, sound
// and error messages with what was written. Each frame carries a colour derived from its index and
// a white top band, so one pixel low in the picture tells which frame came out and one near the
// top tells whether it is the right way up. The refusal test damages copies of one good clip or
// tightens the limits, and the last test follows a clip from writer to finished file.
class VideoDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("video-decoder-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // This helper returns a value, so it cannot use a fatal assertion; after a failed write the path
  // is still returned and the test stops at its own check on Open.
  std::string Clip(const std::string& name, const testclips::ClipSpec& spec = {}) {
    const std::string path = (dir / name).string();
    const std::string error = testclips::Write(path, spec);
    EXPECT_EQ(error, "");
    return path;
  }
  fs::path dir;
};

// The colour in the lower part of a frame, and whether its top band is white.
Color32 Lower(const std::vector<Color32>& px, int w) { return px[static_cast<size_t>(4) * w + 4]; }
// Row 0 is the bottom of the picture. For a 64 x 48 frame the index is 46 * 64 + 4 = 2948, the
// second row from the top, while Lower reads 4 * 64 + 4 = 260, in the fifth row from the bottom.
bool TopIsWhite(const std::vector<Color32>& px, int w, int h) {
  return testclips::Near(px[static_cast<size_t>(h - 2) * w + 4], Color32(255, 255, 255, 255));
}

// Loudness of the first channel between two times in seconds. The factor 2 steps over interleaved
// stereo, so the clip must have two channels and must reach to the end time. At 48000 Hz, 0.1 s to
// 0.95 s covers samples 4800 to 45600. An empty range gives 0, as the divisor is at least 1.
double Rms(const engine::AudioClip& clip, double from, double to) {
  const int a = static_cast<int>(from * clip.frequency), b = static_cast<int>(to * clip.frequency);
  double sum = 0;
  for (int i = a; i < b; ++i) sum += clip.data[static_cast<size_t>(i) * 2] * clip.data[static_cast<size_t>(i) * 2];
  return std::sqrt(sum / std::max(1, b - a));
}

TEST_F(VideoDecoderTest, FramesComeInOrderWithTheirColoursTheRightWayUp) {
  testclips::ClipSpec spec;
  const std::string path = Clip("colours.webm", spec);
  std::string error;
  auto d = VideoDecoder::Open(path, VideoLimits{}, &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->info().width, 64);
  EXPECT_EQ(d->info().height, 48);
  EXPECT_DOUBLE_EQ(d->info().frameRate, 10);
  EXPECT_EQ(d->info().frameCount, 30);
  // 30 frames at 10 per second last 3 s.
  EXPECT_DOUBLE_EQ(d->info().length, 3.0);
  EXPECT_FALSE(d->info().hasSound);
  EXPECT_EQ(d->info().codec, "vp9");
  std::vector<Color32> px;
  int64_t index = -1;
  for (int i = 0; i < spec.frames; ++i) {
    ASSERT_TRUE(d->Next(px, index, &error)) << i << ": " << error;
    EXPECT_EQ(index, i);
    // Fatal, because the two colour checks index into the buffer without testing its size.
    ASSERT_EQ(px.size(), 64u * 48u);
    EXPECT_TRUE(testclips::Near(Lower(px, 64), testclips::FrameColour(i))) << i;
    EXPECT_TRUE(TopIsWhite(px, 64, 48)) << i;
  }
  // Next returns false both at the end and on a failure; the empty error string is what tells the
  // end apart.
  EXPECT_FALSE(d->Next(px, index, &error));
  EXPECT_EQ(error, "") << "the end is no error";
}

TEST_F(VideoDecoderTest, ASeekLandsOnItsFrameForwardsBackwardsAndBetweenKeyFrames) {
  const std::string path = Clip("seek.webm");
  std::string error;
  auto d = VideoDecoder::Open(path, VideoLimits{}, &error);
  ASSERT_TRUE(d) << error;
  std::vector<Color32> px;
  // The order mixes jumps back and forward; 99 and -5 lie outside the clip and must land on frames
  // 29 and 0.
  for (int64_t target : {17, 3, 10, 29, 0, 24, 99, -5}) {
    const int64_t expected = std::clamp<int64_t>(target, 0, 29);
    ASSERT_TRUE(d->Seek(target, &error)) << error;
    int64_t index = -1;
    ASSERT_TRUE(d->Next(px, index, &error)) << target << ": " << error;
    EXPECT_EQ(index, expected);
    EXPECT_TRUE(testclips::Near(Lower(px, 64), testclips::FrameColour(static_cast<int>(expected)))) << target;
    // Frame 29 is the last one, so there is no following frame to read after it.
    if (expected < 29) {
      ASSERT_TRUE(d->Next(px, index, &error));
      EXPECT_EQ(index, expected + 1) << "decoding goes on from the frame sought";
    }
  }
}

TEST_F(VideoDecoderTest, TheSoundTrackSoundsWhileItsFramesShow) {
  testclips::ClipSpec spec;
  spec.sound = true;
  const std::string path = Clip("sound.webm", spec);
  std::string error;
  auto d = VideoDecoder::Open(path, VideoLimits{}, &error);
  ASSERT_TRUE(d) << error;
  EXPECT_TRUE(d->info().hasSound);
  auto clip = d->DecodeSound(&error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frequency, 48000);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_NEAR(clip->length(), 3.0, 0.05);
  // The tone is on while frames 10 to 14 show (1.0 s to 1.5 s), and nowhere else.
  EXPECT_GT(Rms(*clip, 1.03, 1.47), 0.25);
  // The quiet ranges stop 0.05 s before the tone and start 0.05 s after it, which keeps its edges
  // out of the measurement.
  EXPECT_LT(Rms(*clip, 0.1, 0.95), 0.02);
  EXPECT_LT(Rms(*clip, 1.55, 2.9), 0.02);
}

TEST_F(VideoDecoderTest, MissingDamagedCutOversizedAndUnknownClipsAreRefusedWithTheirReason) {
  testclips::ClipSpec withSound;
  withSound.sound = true;
  const std::string good = Clip("good.webm", withSound);
  const std::string bytes = testclips::ReadBytes(good);
  ASSERT_GT(bytes.size(), 1000u);
  // Writes altered bytes under a new name and returns the path, so the good clip stays untouched
  // for the cases that share it.
  auto variant = [&](const std::string& name, std::string content) {
    const std::string p = (dir / name).string();
    testclips::WriteBytes(p, content);
    return p;
  };
  std::string badHeader = bytes;
  for (size_t i = 0; i < 64; ++i) badHeader[i] = static_cast<char>(0x5A ^ i);
  std::string middle = bytes;
  // Overwrites the bytes from 40% to 60% of the file and keeps its size. The header stays intact,
  // so this damage has to be found further in, unlike the cut file, which ends early.
  for (size_t i = bytes.size() * 4 / 10; i < bytes.size() * 6 / 10; ++i) middle[i] = static_cast<char>(i * 37 + 11);
  std::string otherCodec = bytes;
  const size_t id = otherCodec.find("V_VP9");
  ASSERT_NE(id, std::string::npos);
  // The new name has the same five bytes in length, so nothing after it moves and the codec name
  // is the one thing that differs.
  otherCodec.replace(id, 5, "V_XYZ");
  VideoLimits small;
  // One byte below the real size, the tightest limit that must still refuse the clip.
  small.maxFileBytes = bytes.size() - 1;
  VideoLimits narrow;
  // The clip is 64 wide. The height limit keeps its default, which is where the 4096 in the
  // expected message comes from.
  narrow.maxWidth = 32;
  VideoLimits shortSound;
  shortSound.maxSoundSeconds = 1;

  struct Case {
    const char* name;
    std::string path;
    VideoLimits limits;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", (dir / "none.webm").string(), {}, "does not exist"},
      {"empty", variant("empty.webm", ""), {}, "is empty"},
      {"header", variant("header.webm", badHeader), {}, "is not a video file this build reads"},
      {"cut", variant("cut.webm", bytes.substr(0, bytes.size() * 6 / 10)), {}, "damaged or cut off"},
      {"middle", variant("middle.webm", middle), {}, "is damaged"},
      {"oversized", good, small, "more than the"},
      {"frame size", good, narrow, "larger than 32x4096"},
      {"codec", variant("codec.webm", otherCodec), {}, "codec that is not built into this program"},
      {"sound", good, shortSound, "sound track of 3 s, longer than the 1 s"},
  };
  // Both the reason and the path must appear in the message, so a clip refused for another reason
  // fails the test.
  for (const Case& k : cases) {
    std::string error;
    EXPECT_FALSE(VideoDecoder::Open(k.path, k.limits, &error)) << k.name;
    EXPECT_NE(error.find(k.reason), std::string::npos) << k.name << ": " << error;
    EXPECT_NE(error.find(k.path), std::string::npos) << k.name << ": the message names the file: " << error;
  }
  std::string error;
  // The same file opens under default limits, so the three cases that use it were refused because
  // of their limits alone.
  EXPECT_TRUE(VideoDecoder::Open(good, VideoLimits{}, &error)) << "the clip itself is good: " << error;
}

TEST_F(VideoDecoderTest, AWriterLeavesNoFileUntilItFinishes) {
  const std::string path = (dir / "unfinished.webm").string();
  engine::VideoWriterOptions o;
  o.width = 32;
  o.height = 32;
  o.speed = 8;
  std::string error;
  {
    auto w = engine::VideoWriter::Create(path, o, &error);
    ASSERT_TRUE(w) << error;
    // Ten pixels where 32 * 32 = 1024 are needed. The refused frame does not spoil the writer: the
    // next one, of the right size, is accepted.
    EXPECT_FALSE(w->AddFrame(std::vector<Color32>(10), &error));
    EXPECT_NE(error.find("not 32x32"), std::string::npos) << error;
    ASSERT_TRUE(w->AddFrame(std::vector<Color32>(32 * 32, Color32(200, 0, 0, 255)), &error)) << error;
  }
  // The writer went out of scope without Finish, and an empty directory rules out a leftover
  // temporary file as well as the clip.
  EXPECT_TRUE(fs::is_empty(dir)) << "an abandoned clip leaves nothing behind";
  auto w = engine::VideoWriter::Create(path, o, &error);
  ASSERT_TRUE(w) << error;
  ASSERT_TRUE(w->AddFrame(std::vector<Color32>(32 * 32, Color32(200, 0, 0, 255)), &error)) << error;
  // Even with a frame added the final name must not exist yet; it appears with Finish.
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(w->Finish(&error)) << error;
  EXPECT_TRUE(fs::exists(path));
  // One entry means the finished clip is there and no working file remains beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
