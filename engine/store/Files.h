#pragma once
// Files: the application's private directory and safe file writes.
//
// Every write of a file that must survive a crash goes through WriteAtomic: the bytes go to a
// temporary file in the same folder, are synced, and the temporary file is renamed over the
// target, so a reader sees either the old content or the new one, never a mix.
//
// All functions take plain paths (UTF-8, '/' separated) and never throw; the ones that can fail
// return false (or an empty result) and, when `error` is given, a readable reason.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The steps of WriteAtomic, in order; the fault injector can fail any of them.
enum class FileStep { Open, Write, Sync, Rename, SyncDir };

class Files {
 public:
  // The private directory of the application, without a trailing slash. By default the
  // platform's per-user data folder for the application; when the platform has none,
  // $HOME/.local/share/ludoverra. Created when missing. SetPrivateDir("") returns to the default.
  // Set it at start-up on the main thread (the engine does so from --data-dir).
  static void SetPrivateDir(std::string dir);
  static const std::string& PrivateDir();

  // Replaces the file at `path` with `bytes`, atomically: temporary file in the same folder,
  // fsync, rename over the target, fsync of the folder. When a step up to the rename fails, the
  // temporary file is removed, the old file is left as it was and false is returned. When only
  // the final folder sync fails, the new content is already in place but may not survive a
  // power loss: false is returned with a reason saying so. The new file is readable and writable
  // by its owner only.
  static bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

  // Reads a whole file into `out` (binary). False when it cannot be opened or read, is a folder,
  // or holds more than `maxBytes` bytes (the reason then names the cap).
  static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr,
                      size_t maxBytes = std::numeric_limits<size_t>::max());

  static bool Exists(const std::string& path);
  // Removes a file (not a folder). True when a file was there and is now gone.
  static bool Remove(const std::string& path, std::string* error = nullptr);
  // Creates a folder and its missing parents. True when the folder exists afterwards.
  static bool CreateDirectories(const std::string& path, std::string* error = nullptr);
  // The names (not paths) of the entries directly inside a folder, sorted; empty when the folder
  // is missing or unreadable.
  static std::vector<std::string> ListDirectory(const std::string& path);
  // The last-write time of a file in seconds since 1970-01-01 UTC. For a folder, the latest
  // last-write time of any file in it or, recursively, in its sub-folders (folder links are not
  // followed). 0 when there is no such file.
  static double LastWriteTime(const std::string& path);
  // Removes the temporary files that a WriteAtomic killed before its rename left directly inside
  // `dir` (".<name>.tmp-XXXXXX"). A write under way in another process holds a lock on its
  // temporary file and keeps it; so does any file last written less than `minAgeSeconds` ago
  // (the moment between creating the file and locking it). Each removal is logged; returns how
  // many were removed. The private folder is swept this way when it is first used.
  static int RemoveStaleTemporaries(const std::string& dir, double minAgeSeconds = 2);
  // Whether `name` has the form of WriteAtomic's temporary files.
  static bool IsTemporaryName(std::string_view name);

  // `a` and `b` joined by exactly one '/'; either part may be empty.
  static std::string Join(std::string_view a, std::string_view b);

  // Whether `name` stays inside the folder it is joined to: not empty, not absolute, no NUL, no
  // backslash, and no empty, "." or ".." part between slashes. Callers that build a file name
  // from outside input (a key, a level name) refuse names that fail this.
  static bool IsSafeRelativeName(std::string_view name);

  // Test seam: `failAt` is asked before each step of WriteAtomic and returns true to make that
  // step fail. An empty function removes the injector.
  static void SetFaultInjector(std::function<bool(FileStep)> failAt);
};

}  // namespace engine
