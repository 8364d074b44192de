/*
 * Checks the file helpers against a real temporary folder, with failures brought about both by a
 * fault injector and by the file system itself. The central promise is that an atomic write leaves
 * either the old content or the new one and no temporary file behind, which is why many tests list
 * the folder afterwards. The injector and the private folder are process-wide state, so the
 * fixture resets both after each test. Later tests cover reading, listing, file times, path
 * joining, name checks and the choice and clean-up of the private folder.
 */
#include "engine/store/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>

#include "tests/engine/store/TempDir.h"

using engine::FileStep;
using engine::Files;
using testing_support::TempDir;

namespace {

// A failed read is recorded and the test goes on with an empty string, because a function with a
// return value cannot use ASSERT.
std::string Read(const std::string& path) {
  std::string out;
  EXPECT_TRUE(Files::ReadAll(path, out)) << path;
  return out;
}

// Sets access and modification time to the same moment, so tests can age a file without waiting.
void SetMtime(const std::string& path, time_t seconds, long nanoseconds = 0) {
  timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Sets an environment variable for the lifetime of the object, then puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before the change, since the pointer from getenv may become invalid
  // once the variable is set again. Passing no value removes the variable.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, which is different from leaving it set
    // to an empty text.
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct FilesTest : ::testing::Test {
  TempDir dir;
  // Runs even when an ASSERT ended the test early, so an injected fault cannot leak into the next
  // test.
  void TearDown() override {
    Files::SetFaultInjector({});
    Files::SetPrivateDir("");
  }
};

}  // namespace

TEST_F(FilesTest, WriteAtomicCreatesThenReplacesWholeFile) {
  const std::string target = dir / "a.dat";
  ASSERT_TRUE(Files::WriteAtomic(target, "a much longer first content"));
  EXPECT_EQ(Read(target), "a much longer first content");

  // The explicit length of 4 keeps the zero byte inside the string; without it the text would end
  // after "x". This shows that content is written by length and not as C text.
  const std::string binary("x\0y\xff", 4);
  std::string error;
  ASSERT_TRUE(Files::WriteAtomic(target, binary, &error)) << error;
  EXPECT_EQ(Read(target), binary);  // no tail of the longer old content

  // Empty content is a valid write and leaves an empty file, not a missing one.
  ASSERT_TRUE(Files::WriteAtomic(target, ""));
  EXPECT_EQ(Read(target), "");
  EXPECT_EQ(Files::ListDirectory(dir.path()), std::vector<std::string>{"a.dat"});  // no temporary left
}

// Fails each step up to the rename in turn. Until the rename has happened the target is untouched,
// so the old content must survive every one of them. The folder sync comes after the rename and
// has its own test.
TEST_F(FilesTest, FailedStepLeavesOldFileAndNoTemporary) {
  const std::string target = dir / "save.dat";
  for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    ASSERT_TRUE(Files::WriteAtomic(target, "old"));
    int asked = 0;
    Files::SetFaultInjector([&](FileStep s) {
      ++asked;
      return s == step;
    });
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(target, "new content", &error));
    // Removed before the checks, and also before the next round has to write "old" successfully.
    Files::SetFaultInjector({});
    // The injector is asked once for each step, in the order of the enum: failing Open (0) gives
    // one question, failing Rename (3) gives four.
    EXPECT_EQ(asked, static_cast<int>(step) + 1);  // stopped at the failing step
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_NE(error.find("injected"), std::string::npos) << error;
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Files::ListDirectory(dir.path()), std::vector<std::string>{"save.dat"});
  }
}

TEST_F(FilesTest, FailedFirstWriteCreatesNoFile) {
  const std::string target = dir / "new.dat";
  // At this step the data is already in the temporary file, so the test shows both that it is
  // removed and that no target appears.
  Files::SetFaultInjector([](FileStep s) { return s == FileStep::Sync; });
  EXPECT_FALSE(Files::WriteAtomic(target, "x"));
  EXPECT_FALSE(Files::Exists(target));
  EXPECT_TRUE(Files::ListDirectory(dir.path()).empty());
}

// Here a result of false does not mean the old content is still there: the rename is done and only
// making it durable failed. Callers can tell this from the "in place" in the error text.
TEST_F(FilesTest, FolderSyncFailureIsReportedThoughContentIsInPlace) {
  const std::string target = dir / "f.dat";
  ASSERT_TRUE(Files::WriteAtomic(target, "old"));
  Files::SetFaultInjector([](FileStep s) { return s == FileStep::SyncDir; });
  std::string error;
  EXPECT_FALSE(Files::WriteAtomic(target, "new", &error));
  EXPECT_NE(error.find("in place"), std::string::npos) << error;
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Files::ListDirectory(dir.path()), std::vector<std::string>{"f.dat"});
}

