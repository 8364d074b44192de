/*
 * Fetches trimmed text from the engine's resources and, independently, scans a folder on disk for
 * its newest file time.
 */
#include "PeltoFramework/Libreria/FileUtil.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "PeltoFramework/Libreria/DateTime.h"
#include "engine/scene/Resources.h"

namespace Quorvane::Shared::Utils {

std::optional<std::string> FileUtil::LoadTextFile(const std::string& /*resourcesBasePath*/, const std::string& fileName) {
  // Only the last dot counts, so "a.b.txt" looks up "a.b".
  const size_t punto = fileName.rfind('.');
  if (punto == std::string::npos) throw std::invalid_argument("No extension: " + fileName);
  std::shared_ptr<engine::TextAsset> testo = engine::Resources::Load<engine::TextAsset>(fileName.substr(0, punto));
  if (!testo) return std::nullopt;
  const std::string& t = testo->text;
  const char* spazi = " \t\r\n\v\f";
  const size_t inizio = t.find_first_not_of(spazi);
  // A blank resource yields an empty string, distinct from the nullopt of a missing one. Without
  // this return, substr would throw on npos.
  if (inizio == std::string::npos) return std::string();
  return t.substr(inizio, t.find_last_not_of(spazi) - inizio + 1);
}

int64_t FileUtil::GetLastWriteTimeUtcOfAnyFile(const std::string& path) {
  namespace fs = std::filesystem;
  int64_t ultimo = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(path)) {
    if (!e.is_regular_file()) continue;
    // The file clock may count from its own epoch, so its times must become system times before
    // the 1970 offset below is valid.
    const auto sistema = std::chrono::file_clock::to_sys(e.last_write_time());
    const auto cento = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
        sistema.time_since_epoch());
    ultimo = std::max(ultimo, PeltoFramework::DateTime::UnixEpochTicks + cento.count());
  }
  return ultimo;
}

}  // namespace Quorvane::Shared::Utils
