/*
 * Checks the device queries: free memory, the installation's identifier and the fixed answers of a
 * headless run. The memory parser is tested on sample text first and then on the real machine. The
 * identifier tests follow one file, "device-id" in the data folder, through creation, reuse by a
 * second engine, damage and a path that cannot be read. Each test harness brings its own data
 * folder, which is what separates one installation from another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/platform/Device.h"
#include "engine/store/Files.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

// The kilobyte figure is divided by 1024 and rounded down: 1536000 / 1024 = 1500, and 2047 kB
// gives 1. Zero is a real answer, while -1 means that no value could be read. The label must begin
// the line and the unit must be kB; tabs and carriage returns are tolerated.
TEST(DeviceTest, ParsesMemAvailable) {
  const std::string sample =
      "MemTotal:       16318480 kB\n"
      "MemFree:          734020 kB\n"
      "MemAvailable:    1536000 kB\n"
      "Buffers:          251164 kB\n";
  EXPECT_EQ(Device::ParseMemAvailableMB(sample), 1500) << "1,572,864,000 bytes are 1500 MB";
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"MemAvailable:       2047 kB\n", 1},  // the remainder is dropped
      {"MemAvailable: 0 kB", 0},
      {"MemTotal: 100 kB\nMemFree: 50 kB\n", -1},  // no MemAvailable line (old kernels)
      {"MemAvailable: lots kB\n", -1},
      {"MemAvailable: 1024\n", -1},  // no unit
      {"MemAvailable: 1024 MB\n", -1},
      {"XMemAvailable: 1024 kB\n", -1},
      {"", -1},
      {"MemTotal: 1 kB\r\nMemAvailable:\t4096 kB\r\n", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::ParseMemAvailableMB(c.text), c.expected) << c.text;
}

TEST(DeviceTest, FreeMemoryOfThisMachine) {
  TestHarness h;
  EXPECT_GT(Device::FreeMemoryMB(), 0);
}

TEST(DeviceTest, TheIdentifierIsKeptInThePrivateFolder) {
  std::string first, dir;
  {
    TestHarness h;
    dir = h.dataDir();
    first = Device::UniqueIdentifier();
    EXPECT_TRUE(Device::IsUuid(first)) << first;
    // A UUID is grouped 8-4-4-4-12, so the version digit follows two groups and two dashes: 8 + 1
    // + 4 + 1 = index 14.
    EXPECT_EQ(first[14], '4') << "a random (version 4) identifier";
    EXPECT_EQ(Device::UniqueIdentifier(), first);
    std::string stored;
    ASSERT_TRUE(Files::ReadAll(Files::Join(dir, "device-id"), stored));
    // The file holds the identifier and one line break, so a reader has to drop the break before
    // comparing.
    EXPECT_EQ(stored, first + "\n");

    // A later run with the same folder (a new engine context) reads the same identifier.
    Files::SetPrivateDir(dir);
    {
      EngineOptions o;
      o.dataDir = dir;
      Engine again(o);
      EXPECT_EQ(Device::UniqueIdentifier(), first);
    }
  }
  // The harness removes its folder when it goes out of scope, so the next harness starts without
  // an identifier file.
  EXPECT_FALSE(std::filesystem::exists(dir));
  TestHarness other;
  EXPECT_NE(Device::UniqueIdentifier(), first) << "another installation, another identifier";
}

// Content that is not a UUID is never returned: a new identifier is made, written over the old
// file and reported with a warning that names the file.
TEST(DeviceTest, ADamagedIdentifierFileIsReplaced) {
  TestHarness h;
  const std::string path = Files::Join(h.dataDir(), "device-id");
  ASSERT_TRUE(Files::WriteAtomic(path, "not an id"));
  const std::string id = Device::UniqueIdentifier();
  EXPECT_TRUE(Device::IsUuid(id));
  EXPECT_TRUE(h.HasLog(LogType::Warning, "device-id"));
  std::string stored;
  ASSERT_TRUE(Files::ReadAll(path, stored));
  EXPECT_EQ(stored, id + "\n");
}

TEST(DeviceTest, AnUnreadableIdentifierFileIsReplacedAndSaid) {
  struct Case {
    const char* name;
    // Puts something unusable at the identifier's path before the first query.
    std::function<void(const std::string&)> spoil;
    const char* reason;
    // False for the folder: a file cannot take its place, so the caller still gets a valid
    // identifier but it is not stored.
    bool replaced;
  };
  const Case cases[] = {
      {"too long to be an identifier",
       [](const std::string& path) { ASSERT_TRUE(Files::WriteAtomic(path, std::string(5000, 'a'))); },
       "larger than 4 KiB", true},
      {"a folder", [](const std::string& path) { ASSERT_TRUE(Files::CreateDirectories(path)); }, "it is a folder",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHarness h;
    const std::string path = Files::Join(h.dataDir(), "device-id");
    c.spoil(path);
    const std::string id = Device::UniqueIdentifier();
    EXPECT_TRUE(Device::IsUuid(id));
    EXPECT_TRUE(h.HasLog(LogType::Warning, "the identifier is unreadable"));
    EXPECT_TRUE(h.HasLog(LogType::Warning, c.reason));
    std::string stored;
    // The stored text is compared only if the read succeeds; reading a folder fails, which makes
    // the whole expression false.
    EXPECT_EQ(Files::ReadAll(path, stored) && stored == id + "\n", c.replaced);
  }
}

TEST(DeviceTest, HeadlessAnswers) {
  TestHarness h;
  EXPECT_EQ(Device::SdkLevel(), -1);
  EXPECT_FALSE(Device::IsPackageInstalled("com.example.other"));
  EXPECT_EQ(Device::RefreshRate(), 60);
  EXPECT_EQ(Device::moveTaskToBackCount(), 0);
  // A headless run has no task to move, so the calls are only counted and the test reads the
  // counter.
  Device::MoveTaskToBack();
  Device::MoveTaskToBack();
  EXPECT_EQ(Device::moveTaskToBackCount(), 2);
  EXPECT_NE(Device::OperatingSystem().find("Linux"), std::string::npos);
  EXPECT_FALSE(Device::Model().empty());
  Device::KeepScreenOn(true);
  EXPECT_TRUE(Device::keepScreenOn());
  Device::Vibrate();
  EXPECT_TRUE(h.HasLog("Vibrate"));
}
