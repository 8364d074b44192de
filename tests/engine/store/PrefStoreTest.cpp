/*
 * Exercises a key-value store kept in an SQLite file, from plain round trips to killed processes,
 * damaged files and a locked database. Each test gets its own temporary folder and a log listener
 * that collects errors, so a test can demand silence or exactly one message. Most tests write
 * through one store, end it by Save, Close, destruction or SIGKILL, then open the same path again,
 * because only a reopened store shows what reached the disk. Crash tests do their writing in a
 * forked child, and the parent opens the file only after waiting for the child's death.
 */
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>

#include "engine/base/Log.h"
#include "engine/store/Files.h"
#include "tests/engine/store/TempDir.h"

using engine::Files;
using engine::PrefStore;
using testing_support::TempDir;

namespace {

struct PrefStoreTest : ::testing::Test {
  TempDir dir;
  std::string db = dir / "prefs.db";
  // Holds only messages of type Error or higher, in order of arrival. Tests compare its exact
  // size, so one failure must log one error, not several.
  std::vector<engine::LogMessage> errors;

  void SetUp() override {
    engine::Logger::Reset();
    engine::Logger::SetMainThread();
    engine::Logger::SetEchoToStderr(false);
    // The listener writes into this fixture through the captured pointer, so it must not stay
    // registered once the fixture is gone.
    engine::Logger::AddListener([this](const engine::LogMessage& m) {
      if (m.type >= engine::LogType::Error) errors.push_back(m);
    });
  }
  void TearDown() override {
    engine::Logger::Reset();
    engine::Logger::SetEchoToStderr(true);
  }

  // Runs `body` in a child process that kills itself with SIGKILL at the end (no destructor, no
  // exit handler runs). The child exits with status 3 if it did not get that far.
  void RunChildAndKill(const std::function<void(PrefStore&)>& body) {
    // The child works on a copy of the parent's memory, so a failed expectation inside `body`
    // never reaches the parent's results. Only the files in `dir` and the exit status come back.
    // The assertions in this helper end the helper alone, and the calling test goes on after it.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      PrefStore* store = new PrefStore();  // never destroyed: the kill stands for a crash
      // Leaving by _exit rather than by return keeps the child from running on into the rest of
      // the test and TearDown, where its copy of `dir` would remove the folder the parent still
      // needs.
      if (!store->Open(db)) ::_exit(3);
      body(*store);
      ::kill(::getpid(), SIGKILL);
      ::_exit(3);
    }
    // Waiting reaps the child and makes sure its database connection is gone before the caller
    // opens the file. A child that left with status 3 fails the WIFSIGNALED check.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
  }
};

}  // namespace

