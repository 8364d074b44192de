// Loading a plugin: where it is looked for, what is refused and how, and that the answer is kept
// for the process. The plugin loaded is this build's HTTP library plugin.
#include "engine/platform/Plugin.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/detail/CurlApi.h"

namespace fs = std::filesystem;
using engine::PluginDesc;
using Table = engine::net_detail::CurlApi;

namespace {

// The build passes this path in as a macro, so the tests run against the plugin file it has just
// made.
const std::string kBuilt = LUDO_TEST_PLUGIN;

// The defaults describe a plugin that loads, so each refusal test changes only the one argument it
// is about. The last two texts are the plugin's label and the opening words of its error messages.
PluginDesc Desc(const char* builtFile, const char* entry = engine::net_detail::kCurlApiEntry,
                int version = engine::net_detail::kCurlApiVersion) {
  return {builtFile, entry, version, "a test plugin", "testing is not available"};
}

// On Linux /proc/self/exe is a link to the running program, so the result does not depend on the
// working directory.
std::string BesideTheExecutable(const std::string& name) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

}  // namespace

// A background load and four simultaneous callers must end with one shared table. StartLoading
// does not wait, and Load returns once the answer is there, whichever thread did the work.
TEST(PluginTest, LoadsTheTableOnceAndKeepsIt) {
  engine::PluginOf<Table> plugin(Desc(kBuilt.c_str()));
  EXPECT_FALSE(plugin.answered()) << "nothing is loaded before it is asked for";
  plugin.StartLoading();
  plugin.StartLoading();  // under way already
  const Table* tables[4] = {};
  std::string errors[4];
  std::thread others[3];
  // Each thread writes only to its own slot of the two arrays, so they need no lock. The index is
  // captured by value because the loop goes on changing it.
  for (int i = 0; i < 3; ++i) others[i] = std::thread([&, i] { tables[i] = plugin.Load(&errors[i]); });
  tables[3] = plugin.Load(&errors[3]);
  // The results may be read only after the joins; before that the threads could still be writing
  // them.
  for (auto& t : others) t.join();
  ASSERT_NE(tables[0], nullptr) << errors[0];
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tables[i], tables[0]);
    EXPECT_EQ(errors[i], "");
  }
  EXPECT_TRUE(plugin.answered());
  EXPECT_EQ(tables[0]->version, engine::net_detail::kCurlApiVersion);
  EXPECT_NE(tables[0]->easyInit, nullptr);
}

// The three rows fail at different stages: the table has the wrong version, the entry point is
// missing, or no file is found. The last message lists both places in the order they were tried.
TEST(PluginTest, RefusalsSayWhyAndNameTheFile) {
  const std::string nowhere = "/nonexistent-plugin-dir/libnothing.so";
  struct Case {
    PluginDesc desc;
    std::string error;
  };
  const Case cases[] = {
      {Desc(kBuilt.c_str(), engine::net_detail::kCurlApiEntry, engine::net_detail::kCurlApiVersion + 1),
       "testing is not available: " + kBuilt + " was built for another version of this program"},
      {Desc(kBuilt.c_str(), "no_such_entry"), "testing is not available: " + kBuilt + " is not a test plugin"},
      {Desc(nowhere.c_str()), "testing is not available: neither " + BesideTheExecutable("libnothing.so") + " nor " +
                                  nowhere + " exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    engine::PluginOf<Table> plugin(c.desc);
    std::string error;
    EXPECT_EQ(plugin.Load(&error), nullptr);
    EXPECT_EQ(error, c.error);
    // A refusal counts as an answer too, so answered() does not mean that the plugin is usable.
    EXPECT_TRUE(plugin.answered());
  }
}

TEST(PluginTest, BesideTheExecutableComesFirstAndAnOverrideIsTheOnlyPlaceLooked) {
  // The process number keeps test runs at the same time from overwriting or removing each other's
  // copy.
  const std::string name = "libplugin-test-" + std::to_string(::getpid()) + ".so";
  const std::string beside = BesideTheExecutable(name);
  // Nothing exists at this path, so a successful load can only come from the copy beside the
  // executable.
  const std::string built = "/nonexistent-plugin-dir/" + name;  // the build's path has none
  fs::copy_file(kBuilt, beside, fs::copy_options::overwrite_existing);
  engine::PluginOf<Table> plugin(Desc(built.c_str()));
  std::string error;
  EXPECT_NE(plugin.Load(&error), nullptr) << error;

  const fs::path dir = fs::temp_directory_path() / ("plugin-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string text = (dir / "text.so").string();
  plugin.UseOnlyFile(text);
  EXPECT_FALSE(plugin.answered()) << "what was loaded is forgotten";
  EXPECT_EQ(plugin.Load(&error), nullptr);
  EXPECT_EQ(error, "testing is not available: " + text + " does not exist");
  // The file exists now, yet the next Load repeats the old message, because nothing has asked for
  // a new attempt.
  std::ofstream(text) << "not a shared object";
  error.clear();
  EXPECT_EQ(plugin.Load(&error), nullptr) << "a refusal is kept, not tried again";
  EXPECT_EQ(error, "testing is not available: " + text + " does not exist");

  // Naming the same file again drops the kept refusal and allows a new attempt.
  plugin.UseOnlyFile(text);
  EXPECT_EQ(plugin.Load(&error), nullptr);
  // The rest of this message depends on the system's loader, so only the opening words and the
  // file name are checked.
  EXPECT_EQ(error.rfind("testing is not available: ", 0), 0u) << error;
  EXPECT_NE(error.find(text), std::string::npos) << error;
  EXPECT_EQ(error.find("does not exist"), std::string::npos) << error;

  plugin.UseOnlyFile("");
  EXPECT_NE(plugin.Load(&error), nullptr) << "the usual places again: " << error;
  // The copy can go only now, since the load just above had to find it again.
  fs::remove(beside);
  fs::remove_all(dir);
}
