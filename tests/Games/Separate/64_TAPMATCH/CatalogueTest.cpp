/*
 * Checks how a list of chapter, position and path entries becomes one linear run of level numbers,
 * and how that list is edited and written back. Each test builds its entries in memory or passes
 * none, constructs a LevelConfigs from them, then queries it. Problems with the entries show up as
 * logged messages, which the tests count after construction or after the lookup concerned. The
 * last test pins the fixed chapter sizes that the numbers in the other tests build on.
 */
#include <gtest/gtest.h>

#include "tests/Games/Separate/64_TAPMATCH/TapMatchTest.h"

namespace tapmatch_test {
namespace {

using CatalogueTest = TapMatchTest;

// Keeps the entries in the order given, so a test can feed unsorted or duplicate entries on
// purpose.
LevelsJson Catalogue(const std::vector<std::tuple<std::string, int, std::string>>& entries) {
  LevelsJson r;
  for (const auto& [chapter, position, path] : entries) r.levels.push_back({chapter, position, path});
  return r;
}

TEST_F(CatalogueTest, NumberingAcrossChaptersWithAShortChapter) {
  std::vector<std::tuple<std::string, int, std::string>> entries;
  // Entered from 12 down to 1, so a1.json can only become level 1 if positions decide the order,
  // not the order of entry.
  for (int p = 12; p >= 1; --p) entries.emplace_back("Chapter01", p, "a" + std::to_string(p) + ".json");  // 2 too many
  for (int p = 1; p <= 3; ++p) entries.emplace_back("Chapter02", p, "b" + std::to_string(p) + ".json");   // short
  entries.emplace_back("Chapter03", 2, "c2.json");
  entries.emplace_back("Chapter03", 5, "c5.json");  // gaps are empty places
  entries.emplace_back("Chapter14", 1, "x.json");    // not playable
  entries.emplace_back("Chapter00", 1, "z.json");
  entries.emplace_back("Chapter1", 1, "y1.json");    // ignored
  entries.emplace_back("chapter01", 1, "y2.json");
  LevelConfigs c(Catalogue(entries));
  // Chapter 1 gives its full 10, chapter 2 gives 3 and chapter 3 gives 2, which makes 15.
  EXPECT_EQ(c.linearLevelConfigs().size(), 15u);
  EXPECT_EQ(c.GetLevelPath(1), "a1.json");
  EXPECT_EQ(c.GetLevelPath(10), "a10.json");
  EXPECT_EQ(c.GetLevelNumber("a11.json"), 0);
  // Numbers close up over missing levels: chapter 2 takes 11 to 13, so c2.json follows at once as
  // 14 and c5.json as 15.
  EXPECT_EQ(c.GetLevelPath(11), "b1.json");
  EXPECT_EQ(c.GetLevelPath(13), "b3.json");
  EXPECT_EQ(c.GetLevelPath(14), "c2.json");
  EXPECT_EQ(c.GetLevelNumber("c5.json"), 15);
  EXPECT_EQ(c.GetLevelNumber("x.json"), 0);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "x.json is not part of linear levels."), 1);
  // An entry outside the linear run still knows its chapter; it has no level number, which reads
  // as 0.
  EXPECT_EQ(c.GetChapterNumber("x.json"), 14);
  EXPECT_EQ(c.GetLevelConfig("y1.json"), nullptr);
  EXPECT_EQ(c.GetChapterNumber("y2.json"), 0);
  EXPECT_EQ(c.GetTrackingName("y2.json"), "N/A");
  EXPECT_EQ(c.GetTrackingName("c5.json"), "03-05");
  // Chapter 3 has nothing at position 1, yet the place exists as an empty config, so index 0 is
  // valid.
  EXPECT_TRUE(c.FindAllByChapter(3)[0]->isEmpty());
  // 0 and 16 lie just outside the valid range 1 to 15.
  for (int bad : {0, 16, -1}) {
    try {
      (void)c.GetLevelPath(bad);
      ADD_FAILURE() << bad;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid level number: " + std::to_string(bad));
    }
  }
}

// The first entry wins in both kinds of clash. The second a.json is dropped without occupying
// position 2, which is why c.json can still take it, and b.json loses position 1 to a.json.
TEST_F(CatalogueTest, BrokenEntriesAreReportedAndLeftOut) {
  LevelConfigs c(Catalogue({{"Chapter01", 0, "zero.json"},
                            {"Chapter01", 1, "a.json"},
                            {"Chapter01", 2, "a.json"},
                            {"Chapter01", 1, "b.json"},
                            {"Chapter01", 2, "c.json"}}));
  EXPECT_EQ(CountLogs(engine::LogType::Error, "zero.json"), 1);
  EXPECT_EQ(CountLogs(engine::LogType::Error, "path a.json is listed twice"), 1);
  EXPECT_EQ(CountLogs(engine::LogType::Error, "holds both a.json and b.json"), 1);
  ASSERT_EQ(c.linearLevelConfigs().size(), 2u);
  EXPECT_EQ(c.GetLevelPath(1), "a.json");
  EXPECT_EQ(c.GetLevelPath(2), "c.json");
}