TEST_F(FilesTest, RealFailuresAreReportedAndCleanedUp) {
  std::string error;
  // Parent folders are not created by a write; the caller has to make them first.
  EXPECT_FALSE(Files::WriteAtomic(dir / "missing/x.dat", "x", &error));
  EXPECT_NE(error.find("missing/x.dat"), std::string::npos) << error;
  EXPECT_FALSE(Files::Exists(dir / "missing"));

  // The target is a folder: the rename fails and the temporary file goes away.
  ASSERT_TRUE(Files::CreateDirectories(dir / "folder/inner"));
  // Cleared so that a text found afterwards must come from this call.
  error.clear();
  EXPECT_FALSE(Files::WriteAtomic(dir / "folder", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Files::ListDirectory(dir.path()), std::vector<std::string>{"folder"});
  EXPECT_EQ(Files::ListDirectory(dir / "folder"), std::vector<std::string>{"inner"});

  // A path that ends in a slash names no file and is refused.
  EXPECT_FALSE(Files::WriteAtomic(dir.path() + "/", "x"));
}

// On failure the output string keeps what it held, so a caller can fill it with a fallback
// beforehand. A folder counts as a failed read, not as an empty file.
TEST_F(FilesTest, ReadAllReportsMissingFilesAndFolders) {
  std::string out = "unchanged", error;
  EXPECT_FALSE(Files::ReadAll(dir / "nope", out, &error));
  EXPECT_NE(error.find("nope"), std::string::npos);
  EXPECT_EQ(out, "unchanged");
  EXPECT_FALSE(Files::ReadAll(dir.path(), out, &error));
  EXPECT_EQ(out, "unchanged");
}

TEST_F(FilesTest, RemoveDeletesFilesOnly) {
  ASSERT_TRUE(Files::WriteAtomic(dir / "a", "1"));
  ASSERT_TRUE(Files::CreateDirectories(dir / "sub"));
  EXPECT_TRUE(Files::Remove(dir / "a"));
  EXPECT_FALSE(Files::Exists(dir / "a"));
  // Removing a file that is already gone reports false, so callers who do not mind must ignore the
  // result.
  EXPECT_FALSE(Files::Remove(dir / "a"));
  std::string error;
  EXPECT_FALSE(Files::Remove(dir / "sub", &error));
  EXPECT_NE(error.find("folder"), std::string::npos);
  EXPECT_TRUE(Files::Exists(dir / "sub"));
}

TEST_F(FilesTest, ListDirectoryIsSortedAndEmptyWhenMissing) {
  for (const char* n : {"b.dat", "a.dat", "C.dat"}) ASSERT_TRUE(Files::WriteAtomic(dir / n, n));
  ASSERT_TRUE(Files::CreateDirectories(dir / "sub"));
  // The order is by byte value, which puts the upper-case "C" before "a". Folders are listed
  // together with files.
  EXPECT_EQ(Files::ListDirectory(dir.path()), (std::vector<std::string>{"C.dat", "a.dat", "b.dat", "sub"}));
  EXPECT_TRUE(Files::ListDirectory(dir / "none").empty());
}

TEST_F(FilesTest, CreateDirectoriesMakesParentsAndRefusesAFile) {
  EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));
  EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));  // already there
  ASSERT_TRUE(Files::WriteAtomic(dir / "file", "x"));
  std::string error;
  EXPECT_FALSE(Files::CreateDirectories(dir / "file", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FilesTest, LastWriteTimeIsTheNewestFileInTheTree) {
  EXPECT_EQ(Files::LastWriteTime(dir / "missing"), 0);
  ASSERT_TRUE(Files::CreateDirectories(dir / "tree/empty"));
  EXPECT_EQ(Files::LastWriteTime(dir / "tree"), 0);  // folders alone have no file time

  ASSERT_TRUE(Files::CreateDirectories(dir / "tree/deep/er"));
  ASSERT_TRUE(Files::WriteAtomic(dir / "tree/top.dat", "1"));
  ASSERT_TRUE(Files::WriteAtomic(dir / "tree/deep/er/leaf.dat", "2"));
  SetMtime(dir / "tree/top.dat", 1000000000);
  // The extra half second checks that fractions are kept: the result must be 1500000000.5, taken
  // from the file two levels down and not from the older one at the top.
  SetMtime(dir / "tree/deep/er/leaf.dat", 1500000000, 500000000);
  // The folders themselves were just modified; only file times count.
  EXPECT_NEAR(Files::LastWriteTime(dir / "tree"), 1500000000.5, 1e-3);
  EXPECT_NEAR(Files::LastWriteTime(dir / "tree/top.dat"), 1000000000.0, 1e-3);
}

TEST_F(FilesTest, JoinUsesExactlyOneSlash) {
  struct Case { const char* a; const char* b; const char* joined; };
  // All slashes at the seam shrink to one, as in "dir//" with "/f". An empty side adds no slash,
  // and the root "/" keeps its own.
  for (const Case& c : {Case{"dir", "f", "dir/f"}, Case{"dir/", "f", "dir/f"}, Case{"dir//", "/f", "dir/f"},
                        Case{"", "f", "f"}, Case{"dir", "", "dir"}, Case{"/", "f", "/f"}, Case{"a/b", "c/d", "a/b/c/d"}}) {
    EXPECT_EQ(Files::Join(c.a, c.b), c.joined) << c.a << " + " << c.b;
  }
}

TEST_F(FilesTest, SafeRelativeNames) {
  struct Case { std::string name; bool safe; };
  // Names are judged part by part: an empty part, "." or ".." is refused, while dots inside a
  // longer part, as in "..dat" or "a..b", are fine. Backslashes, zero bytes and a leading slash
  // are refused too. The zero-byte case gives its length, as it would otherwise be cut to "a".
  const Case cases[] = {
      {"OpzioniAudio", true},    {"a.dat", true},         {"sub/file", true},     {"..dat", true},
      {"a..b", true},            {"", false},             {"..", false},          {"../x", false},
      {"a/../b", false},         {"a/..", false},         {"/etc/passwd", false}, {"a\\b", false},
      {"..\\x", false},          {std::string("a\0b", 3), false},                 {".", false},
      {"a//b", false},           {"a/", false},           {"./a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Files::IsSafeRelativeName(c.name), c.safe) << '"' << c.name << '"';
}

TEST_F(FilesTest, PrivateDirIsSetOrTheUserDataFolder) {
  Files::SetPrivateDir(dir / "set/here/");
  // The trailing slash is dropped and the folder, with its parents, is created.
  EXPECT_EQ(Files::PrivateDir(), dir / "set/here");
  EXPECT_TRUE(Files::Exists(dir / "set/here"));

  {
    ScopedEnv xdg("XDG_DATA_HOME", dir / "xdg");
    // Clears the folder set above, after the variable has changed, so the default is worked out
    // from the new value.
    Files::SetPrivateDir("");
    EXPECT_EQ(Files::PrivateDir(), dir / "xdg/Quorvane/Ludoverra");
    EXPECT_TRUE(Files::Exists(Files::PrivateDir()));
  }
  {
    // The platform cannot make its folder (its parent is a file): $HOME/.local/share/ludoverra.
    ASSERT_TRUE(Files::WriteAtomic(dir / "blocker", "x"));
    // The data folder now lies below a regular file, so it cannot be created and the fallback
    // under HOME has to be taken.
    ScopedEnv xdg("XDG_DATA_HOME", dir / "blocker");
    ScopedEnv home("HOME", dir / "home");
    Files::SetPrivateDir("");
    EXPECT_EQ(Files::PrivateDir(), dir / "home/.local/share/ludoverra");
    EXPECT_TRUE(Files::Exists(Files::PrivateDir()));
  }
}

// Builds seven files, of which two must go: hidden, old, unlocked and with a six-character ending
// after ".tmp-". Each of the others misses exactly one of these conditions or is an ordinary file.
TEST_F(FilesTest, TemporariesOfKilledWritesAreRemovedAtStart) {
  const time_t old = std::time(nullptr) - 3600;
  auto make = [&](const std::string& name, time_t mtime) {
    ASSERT_TRUE(Files::WriteAtomic(dir / name, "partial"));
    // Set after the write, which would otherwise leave the current time on the file.
    SetMtime(dir / name, mtime);
  };
  make(".prefs.sqlite.tmp-a1B2c3", old);  // left by a killed write
  make(".device-id.tmp-XyZ789", old);
  // A time one minute ahead keeps the file young however slowly the test runs.
  make(".young.tmp-abcdef", std::time(nullptr) + 60);  // just made: may be a write under way
  make(".locked.tmp-qwerty", old);                      // a live write in another process
  make("keep.tmp-abcdef", old);                         // not hidden: not ours
  make(".keep.tmp-abc", old);                           // not six characters
  make("settings.json", old);
  const int held = ::open((dir / ".locked.tmp-qwerty").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // An flock lock belongs to the opened file, so a second open in the same process meets it just
  // as another process would. That lets the test play the other writer.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  // The private folder is swept when it is first used.
  Files::SetPrivateDir(dir.path());
  EXPECT_EQ(Files::PrivateDir(), dir.path());
  EXPECT_EQ(Files::ListDirectory(dir.path()),
            (std::vector<std::string>{".keep.tmp-abc", ".locked.tmp-qwerty", ".young.tmp-abcdef", "keep.tmp-abcdef",
                                      "settings.json"}));
  ::close(held);
  // Closing the descriptor released the lock, so the locked file can go now. The count of 1 also
  // shows that the young file is still spared.
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir.path()), 1) << "the lock is gone";
  EXPECT_FALSE(Files::Exists(dir / ".locked.tmp-qwerty"));
  // A missing folder gives a count of zero and not an error.
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "no such folder"), 0);
}
