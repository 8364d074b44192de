#pragma once
// A version value of two to four dot-separated numbers (major.minor[.build[.revision]]).
// Missing parts count as lower than any given part, so 1.2 < 1.2.0 < 1.2.0.0.
#include <compare>
#include <optional>
#include <string>

namespace Quorvane::Shared::Utils {

struct Version {
  int major = 0;
  int minor = 0;
  int build = -1;     // -1 = not given
  int revision = -1;  // -1 = not given

  // Throws std::invalid_argument with a plain reason when `text` is not such a version.
  static Version Parse(const std::string& text);
  static std::optional<Version> TryParse(const std::string& text);

  std::string ToString() const;
  friend auto operator<=>(const Version&, const Version&) = default;
  friend bool operator==(const Version&, const Version&) = default;
};

}  // namespace Quorvane::Shared::Utils
