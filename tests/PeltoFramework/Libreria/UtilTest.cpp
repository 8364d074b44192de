// Device, file, list and enumeration utilities of the shared layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PeltoFramework/Libreria/ApplicationUtil.h"
#include "PeltoFramework/Libreria/DateTime.h"
#include "PeltoFramework/Libreria/EnumUtil.h"
#include "PeltoFramework/Libreria/FileUtil.h"
#include "PeltoFramework/Libreria/ListUtil.h"
#include "PeltoFramework/Libreria/MemoryInfo.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"

using namespace Quorvane::Shared::Utils;
using Quorvane::Shared::Models::MemoryInfo;
namespace fs = std::filesystem;

// Exercises the shared file, list, enumeration and device helpers. The fixture writes one text
// resource into a temporary folder and starts an engine over it, which gives the text loader
// something to find; the enumeration declared here is registered so that its names can be parsed.
// The list tests work on plain vectors, and the shuffle test replays the engine's random generator
// from a fixed seed to predict the exact order.
enum class TutorialProvaUtil { Primo = 0, Secondo = 1 };
ENGINE_REGISTER_ENUM(TutorialProvaUtil, {{"Primo", 0}, {"Secondo", 1}})

namespace {

// Gives each test a new engine and folder, with paths that carry the process id so that parallel
// runs do not meet.
class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    radice = fs::temp_directory_path() / ("pelto-util-" + std::to_string(::getpid()));
    fs::remove_all(radice);
    fs::create_directories(radice / "assets" / "Resources" / "Livelli");
    fs::create_directories(radice / "data");
    // The blanks, line breaks and tab around the JSON are there for the trimming check.
    std::ofstream(radice / "assets" / "Resources" / "Livelli" / "Uno.json") << "  \n{\"livello\": 1}\n\t ";
    std::ofstream(radice / "assets" / "manifest.txt") << "Livelli/Uno.json\n";
    engine::EngineOptions o;
    o.assetsDir = (radice / "assets").string();
    o.dataDir = (radice / "data").string();
    motore = std::make_unique<engine::Engine>(o);
  }
  void TearDown() override {
    // The engine is destroyed before the folder it was pointed at is deleted.
    motore.reset();
    fs::remove_all(radice);
  }
  fs::path radice;
  std::unique_ptr<engine::Engine> motore;
};

// The extension must be present but its value is not used: Uno.qualsiasi finds Uno.json. A missing
// resource gives an empty optional, whereas a name without an extension throws.
TEST_F(UtilTest, LoadTextFileDropsTheExtensionAndTrims) {
  auto t = FileUtil::LoadTextFile("Assets/Resources", "Livelli/Uno.json");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ("{\"livello\": 1}", *t);
  EXPECT_EQ("{\"livello\": 1}", FileUtil::LoadTextFile("", "Livelli/Uno.qualsiasi").value());
  EXPECT_FALSE(FileUtil::LoadTextFile("", "Livelli/Due.json").has_value());
  try {
    FileUtil::LoadTextFile("", "Livelli/Uno");
    // Reached only when nothing was thrown; it fails the test and leaves it.
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ("No extension: Livelli/Uno", e.what());
  }
}

TEST_F(UtilTest, LastWriteTimeOfAnyFileInTheTree) {
  const fs::path cartella = radice / "albero";
  fs::create_directories(cartella / "sotto" / "ancora");
  // The tree holds two folders but no file yet, so the answer is 0: the folders' own write times
  // do not count.
  EXPECT_EQ(0, FileUtil::GetLastWriteTimeUtcOfAnyFile(cartella.string()));
  std::ofstream(cartella / "a.txt") << "a";
  std::ofstream(cartella / "sotto" / "ancora" / "b.txt") << "b";
  // The newer time goes to the file two levels down and the older one to the file at the top, so a
  // search that did not descend would return the wrong time.
  const auto recente = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto vecchio = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(cartella / "a.txt", vecchio);
  fs::last_write_time(cartella / "sotto" / "ancora" / "b.txt", recente);
  const PeltoFramework::DateTime t(FileUtil::GetLastWriteTimeUtcOfAnyFile(cartella.string()), PeltoFramework::DateTime::Kind::Utc);
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it is compared as Unix seconds.
  const auto atteso = std::chrono::file_clock::to_sys(recente);
  const double secondi = std::chrono::duration<double>(atteso.time_since_epoch()).count();
  EXPECT_NEAR(secondi, t.ToUnixSeconds(), 1e-3);
}

