#pragma once
// Text resources by path, and the newest modification time in a folder tree.
#include <cstdint>
#include <optional>
#include <string>

namespace Quorvane::Shared::Utils {

class FileUtil {
 public:
  // The text resource at fileName without its extension (the part from the last "." on), trimmed
  // of surrounding white space; none when there is no such resource. A name without any "."
  // throws std::invalid_argument "No extension: " and the name. resourcesBasePath only names the
  // authoring folder and plays no part in the lookup.
  static std::optional<std::string> LoadTextFile(const std::string& resourcesBasePath, const std::string& fileName);
  // The latest last-write time (UTC) of any file in the folder and its sub-folders, as the
  // date-time's tick count; 0 (the date-time zero value) when there is no file. A folder that
  // does not exist throws std::filesystem::filesystem_error.
  static int64_t GetLastWriteTimeUtcOfAnyFile(const std::string& path);
};

}  // namespace Quorvane::Shared::Utils