TEST_F(CatalogueTest, AuthoringOperations) {
  LevelConfigs c(Catalogue({{"Chapter01", 1, "a.json"}, {"Chapter01", 2, "b.json"}, {"Chapter02", 4, "d.json"}}));
  std::vector<std::string> changed;
  c.OnChanged.AddListener([&](const std::string& p) { changed.push_back(p); });
  // Renders a chapter as path@position in list order, so one comparison covers both the order and
  // the renumbering.
  auto paths = [&](int chapter) {
    std::vector<std::string> r;
    for (const auto& e : c.FindAllByChapter(chapter)) r.push_back(e->path + "@" + std::to_string(e->position));
    return r;
  };
  c.InsertAtPosition(1, 1, "n.json");
  EXPECT_EQ(paths(1), (std::vector<std::string>{"n.json@1", "a.json@2", "b.json@3"}));
  c.InsertAtPosition(1, 3, "a.json");  // moves a behind b
  EXPECT_EQ(paths(1), (std::vector<std::string>{"n.json@1", "b.json@2", "a.json@3"}));
  // Forgets what the two inserts reported, so that the next check sees the replacement alone.
  changed.clear();
  c.ReplaceAtPosition(1, 1, "x.json");
  // A replacement notifies twice, first for the path that leaves and then for the one that
  // arrives.
  EXPECT_EQ(changed, (std::vector<std::string>{"n.json", "x.json"}));
  EXPECT_EQ(c.GetLevelConfig("n.json"), nullptr);
  c.Remove("b.json");
  EXPECT_EQ(paths(1), (std::vector<std::string>{"x.json@1", "a.json@2"}));
  // Removing an unknown path changes nothing: three entries are still written below.
  c.Remove("nothing.json");
  LevelsJson out = c.ToJson();
  ASSERT_EQ(out.levels.size(), 3u);
  EXPECT_EQ(out.levels[2].chapter, "Chapter02");
  EXPECT_EQ(out.levels[2].position, 1);  // numbered without gaps
  EXPECT_EQ(out.levels[2].path, "d.json");
  // Goes through text and back, so writing and parsing must agree; a.json sits second in chapter
  // 1, hence 01-02.
  LevelConfigs again(LevelsJson::Parse(out.ToText()));
  EXPECT_EQ(again.GetTrackingName("a.json"), "01-02");
  // The first free place once every chapter has its full length.
  LevelConfig* free = c.FindOrInitializeFirstAvailable();
  ASSERT_NE(free, nullptr);
  // Chapter 1 holds x.json and a.json, so position 3 is its first gap.
  EXPECT_EQ(free->chapterNumber, 1);
  EXPECT_EQ(free->position, 3);
  EXPECT_EQ(c.FindAllByChapter(2).size(), 15u);
}

TEST_F(CatalogueTest, NoCatalogueMeansNoLevels) {
  LevelConfigs c(std::nullopt);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "No Levels.json!"), 1);
  // The constructor accepts a missing catalogue with a warning; the exception comes when a level
  // is asked for.
  EXPECT_THROW((void)c.GetLevelPath(1), std::out_of_range);
}

TEST_F(CatalogueTest, ChaptersAndTrackingIds) {
  EXPECT_EQ(Chapter::FindByNumber(3), Chapter::FindByNumber(3));
  EXPECT_EQ(Chapter::FindByNumber(1)->levelsCount(), 10);
  EXPECT_EQ(Chapter::FindByNumber(13)->levelsCount(), 70);
  // Three stars for each level: 70 * 3 = 210.
  EXPECT_EQ(Chapter::FindByNumber(13)->totalStarsAmount(), 210);
  EXPECT_EQ(Chapter::totalLevelsCount(), 520);
  EXPECT_EQ((LevelConfig{3, 7, "p.json"}).trackingId(), "03-07");
  // Two digits are a minimum width, so 100 is written in full.
  EXPECT_EQ((LevelConfig{12, 100, "p.json"}).trackingId(), "12-100");
  EXPECT_EQ((LevelConfig{3, 7, "p.json"}).ToString(), "LevelConfig 3/7 p.json");
  // The authored catalogue: chapter 13 starts at 451.
  EXPECT_EQ(Chapter::FindByNumber(2)->firstLevelNumber(), 11);
  // Counted from full chapter lengths, unlike the closed-up numbers of a short catalogue: 450
  // levels come before chapter 13, and 450 + 70 gives the total of 520.
  EXPECT_EQ(Chapter::FindByNumber(13)->firstLevelNumber(), 451);
}

}  // namespace
}  // namespace tapmatch_test
