#pragma once
// Plugins: shared objects of this build (ludo_plugin in cmake/Modules.cmake) that hold a large
// library, loaded by the module that needs them the first time it does, so that a program that
// never needs one never loads that library nor pays its start-up cost.
//
// A plugin exports one C function that takes nothing and returns its table: a struct whose first
// member is the `int version` it was built with, refused unless it is the version the module was
// built with. It is looked for beside the executable first (where an installed program carries its
// plugins), then where this build made it, so every program of the build tree finds it without an
// install. It is loaded at most once per process and never unloaded: what was made from it runs
// its code.
//
// The loading runs on a thread of its own (a few tens of milliseconds for a large library), which
// a caller may wait for (Load) or only start and look in on later (StartLoading, answered), so the
// frame never waits for it.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

namespace engine {

struct PluginDesc {
  const char* builtFile;    // where this build made it; its name is also looked for beside the executable
  const char* entry;        // the name of its exported function
  int version;              // the table's version the module was built with
  const char* kind;         // what it is, in a refusal: "a video backend"
  const char* unavailable;  // what a refusal begins with: "video playback is not available"
};

class Plugin {
 public:
  // Calls the entry function found at `entry` and returns its table.
  using EntryCall = const void* (*)(void* entry);

  Plugin(const PluginDesc& desc, EntryCall call) : desc_(desc), call_(call) {}
  ~Plugin();  // waits for a load under way
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // The plugin's table, loaded at the first call (or StartLoading) and kept for the rest of the
  // process; waits for the load. Null when it cannot be loaded, and then *error says
  // "<unavailable>: " and why, naming the file tried; later calls answer the same without trying
  // again. Any thread.
  const void* Load(std::string* error);
  // Starts the load unless it has answered or is under way, and returns at once. Any thread.
  void StartLoading();
  // True once the load has answered: from then on Load returns at once.
  bool answered() const { return answered_.load(std::memory_order_acquire); }
  // From now on the plugin is loaded from `file` alone (empty: from the usual places again); what
  // was loaded or refused before is forgotten. For tests of a program without its plugin.
  void UseOnlyFile(const std::string& file);

 private:
  void StartLocked();
  void Run(std::string onlyFile);  // the loading thread
  const void* Find(const std::string& onlyFile, std::string* refusal) const;
  const void* LoadFrom(const std::string& file, std::string* why) const;

  const PluginDesc desc_;
  const EntryCall call_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::thread loader_;
  bool loading_ = false;
  std::atomic<bool> answered_{false};
  std::string onlyFile_;
  const void* table_ = nullptr;
  std::string refusal_;
};

// A plugin whose table is a `Table` (its first member the `int version`).
template <class Table>
class PluginOf {
  static_assert(std::is_standard_layout_v<Table> && offsetof(Table, version) == 0,
                "a plugin's table begins with its int version");

 public:
  explicit PluginOf(const PluginDesc& desc) : plugin_(desc, &Call) {}

  const Table* Load(std::string* error) { return static_cast<const Table*>(plugin_.Load(error)); }
  void StartLoading() { plugin_.StartLoading(); }
  bool answered() const { return plugin_.answered(); }
  void UseOnlyFile(const std::string& file) { plugin_.UseOnlyFile(file); }

 private:
  static const void* Call(void* entry) { return reinterpret_cast<const Table* (*)()>(entry)(); }

  Plugin plugin_;
};

}  // namespace engine
