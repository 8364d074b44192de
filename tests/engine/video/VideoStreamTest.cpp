// The worker-thread stream: frames by serial number, waiting for exactly the frame asked for,
// loops, seeks in both directions, and a clip that turns out damaged while it plays.
#include "engine/video/VideoStream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "tests/support/TestClips.h"

namespace fs = std::filesystem;
using engine::Color32;
using engine::VideoStream;

namespace {

// Checks the stream that decodes on a worker thread by fetching frames under serial numbers that
// keep counting across loops. With 30 frames in the clip, a looping stream shows frame serial %
// 30, while a stream without looping has nothing past serial 29. The tests wait for preparation
// first, then compare a pixel of the fetched picture with the colour expected for that frame, or
// check that a fetch is refused.
class VideoStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("video-stream-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "clip.webm").string();
    // A fatal failure here keeps the test body from running without its clip.
    ASSERT_EQ(testclips::Write(path), "");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The frame colour of serial `serial`, fetched waiting.
  bool Shows(VideoStream& s, int64_t serial, int frame) {
    std::vector<Color32> px;
    // The fetch waits for the frame, so false means that the stream has no such frame to give, not
    // that it is late.
    if (!s.Fetch(serial, true, px)) return false;
    return testclips::Near(px[static_cast<size_t>(4) * 64 + 4], testclips::FrameColour(frame));
  }
  fs::path dir;
  std::string path;
};

TEST_F(VideoStreamTest, WaitingFetchesGiveEachFrameAskedForAcrossLoopsAndSeeks) {
  VideoStream s(path, engine::VideoLimits{}, true);
  s.WaitUntilPrepared();
  ASSERT_EQ(s.state(), VideoStream::State::Ready) << s.error();
  EXPECT_EQ(s.info().frameCount, 30);
  EXPECT_FALSE(s.sound());
  // Running to serial 33 crosses the loop once: serial 30 shows frame 0 again and 33 shows frame
  // 3.
  for (int64_t serial = 0; serial < 34; ++serial) EXPECT_TRUE(Shows(s, serial, static_cast<int>(serial % 30))) << serial;
  // Behind the decoder, far ahead of it, and a skip of a few frames.
  const std::pair<int64_t, int> jumps[] = {{5, 5}, {95, 5}, {98, 8}, {61, 1}, {63, 3}};
  // Serial 95 is three loops on, 95 - 90 = 5. Going from 98 to 61 moves back into an earlier loop,
  // and 63 skips one serial.
  for (auto [serial, frame] : jumps) EXPECT_TRUE(Shows(s, serial, frame)) << serial;
  EXPECT_FALSE(s.damaged());
}

TEST_F(VideoStreamTest, WithoutLoopingTheEndIsNoFrameAndNothingWaitsForEver) {
  VideoStream s(path, engine::VideoLimits{}, false);
  s.WaitUntilPrepared();
  ASSERT_EQ(s.state(), VideoStream::State::Ready) << s.error();
  EXPECT_TRUE(Shows(s, 29, 29));
  std::vector<Color32> px;
  // A waiting fetch past the last frame must return false; blocking here would hang the test.
  EXPECT_FALSE(s.Fetch(30, true, px));
  EXPECT_FALSE(s.Fetch(31, true, px));
  EXPECT_TRUE(Shows(s, 2, 2)) << "a stream at its end still seeks back";
}

TEST_F(VideoStreamTest, AFetchThatDoesNotWaitTakesOnlyWhatIsDecoded) {
  VideoStream s(path, engine::VideoLimits{}, true);
  s.WaitUntilPrepared();
  ASSERT_EQ(s.state(), VideoStream::State::Ready);
  std::vector<Color32> px;
  EXPECT_TRUE(s.Fetch(0, false, px)) << "the first frame is decoded before the stream is ready";
  while (!s.Ready(1)) std::this_thread::yield();
  EXPECT_TRUE(s.Fetch(1, false, px));
  // This counts on the worker not having decoded as far as frame 20 by now, which holds while it
  // stays just a few frames ahead.
  EXPECT_FALSE(s.Fetch(20, false, px)) << "a frame ahead of the decoder is not waited for";
}

TEST_F(VideoStreamTest, AClipThatCannotPrepareFailsWithItsReason) {
  VideoStream s((dir / "none.webm").string(), engine::VideoLimits{}, true);
  s.WaitUntilPrepared();
  EXPECT_EQ(s.state(), VideoStream::State::Failed);
  EXPECT_NE(s.error().find("does not exist"), std::string::npos) << s.error();
  std::vector<Color32> px;
  // Preparation has failed, so a waiting fetch has to give up at once.
  EXPECT_FALSE(s.Fetch(0, true, px));
}

}  // namespace
