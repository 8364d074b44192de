// A program whose video backend is missing or broken: every clip is refused with one plain reason
// that names the file tried, and nothing else breaks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoStream.h"
#include "engine/video/VideoWriter.h"
#include "engine/video/detail/VideoBackendLoader.h"
#include "tests/support/TestClips.h"

namespace fs = std::filesystem;

namespace {

// Points the video loader at a missing file and at a text file posing as a library, and checks
// that decoder, writer and stream each fail with the same message. The backend choice is set
// through a free function and outlives any one object, so TearDown puts it back for later tests.
// The last step restores the build's own backend and opens the same clip again.
class VideoBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    dir = fs::temp_directory_path() / ("video-backend-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    engine::video_detail::SetVideoBackendFile("");
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(VideoBackendTest, WithoutABackendClipsAreRefusedNamingTheFileTried) {
  const std::string clip = (dir / "good.webm").string();
  // The clip has to be written before the backend is replaced, since writing fails without a
  // working one as well.
  ASSERT_EQ(testclips::Write(clip, {}), "");
  const std::string notALibrary = (dir / "text.so").string();
  testclips::WriteBytes(notALibrary, "not a shared object");
  const std::string missing = (dir / "missing.so").string();

  for (const std::string& backend : {missing, notALibrary}) {
    engine::video_detail::SetVideoBackendFile(backend);
    std::string error;
    EXPECT_FALSE(engine::VideoDecoder::Open(clip, engine::VideoLimits{}, &error));
    // A result of 0 means the message begins with this text, not merely that it contains it.
    EXPECT_EQ(error.rfind("video playback is not available: ", 0), 0u) << error;
    EXPECT_NE(error.find(backend), std::string::npos) << error;

    std::string writing;
    EXPECT_FALSE(engine::VideoWriter::Create((dir / "new.webm").string(), {.width = 32, .height = 32}, &writing));
    EXPECT_EQ(writing, error);

    engine::VideoStream stream(clip, engine::VideoLimits{}, false);
    stream.WaitUntilPrepared();
    EXPECT_EQ(stream.state(), engine::VideoStream::State::Failed);
    EXPECT_EQ(stream.error(), error);
  }
  // The refused writers must not have left a file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(dir / "new.webm"));

  engine::video_detail::SetVideoBackendFile("");
  std::string error;
  // Opening now succeeds, so the earlier failed loads are not remembered once the backend file
  // changes.
  auto decoder = engine::VideoDecoder::Open(clip, engine::VideoLimits{}, &error);
  ASSERT_TRUE(decoder) << "the build's own backend is found again: " << error;
  EXPECT_EQ(decoder->info().frameCount, 30);
}

}  // namespace
