#include "engine/video/detail/VideoBackendLoader.h"

#include <SDL.h>
#include <sys/stat.h>

#include <mutex>
#include <vector>

namespace engine::video_detail {

namespace {

std::mutex loaderMutex;
std::string onlyFile;                     // set by SetVideoBackendFile
bool tried = false;                       // the result below is known
const VideoBackend* loaded = nullptr;
std::string refusal;

bool Exists(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0;
}

std::vector<std::string> Candidates() {
  if (!onlyFile.empty()) return {onlyFile};
  const std::string built = LUDO_VIDEO_BACKEND;
  std::vector<std::string> files;
  if (char* base = SDL_GetBasePath()) {
    files.push_back(std::string(base) + built.substr(built.find_last_of('/') + 1));
    SDL_free(base);
  }
  if (files.empty() || files.front() != built) files.push_back(built);
  return files;
}

// The table of the backend in `file`; null and *why when it cannot be used.
const VideoBackend* LoadFrom(const std::string& file, std::string* why) {
  void* object = SDL_LoadObject(file.c_str());
  if (!object) {
    *why = SDL_GetError();  // names the file and says why
    if (why->empty()) *why = "cannot load " + file;
    return nullptr;
  }
  auto entry = reinterpret_cast<VideoBackendEntry>(SDL_LoadFunction(object, kVideoBackendEntry));
  const VideoBackend* table = entry ? entry() : nullptr;
  if (!table || table->version != kVideoBackendVersion) {
    SDL_UnloadObject(object);
    *why = file + (entry ? " was built for another version of this program" : " is not a video backend");
    return nullptr;
  }
  // Never unloaded: the decoders and writers made from it run its code.
  return table;
}

// The backend from the first place that has one that loads; null and *refusal otherwise.
const VideoBackend* Load(std::string* refusal) {
  std::vector<std::string> missing;
  std::string why;
  for (const std::string& file : Candidates()) {
    if (!Exists(file)) {
      missing.push_back(file);
      continue;
    }
    std::string reason;
    if (const VideoBackend* table = LoadFrom(file, &reason)) return table;
    if (why.empty()) why = reason;
  }
  if (why.empty())
    why = missing.size() == 1 ? missing[0] + " does not exist" : "neither " + missing[0] + " nor " + missing[1] + " exists";
  *refusal = "video playback is not available: " + why;
  return nullptr;
}

}  // namespace

const VideoBackend* LoadVideoBackend(std::string* error) {
  std::lock_guard lock(loaderMutex);
  if (!tried) {
    loaded = Load(&refusal);
    tried = true;
  }
  if (!loaded) *error = refusal;
  return loaded;
}

void SetVideoBackendFile(const std::string& file) {
  std::lock_guard lock(loaderMutex);
  onlyFile = file;
  tried = false;
  loaded = nullptr;
  refusal.clear();
}

}  // namespace engine::video_detail