TEST_F(PrefStoreTest, ValuesOfEveryKindSurviveReopening) {
  // The explicit length is needed: built from the literal alone, the string would stop at the
  // first NUL and hold just "a".
  const std::string withNul("a\0b", 3);
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(db));
    s.SetInt("i.max", std::numeric_limits<int>::max());
    s.SetInt("i.min", std::numeric_limits<int>::min());
    s.SetFloat("f.small", 0.1f);
    s.SetFloat("f.big", -3.4e38f);
    s.SetFloat("f.nan", std::numeric_limits<float>::quiet_NaN());
    s.SetString("s.empty", "");
    s.SetString("s.utf8", "Città – ünïcode ✓");
    s.SetString("s.nul", withNul);
    // One key is written as an int and then as text. The later kind must replace the earlier one,
    // so after the reopen GetInt gives its default -1 and not the old 1.
    s.SetInt("overwritten", 1);
    s.SetString("overwritten", "now text");
    ASSERT_TRUE(s.Save());
  }
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  EXPECT_EQ(s.GetInt("i.max"), std::numeric_limits<int>::max());
  EXPECT_EQ(s.GetInt("i.min"), std::numeric_limits<int>::min());
  // Floats are compared with exact equality, so they must come back unrounded rather than merely
  // close.
  EXPECT_EQ(s.GetFloat("f.small"), 0.1f);
  EXPECT_EQ(s.GetFloat("f.big"), -3.4e38f);
  // NaN is unequal even to itself, hence isnan. The default of 1 makes a lost key fail here.
  EXPECT_TRUE(std::isnan(s.GetFloat("f.nan", 1)));
  EXPECT_TRUE(s.HasKey("s.empty"));
  EXPECT_EQ(s.GetString("s.empty", "def"), "");
  EXPECT_EQ(s.GetString("s.utf8"), "Città – ünïcode ✓");
  EXPECT_EQ(s.GetString("s.nul"), withNul);
  EXPECT_EQ(s.GetString("overwritten"), "now text");
  EXPECT_EQ(s.GetInt("overwritten", -1), -1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefStoreTest, GetOfAnotherKindGivesTheDefault) {
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  s.SetInt("int", 7);
  s.SetFloat("float", 2.5f);
  s.SetString("text", "12");
  // Each row gives what the three getters must return for one key when the defaults are -1, -1.0f
  // and "def". No getter converts: the text "12" read as an int gives -1, and the int 7 read as
  // text gives "def".
  struct Case { const char* key; int asInt; float asFloat; std::string asText; };
  const Case cases[] = {
      {"int", 7, -1.0f, "def"},
      {"float", -1, 2.5f, "def"},
      {"text", -1, -1.0f, "12"},
      {"missing", -1, -1.0f, "def"},
  };
  for (int pass = 0; pass < 2; ++pass) {  // in memory, then after a reopen
    for (const Case& c : cases) {
      EXPECT_EQ(s.GetInt(c.key, -1), c.asInt) << c.key;
      EXPECT_EQ(s.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
      EXPECT_EQ(s.GetString(c.key, "def"), c.asText) << c.key;
    }
    s.Close();
    ASSERT_TRUE(s.Open(db));
  }
}

TEST_F(PrefStoreTest, HasDeleteAndDeleteAll) {
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  s.SetInt("a", 1);
  s.SetInt("b", 2);
  s.SetInt("c", 3);
  ASSERT_TRUE(s.Save());
  s.DeleteKey("a");
  // Deleting a key that was never set must be harmless, and the Save that follows must still
  // succeed.
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.HasKey("b"));
  ASSERT_TRUE(s.Save());
  s.Close();
  ASSERT_TRUE(s.Open(db));
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("b"), 2);

  // Delete everything and add a key in the same flush: only the new key remains.
  s.DeleteAll();
  // The deletion shows in memory at once, before any Save.
  EXPECT_FALSE(s.HasKey("b"));
  s.SetInt("after", 9);
  ASSERT_TRUE(s.Save());
  s.Close();
  ASSERT_TRUE(s.Open(db));
  // Both keys had been saved to the file earlier, so their absence after a reopen shows that
  // DeleteAll reached the disk and did not just empty the memory.
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_FALSE(s.HasKey("c"));
  EXPECT_EQ(s.GetInt("after"), 9);
}

TEST_F(PrefStoreTest, CloseAndDestructorSave) {
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(db));
    // No Save follows: leaving the scope is the only thing that can write this value.
    s.SetInt("by.destructor", 1);
  }
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  EXPECT_EQ(s.GetInt("by.destructor"), 1);
  s.SetInt("by.close", 2);
  // Close must write the pending value before it empties the memory. The key is therefore gone
  // right after Close and back with 2 after the next Open.
  s.Close();
  EXPECT_FALSE(s.HasKey("by.close"));  // closed: empty
  ASSERT_TRUE(s.Open(db));
  EXPECT_EQ(s.GetInt("by.close"), 2);
}

TEST_F(PrefStoreTest, ClosedStoreWorksInMemoryOnly) {
  PrefStore s;
  EXPECT_FALSE(s.isOpen());
  s.SetString("k", "v");
  EXPECT_EQ(s.GetString("k"), "v");
  // With no database open there is nothing to write, and that counts as success. The folder must
  // stay empty, so no file is created as a side effect.
  EXPECT_TRUE(s.Save());
  EXPECT_TRUE(Files::ListDirectory(dir.path()).empty());
}

TEST_F(PrefStoreTest, DatabaseRunsInWalMode) {
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  s.SetInt("x", 1);
  ASSERT_TRUE(s.Save());
  // Reads the raw file header instead of asking SQLite, while the store is still open, since a
  // clean close would remove the log file checked at the end.
  std::string bytes;
  ASSERT_TRUE(Files::ReadAll(db, bytes));
  // Guards the two index reads below, which need at least 20 bytes.
  ASSERT_GE(bytes.size(), 20u);
  EXPECT_EQ(bytes[18], 2);  // file format write version: 2 = WAL
  // The next byte is the file format read version, with the same meaning.
  EXPECT_EQ(bytes[19], 2);
  EXPECT_TRUE(Files::Exists(db + "-wal"));
}