TEST_F(UtilTest, ShuffleDrawsFromTheCountDown) {
  std::vector<int> uno{7};
  // The generator's state is compared before and after, which shows that a single element uses up
  // no random number.
  const auto stato = engine::Random::State();
  ListUtil::Shuffle(uno);
  EXPECT_EQ(stato, engine::Random::State());  // one element: no draw
  EXPECT_EQ(std::vector<int>{7}, uno);

  engine::Random::InitState(11);
  std::vector<int> attesi{0, 1, 2, 3, 4};
  // Repeats the expected algorithm by hand: for five elements i runs 5, 4, 3, 2, each time
  // swapping slot i - 1 with a drawn slot from 0 to i - 1. That is four draws, and the upper bound
  // of Range must be exclusive or the index would leave the vector.
  for (int i = 5; i > 1; --i) std::swap(attesi[static_cast<size_t>(engine::Random::Range(0, i))], attesi[i - 1]);
  // Seeding with the same number again gives Shuffle the same draws as the loop above.
  engine::Random::InitState(11);
  std::vector<int> v{0, 1, 2, 3, 4};
  ListUtil::Shuffle(v);
  EXPECT_EQ(attesi, v);
}

// The three letters differ, so a removed one can no longer be found. The size of 2 after one
// removal also shows that GetRandomItem took nothing out.
TEST_F(UtilTest, RandomItemsEqualityAndText) {
  std::vector<std::string> v{"a", "b", "c"};
  const std::string preso = ListUtil::GetRandomItem(v);
  EXPECT_NE(v.end(), std::find(v.begin(), v.end(), preso));
  const std::string tolto = ListUtil::RemoveRandomItem(v);
  EXPECT_EQ(2u, v.size());
  EXPECT_EQ(v.end(), std::find(v.begin(), v.end(), tolto));
  std::vector<int> vuota;
  // An empty list has no item to give, and both calls throw instead of returning a default.
  EXPECT_THROW(ListUtil::GetRandomItem(vuota), std::out_of_range);
  EXPECT_THROW(ListUtil::RemoveRandomItem(vuota), std::out_of_range);

  EXPECT_FALSE(ListUtil::EqualItems(std::vector<int>{1, 2}, std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ListUtil::EqualItems(std::vector<int>{}, std::vector<int>{}));
  EXPECT_TRUE(ListUtil::EqualItems(std::vector<float>{0.5f, 2}, std::vector<float>{0.5f, 2}));
  EXPECT_FALSE(ListUtil::EqualItems(std::vector<std::string>{"a"}, std::vector<std::string>{"b"}));

  EXPECT_EQ("[ 1 2 3 ]", ListUtil::ToString(std::vector<int>{1, 2, 3}));
  EXPECT_EQ("[ ]", ListUtil::ToString(std::vector<int>{}));
  // A null pointer is written as empty text but keeps its separator, hence the two spaces before
  // the bracket.
  EXPECT_EQ("[ x  ]", ListUtil::ToString(std::vector<const char*>{"x", nullptr}));
}

TEST_F(UtilTest, EnumParseIsCaseSensitive) {
  EXPECT_EQ(TutorialProvaUtil::Secondo, EnumUtil::Parse<TutorialProvaUtil>("Secondo"));
  // Differs from a registered name only in its first letter, while the next one is not registered
  // at all; both are refused in the same way.
  EXPECT_THROW(EnumUtil::Parse<TutorialProvaUtil>("secondo"), std::invalid_argument);
  EXPECT_THROW(EnumUtil::Parse<TutorialProvaUtil>("Terzo"), std::invalid_argument);
}

TEST_F(UtilTest, DeviceQueries) {
  // The conversion divides by 1024 twice: 1572864000 / 1048576 = 1500.
  EXPECT_EQ(1500, MemoryInfo::MegabyteDaByte(1572864000LL));
  // Free memory moves between two reads: the wrapper only has to report the same figure.
  const int libera = MemoryInfo::freeMemoryMB();
  EXPECT_GT(libera, 0);
  EXPECT_NEAR(engine::Device::FreeMemoryMB(), libera, 512);
  EXPECT_EQ(-1, ApplicationUtil::GetAndroidSDKVersion());
  // The counter is not reset for the test, so it is compared with its earlier value. SafeQuit
  // sends the task to the back once and returns, so the process goes on.
  const int prima = engine::Device::moveTaskToBackCount();
  ApplicationUtil::SafeQuit();
  EXPECT_EQ(prima + 1, engine::Device::moveTaskToBackCount());
}

}  // namespace
