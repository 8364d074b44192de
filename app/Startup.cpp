/*
 * Does the work around the engine's run: settings and services at the start, checks on a scene
 * name or output path, the opening of the first scene, and the picture of the last frame. The
 * functions that can fail return false and explain it in error, leaving the caller to report it.
 * The screenshot passes through three stages, from pixels to a PNG in memory to the file, so a
 * failed encoding never touches the file on disk.
 */
#include "app/Startup.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Reflection.h"

#include "engine/audio/components/AudioSource.h"
#include "engine/base/BoundedRead.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"

namespace app {

namespace {

// An SDL stream that collects what is written to it in memory.
struct MemoryStream {
  std::string bytes;
  // Position of the next write. Seek may place it past the end; the next Write then fills the gap
  // with zero bytes.
  size_t at = 0;

  static MemoryStream& Of(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }
  static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
  static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryStream& m = Of(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                                                          : static_cast<Sint64>(m.bytes.size());
    // SDL_SetError returns -1, which is also the value by which a seek reports failure.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m.at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(m.at);
  }
  // The stream is only for writing; 0 tells a reader that nothing was read.
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryStream& m = Of(rw);
    const size_t n = size * count;
    // Grows only when the write passes the end, so going back overwrites in place: with 10 bytes
    // and at 4, writing 3 keeps 10 bytes and moves at to 7.
    if (m.at + n > m.bytes.size()) m.bytes.resize(m.at + n);
    std::memcpy(m.bytes.data() + m.at, data, n);
    m.at += n;
    // SDL expects the number of items written, not of bytes.
    return count;
  }
  // Frees only the SDL handle. The bytes belong to the MemoryStream, which EncodePng still reads
  // after the close.
  static int Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
};

// Copies the pixels into an SDL surface and has SDL_image write it to a memory stream. png is
// assigned only on success, and the surface is freed on every way out once it exists.
bool EncodePng(const engine::PixelBuffer& px, std::string& png, std::string& error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  SDL_LockSurface(s);
  for (int y = 0; y < px.height; ++y) {
    // Rows are stepped by pitch, since SDL may pad a row beyond width times 4 bytes.
    auto* row = static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    for (int x = 0; x < px.width; ++x) {
      // Turns the picture over, because the buffer's rows run the opposite way to the surface's:
      // with height 720, surface row 0 takes buffer row 719.
      const engine::Color32 c = px.At(x, px.height - 1 - y);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      // Always opaque, whatever alpha the frame was left with, so the picture shows no see-through
      // areas.
      row[x * 4 + 3] = 255;
    }
  }
  SDL_UnlockSurface(s);
  MemoryStream memory;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    error = SDL_GetError();
    return false;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &memory;
  rw->size = &MemoryStream::Size;
  rw->seek = &MemoryStream::Seek;
  rw->read = &MemoryStream::Read;
  rw->write = &MemoryStream::Write;
  rw->close = &MemoryStream::Close;
  // freedst makes this call close the stream, so rw must not be used or freed afterwards.
  const bool ok = IMG_SavePNG_RW(s, rw, /*freedst=*/1) == 0;
  SDL_FreeSurface(s);
  if (!ok) {
    error = IMG_GetError();
    return false;
  }
  png = std::move(memory.bytes);
  return true;
}

}  // namespace

void LoadSettings(const std::vector<std::pair<std::string, std::string>>& overrides) {
  engine::Settings::Load(engine::Files::Join(engine::Resources::AssetsDir(), "settings.json"));
  // Applied in the order given, after the file is loaded.
  for (auto& [k, v] : overrides) engine::Settings::SetOverride(k, v);
}

void StartServices(bool headless) {
  engine::Files::PrivateDir();  // resolves the folder and sweeps it
  if (!headless) engine::AudioSystem::Open();
}

void StopServices() { engine::AudioSystem::Close(); }

bool CheckFirstScene(const std::string& name, std::string& error) {
  if (name.empty() || engine::Resources::Exists("Scenes/" + name)) return true;
  std::string known;
  for (const std::string& entry : engine::Resources::List("Scenes")) {
    // Drops the folder and the extension. When there is no slash, find gives npos and adding 1
    // wraps to 0, so the whole entry is kept.
    std::string scene = entry.substr(entry.find('/') + 1);
    scene = scene.substr(0, scene.rfind('.'));
    known += (known.empty() ? "" : ", ") + scene;
  }
  error = "--scene: no scene \"" + engine::Excerpt(name) + "\" among the resources; the scenes are " +
          (known.empty() ? std::string("none") : known);
  return false;
}

bool OpenFirstScene(const std::string& name, std::string& error) {
  std::string scene = name;
  if (scene.empty()) scene = engine::Resources::Exists("Scenes/Loader") ? "Loader" : "Avvio";
  if (!engine::Resources::Exists("Scenes/" + scene)) {
    error = "no scene \"" + scene + "\" among the resources";
    return false;
  }
  // Loading can fail by returning false or by throwing a DataError; both become a message here,
  // while other exceptions pass on to the caller.
  try {
    if (!engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single)) {
      error = "the scene \"" + scene + "\" could not be loaded (see the log)";
      return false;
    }
  } catch (const engine::DataError& e) {
    error = std::string("the scene \"") + scene + "\" is broken: " + e.what();
    return false;
  }
  return true;
}

bool CanCreateFile(const std::string& path, bool replacedWhole, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = "it is a folder";
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      error = std::strerror(errno);
      return false;
    }
    // Writing into an existing file needs only the file's own permission. Replacing it adds and
    // renames an entry, so the folder is checked as well.
    if (!replacedWhole) return true;
  }
  const size_t slash = path.rfind('/');
  // "out.png" gives ".", "/out.png" gives "/" and "a/out.png" gives "a".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "the folder " + engine::Excerpt(dir, 256) + " does not exist";
    return false;
  }
  // Creating an entry takes both write and search permission on the folder.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write in the folder " + engine::Excerpt(dir, 256) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool SaveScreenshot(const std::string& path, std::string& error) {
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  if (px.empty()) {
    error = "cannot write the screenshot " + path + ": no frame was drawn";
    return false;
  }
  std::string png, why;
  if (!EncodePng(px, png, why)) {
    error = "cannot write the screenshot " + path + ": encoding the picture failed: " + why;
    return false;
  }
  if (!engine::Files::WriteAtomic(path, png, &why)) {
    error = "the screenshot was not written: " + why;
    return false;
  }
  // Written privately first; a picture is as readable as any file the user makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(path.c_str(), 0666 & ~mask);
  return true;
}

}  // namespace app