TEST_F(PrefStoreTest, FlushedValuesSurviveAKillAndUnflushedOnesDoNot) {
  RunChildAndKill([](PrefStore& s) {
    s.SetInt("flushed.int", 42);
    s.SetFloat("flushed.float", 1.5f);
    s.SetString("flushed.text", "kept");
    s.Save();
    // Three kinds of unsaved change follow the flush: a new key, a changed value and a deletion.
    // None may show after the kill, so the parent expects 42 rather than 43 and still finds the
    // deleted text.
    s.SetInt("unflushed", 1);
    s.SetInt("flushed.int", 43);  // changed after the flush
    s.DeleteKey("flushed.text");
  });
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  EXPECT_EQ(s.GetInt("flushed.int"), 42);
  EXPECT_EQ(s.GetFloat("flushed.float"), 1.5f);
  EXPECT_EQ(s.GetString("flushed.text"), "kept");
  EXPECT_FALSE(s.HasKey("unflushed"));
  // An intact log left behind by a killed process is an ordinary state to open from, so nothing
  // may be logged.
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefStoreTest, NothingSurvivesAKillBeforeTheFirstFlush) {
  RunChildAndKill([](PrefStore& s) {
    s.SetInt("a", 1);
    s.SetString("b", "x");
  });
  PrefStore s;
  // Open must succeed on whatever the child left behind, even though no value was ever flushed.
  ASSERT_TRUE(s.Open(db));
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_FALSE(s.HasKey("b"));
}

TEST_F(PrefStoreTest, AKillDuringFlushesLeavesOneWholeFlush) {
  // The child rewrites every key with the round number and flushes, over and over, until the
  // parent kills it at an arbitrary moment: all keys must then carry the same round.
  constexpr int kKeys = 200;
  // Forks by itself instead of using RunChildAndKill, which kills only once the body has returned.
  // Here the parent picks the moment, so the kill can land in the middle of a flush.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto* s = new PrefStore();
    if (!s->Open(db)) ::_exit(3);
    // The loop has no exit of its own; only the parent's signal ends it.
    for (int round = 1;; ++round) {
      for (int k = 0; k < kKeys; ++k) s->SetInt("k" + std::to_string(k), round);
      s->Save();
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;

  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  // The first key sets the round the other 199 must match. If the kill lands while round 8 is
  // being written, all keys read 7 or all read 8, never a mix. A kill before the first commit also
  // fits: every key then reads the default 0.
  const int round = s.GetInt("k0", 0);
  for (int k = 0; k < kKeys; ++k) ASSERT_EQ(s.GetInt("k" + std::to_string(k), 0), round) << "key " << k;
}

TEST_F(PrefStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& path) {
         ASSERT_TRUE(Files::WriteAtomic(path, std::string(4096, 'z') + "this is not a database"));
       }},
      {"torn database",
       [](const std::string& path) {
         {
           // The inner scope closes the store, which saves its 2000 values of 100 characters,
           // before the file is cut. With some 200,000 bytes of values, half the file is far too
           // little to hold them all.
           PrefStore s;
           ASSERT_TRUE(s.Open(path));
           for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string(c.name) + ".db");
    c.damage(path);
    // Taken before Open, so that the file moved aside can be compared byte for byte with what was
    // there.
    std::string damagedBytes;
    ASSERT_TRUE(Files::ReadAll(path, damagedBytes));
    // Drops errors from the previous case and from the damage step, leaving just those that the
    // Open below logs.
    errors.clear();

    PrefStore s;
    ASSERT_TRUE(s.Open(path));
    // In the torn case this key had been saved, yet it must not come back: the store starts empty
    // rather than with a part of the old data.
    EXPECT_FALSE(s.HasKey("key1"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find(path), std::string::npos) << errors[0].message;
    std::string aside;
    ASSERT_TRUE(Files::ReadAll(path + ".corrupt", aside));
    EXPECT_EQ(aside, damagedBytes);

    // The replacement database at the original path must be fully usable, including across a
    // reopen.
    s.SetInt("fresh", 5);
    ASSERT_TRUE(s.Save());
    s.Close();
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("fresh"), 5);
  }
}

