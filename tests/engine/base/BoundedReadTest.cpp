/*
 * Checks that ReadFileBounded reads a source up to a byte limit and refuses it beyond, whether or
 * not the source states its size, and that Excerpt and ByteSize give short readable text for
 * messages. File tests work in a temporary folder made and removed around each test.
 */
#include "engine/base/BoundedRead.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct BoundedReadTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable string and
    // holds the real folder name only after the call.
    std::string tmpl = (std::filesystem::temp_directory_path() / "ludo-read-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // With an error code remove_all reports a failed clean-up there instead of throwing a
    // filesystem error.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Make(const std::string& name, size_t size) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    return path;
  }
};

}  // namespace

TEST_F(BoundedReadTest, FilesUpToTheCapAreReadAndLargerOnesRefused) {
  constexpr size_t kCap = 40000;  // more than one read buffer
  struct Case {
    size_t size;
    bool ok;
  };
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{kCap - 1, true}, Case{kCap, true}, Case{kCap + 1, false},
                        Case{3 * kCap, false}}) {
    SCOPED_TRACE(c.size);
    const std::string path = Make("f" + std::to_string(c.size), c.size);
    // The starting text shows whether a refused read touched the output: it must survive as it
    // was.
    std::string out = "unchanged", error;
    EXPECT_EQ(ReadFileBounded(path, kCap, out, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(out.size(), c.size);
    } else {
      EXPECT_EQ(out, "unchanged");
      // 40000 / 1024 is 39.06, shown with one decimal as 39.1 KiB.
      EXPECT_EQ(error, "cannot read " + path + ": the file is larger than 39.1 KiB, the most it may hold");
    }
  }
}

TEST_F(BoundedReadTest, EndlessSourcesStopAtTheCap) {
  std::string out, error;
  EXPECT_FALSE(ReadFileBounded("/dev/zero", 1 << 20, out, error));
  EXPECT_NE(error.find("larger than 1 MiB"), std::string::npos) << error;

  // A pipe says no size up front: it is counted as it is read.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string data(5000, 'p');
  // The 5000 bytes fit in the pipe's buffer, so this write finishes though nobody is reading yet.
  ASSERT_EQ(::write(fds[1], data.data(), data.size()), static_cast<ssize_t>(data.size()));
  ::close(fds[1]);
  const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
  // The limit is one byte short of the data, the smallest excess that must be refused.
  EXPECT_FALSE(ReadFileBounded(path, 4999, out, error));
  EXPECT_NE(error.find("larger than 4.9 KiB"), std::string::npos) << error;
  ::close(fds[0]);
}

TEST_F(BoundedReadTest, MissingFilesAndFoldersSayWhy) {
  std::string out, error;
  EXPECT_FALSE(ReadFileBounded(dir + "/nope", 100, out, error));
  EXPECT_EQ(error, "cannot read " + dir + "/nope: No such file or directory");
  EXPECT_FALSE(ReadFileBounded(dir, 100, out, error));
  EXPECT_EQ(error, "cannot read " + dir + ": it is a folder");
}

TEST(ExcerptTest, LongTextIsCutAndControlCharactersShown) {
  struct Case {
    std::string text;
    size_t max;
    std::string expected;
  };
  // The limit counts bytes of the original text, and the marker with the full size comes on top of
  // it. With "abcè" and a limit of 4, the cut moves back to 3.
  const Case cases[] = {
      {"short", 64, "short"},
      {"", 4, ""},
      {"abcdefgh", 8, "abcdefgh"},
      {"abcdefghi", 8, "abcdefgh... (9 bytes)"},
      {"line\nbreak\ttab", 64, "line?break?tab"},
      // "è" is two bytes: the cut does not split it.
      {"abcè", 4, "abc... (5 bytes)"},
      {std::string(50u << 20, 'k'), 10, "kkkkkkkkkk... (52428800 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Excerpt(c.text, c.max), c.expected);
}

TEST(ExcerptTest, ByteSizes) {
  EXPECT_EQ(ByteSize(0), "0 bytes");
  EXPECT_EQ(ByteSize(1), "1 byte");
  EXPECT_EQ(ByteSize(1023), "1023 bytes");
  EXPECT_EQ(ByteSize(1024), "1 KiB");
  EXPECT_EQ(ByteSize(1536), "1.5 KiB");
  // The size_t operand matters for the larger shifts: 3 << 30 does not fit in a 32-bit int.
  EXPECT_EQ(ByteSize(size_t{16} << 20), "16 MiB");
  EXPECT_EQ(ByteSize(size_t{3} << 30), "3 GiB");
}
