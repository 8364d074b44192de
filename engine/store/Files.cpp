/*
 * Replaces files so that a crash leaves either the old or the new content, and manages the folder
 * for private files. WriteAtomic fills a locked temporary file beside the target, syncs it,
 * renames it over the target and syncs the folder; that order gives the guarantee. PrivateDir
 * settles the folder on first use and then calls RemoveStaleTemporaries, which knows leftovers by
 * their name, age and missing lock. The folder setting and the fault injector are process-wide and
 * share one mutex.
 */
#include "engine/store/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/base/BoundedRead.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Setting the folder puts resolved back to false, which makes the next PrivateDir create and sweep
// the new one.
struct FilesState {
  std::mutex mutex;
  std::string privateDir;  // as set; "" = the default
  bool resolved = false;   // privateDir holds the final folder and it was created
  std::function<bool(FileStep)> injector;
};

FilesState& State() {
  static FilesState s;
  return s;
}

const char* StepName(FileStep step) {
  switch (step) {
    case FileStep::Open: return "creating the temporary file";
    case FileStep::Write: return "writing the temporary file";
    case FileStep::Sync: return "syncing the temporary file";
    case FileStep::Rename: return "renaming the temporary file over the target";
    case FileStep::SyncDir: return "syncing the folder";
  }
  return "?";
}

// The injector is copied under the lock and called outside it, so it may itself call functions
// that take the same mutex.
bool Injected(FileStep step) {
  std::function<bool(FileStep)> f;
  {
    std::lock_guard lock(State().mutex);
    f = State().injector;
  }
  return f && f(step);
}

// A lone "/" is kept, since stripping it would turn the root into an empty path: "a//" gives "a",
// "///" gives "/".
std::string StripTrailingSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Tries SDL's per-user folder, then HOME, then the current folder. SDL allocates the string it
// returns, so it is copied before SDL_free.
std::string DefaultPrivateDir() {
  if (char* pref = SDL_GetPrefPath("Quorvane", "Ludoverra")) {
    std::string dir = StripTrailingSlashes(pref);
    SDL_free(pref);
    if (!dir.empty()) return dir;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return Files::Join(home, ".local/share/ludoverra");
  }
  std::error_code ec;
  std::string here = fs::current_path(ec).string();
  LogWarning("Files: no user data folder and no HOME; private files go to ./ludoverra-data");
  return Files::Join(ec ? std::string(".") : here, "ludoverra-data");
}

// The folder part and the file part of a path ("a/b" -> "a", "b"; "b" -> ".", "b").
void SplitPath(const std::string& path, std::string& dir, std::string& base) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    base = path;
  } else {
    // "/a" splits into "/" and "a". A path ending in a slash, such as "a/", leaves base empty,
    // which WriteAtomic refuses.
    dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// The result is false in all cases, so a failing function can set its reason and return in one
// statement.
bool SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::string StepError(const std::string& path, FileStep step, int err, bool injected) {
  std::string m = "cannot write " + path + ": " + StepName(step) + " failed: ";
  m += injected ? "injected fault" : std::strerror(err);
  return m;
}

}  // namespace

void Files::SetPrivateDir(std::string dir) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.privateDir = StripTrailingSlashes(std::move(dir));
  s.resolved = false;
}

const std::string& Files::PrivateDir() {
  auto& s = State();
  bool sweep = false;
  {
    std::lock_guard lock(s.mutex);
    if (!s.resolved) {
      if (s.privateDir.empty()) s.privateDir = DefaultPrivateDir();
      std::string error;
      if (!CreateDirectories(s.privateDir, &error)) {
        LogError("Files: cannot create the private folder " + s.privateDir + ": " + error);
      }
      // Set even when the folder could not be created: the failure is logged once and not retried
      // until SetPrivateDir is called again.
      s.resolved = true;
      sweep = true;
    }
  }
  // Done after the lock is released, so scanning the folder does not hold up other users of the
  // shared state.
  if (sweep) RemoveStaleTemporaries(s.privateDir);
  return s.privateDir;
}