TEST_F(PrefStoreTest, UnopenableFileFailsWithoutTouchingIt) {
  // A folder stands where the database file should be, so SQLite cannot open it. This is a failed
  // Open, not damage: nothing may be renamed to ".corrupt".
  ASSERT_TRUE(Files::CreateDirectories(dir / "a folder"));
  PrefStore s;
  std::string error;
  EXPECT_FALSE(s.Open(dir / "a folder", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(s.isOpen());
  EXPECT_FALSE(Files::Exists(dir / "a folder.corrupt"));
  // The parent folder is missing, and Open must report that as a failure. The error argument may
  // be left out.
  EXPECT_FALSE(s.Open(dir / "no such folder/prefs.db"));
  s.SetInt("still", 1);  // works in memory
  EXPECT_EQ(s.GetInt("still"), 1);
}

TEST_F(PrefStoreTest, KeysAndValuesWithQuotesAndSqlAreStoredVerbatim) {
  // Pasted into a statement as text, the quote in this key would end the SQL literal and the rest
  // would run as a command. The "other" key, still there after the reopens, shows that neither
  // string did so.
  const std::string evilKey = "x'); DROP TABLE prefs; --";
  const std::string evilValue = "'\"; DELETE FROM prefs WHERE '1'='1";
  const std::string quoteKey = "it's \"quoted\"";
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(db));
    s.SetString("other", "safe");
    s.SetString(evilKey, evilValue);
    s.SetInt(quoteKey, 3);
    ASSERT_TRUE(s.Save());
  }
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  EXPECT_EQ(s.GetString("other"), "safe");
  EXPECT_EQ(s.GetString(evilKey), evilValue);
  EXPECT_EQ(s.GetInt(quoteKey), 3);
  // The delete must match the same odd key exactly and leave the other rows alone.
  s.DeleteKey(evilKey);
  ASSERT_TRUE(s.Save());
  s.Close();
  ASSERT_TRUE(s.Open(db));
  EXPECT_FALSE(s.HasKey(evilKey));
  EXPECT_EQ(s.GetString("other"), "safe");
}

TEST_F(PrefStoreTest, FailedSaveKeepsTheChangesForTheNextSave) {
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  s.SetInt("v", 1);
  ASSERT_TRUE(s.Save());

  // Another connection holds the write lock, so the flush cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so the lock is
  // surely held when Save runs.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  s.SetInt("v", 2);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(errors.size(), 1u);
  // The failed flush must not roll the memory back to the saved 1.
  EXPECT_EQ(s.GetInt("v"), 2);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // Nothing is set between the two saves, so the 2 found after the reopen can only come from
  // changes kept through the failure.
  EXPECT_TRUE(s.Save());
  s.Close();
  ASSERT_TRUE(s.Open(db));
  EXPECT_EQ(s.GetInt("v"), 2);
}

TEST_F(PrefStoreTest, FlushedValuesSurviveADamagedWriteAheadLog) {
  // The process dies with the log file still there (a clean close would remove it), and then the
  // log is damaged: every flushed value is in the database file itself.
  RunChildAndKill([](PrefStore& s) {
    s.SetInt("first", 1);
    s.Save();
    s.SetString("second", "two");
    s.SetFloat("third", 3.5f);
    s.Save();
  });
  // Without a leftover log the step below would create a new file instead of damaging a real one.
  ASSERT_TRUE(Files::Exists(db + "-wal"));
  {
    FILE* f = std::fopen((db + "-wal").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // A run of one repeated byte has no valid log header, so SQLite can recover nothing from it.
    const std::string garbage(10000, '\xA5');
    std::fwrite(garbage.data(), 1, garbage.size(), f);
    std::fclose(f);
  }
  PrefStore s;
  ASSERT_TRUE(s.Open(db));
  EXPECT_EQ(s.GetInt("first"), 1);
  EXPECT_EQ(s.GetString("second"), "two");
  EXPECT_EQ(s.GetFloat("third"), 3.5f);
  // The damage is said, not passed over.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("write-ahead log"), std::string::npos) << errors[0].message;
  EXPECT_NE(errors[0].message.find(db), std::string::npos) << errors[0].message;
}

TEST_F(PrefStoreTest, AnEmptiedStoreIsLogged) {
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(db));
    s.SetInt("kept", 1);
  }
  struct Case {
    const char* name;
    std::function<void()> empty;
  };
  // The cases run in order on the same file and each needs a stored key to lose. The SetInt at the
  // end of the loop body, saved when `s` goes out of scope, puts it back for the next case.
  const Case cases[] = {
      {"file cut to nothing", [&] { std::filesystem::resize_file(db, 0); }},
      {"table dropped", [&] {
         sqlite3* other = nullptr;
         ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.empty();
    errors.clear();
    PrefStore s;
    ASSERT_TRUE(s.Open(db));
    EXPECT_FALSE(s.HasKey("kept"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("held no preferences"), std::string::npos) << errors[0].message;
    s.SetInt("kept", 1);
  }
  // A store opened for the first time is no loss.
  errors.clear();
  PrefStore fresh;
  // This path has no file yet, which sets it apart from the cases above, where an existing file
  // turned out empty.
  ASSERT_TRUE(fresh.Open(dir / "new.db"));
  EXPECT_TRUE(errors.empty());
}
