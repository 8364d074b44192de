#include "engine/platform/Plugin.h"

#include <SDL.h>
#include <sys/stat.h>

#include <system_error>
#include <vector>

namespace engine {

namespace {

bool Exists(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0;
}

// Beside the executable first, then where the build made it.
std::vector<std::string> Candidates(const std::string& built) {
  std::vector<std::string> files;
  if (char* base = SDL_GetBasePath()) {
    files.push_back(std::string(base) + built.substr(built.find_last_of('/') + 1));
    SDL_free(base);
  }
  if (files.empty() || files.front() != built) files.push_back(built);
  return files;
}

}  // namespace

// The table of the plugin in `file`; null and *why when it cannot be used.
const void* Plugin::LoadFrom(const std::string& file, std::string* why) const {
  void* object = SDL_LoadObject(file.c_str());
  if (!object) {
    *why = SDL_GetError();  // names the file and says why
    if (why->empty()) *why = "cannot load " + file;
    return nullptr;
  }
  void* entry = SDL_LoadFunction(object, desc_.entry);
  const void* table = entry ? call_(entry) : nullptr;
  if (!table || *static_cast<const int*>(table) != desc_.version) {
    SDL_UnloadObject(object);
    *why = file + (entry ? " was built for another version of this program" : std::string(" is not ") + desc_.kind);
    return nullptr;
  }
  // Never unloaded: what was made from it runs its code.
  return table;
}

// The table from the first place that has a plugin that loads; null and *refusal otherwise.
const void* Plugin::Find(const std::string& onlyFile, std::string* refusal) const {
  const std::vector<std::string> files = onlyFile.empty() ? Candidates(desc_.builtFile) : std::vector{onlyFile};
  std::vector<std::string> missing;
  std::string why;
  for (const std::string& file : files) {
    if (!Exists(file)) {
      missing.push_back(file);
      continue;
    }
    std::string reason;
    if (const void* table = LoadFrom(file, &reason)) return table;
    if (why.empty()) why = reason;
  }
  if (why.empty())
    why = missing.size() == 1 ? missing[0] + " does not exist" : "neither " + missing[0] + " nor " + missing[1] + " exists";
  *refusal = std::string(desc_.unavailable) + ": " + why;
  return nullptr;
}

void Plugin::Run(std::string onlyFile) {
  std::string refusal;
  const void* table = Find(onlyFile, &refusal);
  {
    std::lock_guard lock(mutex_);
    table_ = table;
    refusal_ = std::move(refusal);
    loading_ = false;
    answered_.store(true, std::memory_order_release);
  }
  done_.notify_all();
  // The thread is ours: what SDL keeps for it (the text of a failed load's error) goes with it.
  SDL_TLSCleanup();
}

void Plugin::StartLocked() {
  if (answered_.load(std::memory_order_relaxed) || loading_) return;
  if (loader_.joinable()) loader_.join();  // an earlier load, over (it needs no lock to end)
  loading_ = true;
  try {
    loader_ = std::thread(&Plugin::Run, this, onlyFile_);
  } catch (const std::system_error&) {
    // No thread to spare: load here rather than never.
    table_ = Find(onlyFile_, &refusal_);
    loading_ = false;
    answered_.store(true, std::memory_order_release);
  }
}

void Plugin::StartLoading() {
  std::lock_guard lock(mutex_);
  StartLocked();
}

const void* Plugin::Load(std::string* error) {
  std::unique_lock lock(mutex_);
  StartLocked();
  done_.wait(lock, [this] { return answered_.load(std::memory_order_relaxed); });
  if (!table_) *error = refusal_;
  return table_;
}

void Plugin::UseOnlyFile(const std::string& file) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return !loading_; });
  onlyFile_ = file;
  answered_.store(false, std::memory_order_release);
  table_ = nullptr;
  refusal_.clear();
}

Plugin::~Plugin() {
  if (loader_.joinable()) loader_.join();
}

}  // namespace engine