void Files::SetFaultInjector(std::function<bool(FileStep)> failAt) {
  std::lock_guard lock(State().mutex);
  State().injector = std::move(failAt);
}

bool Files::WriteAtomic(const std::string& path, std::string_view bytes, std::string* error) {
  std::string dir, base;
  SplitPath(path, dir, base);
  if (base.empty()) return SetError(error, "cannot write \"" + path + "\": not a file path");

  // A hidden name beside the target; the base is shortened so the name stays within limits.
  std::string temp = Join(dir, "." + base.substr(0, 64) + ".tmp-XXXXXX");
  if (Injected(FileStep::Open)) return SetError(error, StepError(path, FileStep::Open, 0, true));
  // mkstemp overwrites the six X in temp itself, so from here on temp is the real name for the
  // unlink and the rename.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return SetError(error, StepError(path, FileStep::Open, errno, false));
  // Held until the close: tells RemoveStaleTemporaries that this write is alive.
  ::flock(fd, LOCK_EX | LOCK_NB);

  // Common exit for failures after the file exists. The error number comes in as an argument
  // because close and unlink may change errno; fdOpen is false once close has been tried, so the
  // descriptor is not closed twice.
  auto abandon = [&](FileStep step, int err, bool injected, bool fdOpen) {
    if (fdOpen) ::close(fd);
    ::unlink(temp.c_str());
    return SetError(error, StepError(path, step, err, injected));
  };

  if (Injected(FileStep::Write)) return abandon(FileStep::Write, 0, true, true);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // One write may take fewer bytes than asked, so the loop advances by what was accepted. With
    // the cap of 1 GiB per call, 2.5 GiB needs at least three calls.
    const ssize_t n = ::write(fd, p, std::min<size_t>(left, size_t{1} << 30));
    if (n < 0) {
      // A signal arrived before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return abandon(FileStep::Write, errno, false, true);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }

  if (Injected(FileStep::Sync)) return abandon(FileStep::Sync, 0, true, true);
  // Must come before the rename: otherwise a power loss could leave the target name pointing at a
  // file whose data never reached the disk.
  if (::fsync(fd) != 0) return abandon(FileStep::Sync, errno, false, true);
  // Some file systems report a delayed write error only at close.
  if (::close(fd) != 0) return abandon(FileStep::Write, errno, false, false);

  if (Injected(FileStep::Rename)) return abandon(FileStep::Rename, 0, true, false);
  // Both names are in the same folder, so this replaces the target in one step without copying
  // across file systems.
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(FileStep::Rename, errno, false, false);

  // From here on the new content is in place; only its durability is in question.
  const std::string afterRename = " (the new content is in place but may not survive a power loss)";
  if (Injected(FileStep::SyncDir)) return SetError(error, StepError(path, FileStep::SyncDir, 0, true) + afterRename);
  // The rename is a change to the folder, which has to be synced itself before the new entry is
  // durable.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd < 0) return SetError(error, StepError(path, FileStep::SyncDir, errno, false) + afterRename);
  const int syncResult = ::fsync(dfd);
  // Saved at once, because the close below may overwrite errno.
  const int syncErr = errno;
  ::close(dfd);
  // File systems that cannot sync a folder say so with EINVAL; there is nothing more to do.
  if (syncResult != 0 && syncErr != EINVAL && syncErr != ENOTSUP) {
    return SetError(error, StepError(path, FileStep::SyncDir, syncErr, false) + afterRename);
  }
  return true;
}

bool Files::ReadAll(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
  std::string why;
  if (ReadFileBounded(path, maxBytes, out, why)) return true;
  return SetError(error, std::move(why));
}

bool Files::IsTemporaryName(std::string_view name) {
  // "." + base + ".tmp-" + six characters of mkstemp.
  constexpr std::string_view kMark = ".tmp-";
  // The shortest match has 1 + 1 + 5 + 6 = 13 characters: in ".a.tmp-Ab12Cd" the tail starts at
  // index 2 and is ".tmp-Ab12Cd".
  if (name.size() < 1 + 1 + kMark.size() + 6 || name.front() != '.') return false;
  const std::string_view tail = name.substr(name.size() - 6 - kMark.size());
  if (tail.substr(0, kMark.size()) != kMark) return false;
  for (char c : tail.substr(kMark.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

int Files::RemoveStaleTemporaries(const std::string& dir, double minAgeSeconds) {
  int removed = 0;
  const double now = static_cast<double>(std::time(nullptr));
  // ListDirectory returns a finished list, so unlinking files does not disturb a running folder
  // iteration.
  for (const std::string& name : ListDirectory(dir)) {
    if (!IsTemporaryName(name)) continue;
    const std::string path = Join(dir, name);
    struct stat st {};
    // lstat does not follow links, so a link with a matching name is skipped, as are folders.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A time stamp in the future gives a negative age, so such a file is kept as long as
    // minAgeSeconds is not below that.
    if (now - static_cast<double>(st.st_mtim.tv_sec) < minAgeSeconds) continue;
    // A write under way holds a lock on its temporary file; a killed one holds none.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A flock belongs to the open file, not to the process, so a write by another thread of this
    // program is noticed as well. Failing to lock for another reason also keeps the file.
    const bool alive = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    if (alive) continue;
    if (::unlink(path.c_str()) == 0) {
      ++removed;
      LogWarning("Files: removed " + path + ", left by a write that did not finish");
    } else {
      LogWarning("Files: cannot remove the unfinished write " + path + ": " + std::strerror(errno));
    }
  }
  return removed;
}

// Folders count too. Links are followed, so a dangling link gives false, as does a path that
// cannot be examined.
bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool Files::Remove(const std::string& path, std::string* error) {
  std::error_code ec;
  // The status is that of the link itself, so a link is removed rather than its target, even when
  // it points to a folder or to nothing.
  const auto st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return SetError(error, "cannot remove " + path + ": no such file");
  if (fs::is_directory(st)) return SetError(error, "cannot remove " + path + ": it is a folder");
  if (::unlink(path.c_str()) != 0) return SetError(error, "cannot remove " + path + ": " + std::strerror(errno));
  return true;
}

bool Files::CreateDirectories(const std::string& path, std::string* error) {
  if (path.empty()) return SetError(error, "cannot create a folder with an empty path");
  std::error_code ec;
  fs::create_directories(path, ec);
  std::error_code checkEc;
  // Judged by what is there afterwards, because create_directories also returns false when the
  // folder already existed.
  if (fs::is_directory(path, checkEc)) return true;
  return SetError(error, "cannot create the folder " + path + ": " +
                             (ec ? ec.message() : std::string("a file of that name exists")));
}

std::vector<std::string> Files::ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(path, ec), end;
  // An error midway ends the loop but keeps the names gathered so far. They are sorted because
  // folder iteration has no defined order.
  for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

double Files::LastWriteTime(const std::string& path) {
  // Follows links to files. Seconds and nanoseconds are combined: 5 s and 250000000 ns give 5.25.
  auto mtimeOfFile = [](const std::string& p) -> double {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
  };
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return mtimeOfFile(path);
  // Stays 0 for a folder without files, since the folders' own times are not counted.
  double latest = 0;
  fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_regular_file(typeEc)) latest = std::max(latest, mtimeOfFile(it->path().string()));
  }
  return latest;
}

std::string Files::Join(std::string_view a, std::string_view b) {
  // Tested before the slashes are stripped, because "/" and "" both end up empty: "/" with "x"
  // gives "/x", but "" with "x" gives "x". A leading slash in b is dropped, so "a/" with "/b"
  // gives "a/b".
  const bool aIsRoot = !a.empty() && a.find_first_not_of('/') == std::string_view::npos;
  while (!a.empty() && a.back() == '/') a.remove_suffix(1);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  if (aIsRoot) return "/" + std::string(b);
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out;
  out.reserve(a.size() + 1 + b.size());
  out.append(a).push_back('/');
  out.append(b);
  return out;
}

// Looks at the text alone, not at links on disk. "a/../b" fails at its second part and "a/" at its
// empty last part, while "a..b" passes because the dots are not a whole part.
bool Files::IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace engine
