/*
 * Turns dotted version text into a value and back. Parse walks the text part by part and throws on
 * the first bad one; TryParse wraps it and returns an empty optional instead. Leading zeros are
 * lost on the way: "01.2" prints as 1.2.
 */
#include "shared/Utils/Version.h"

#include <stdexcept>
#include <vector>

namespace Quorvane::Shared::Utils {

Version Version::Parse(const std::string& text) {
  std::vector<int> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Catches empty text, "1..2" and a trailing dot: for "1.2." the next start equals the length,
    // where substr still returns an empty string.
    if (part.empty()) throw std::invalid_argument("Version string portion was empty: \"" + text + "\"");
    long long value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') throw std::invalid_argument("Input string was not in a correct format: \"" + text + "\"");
      value = value * 10 + (c - '0');
      // Checked after each digit, so value stays far below the long long limit however long the
      // part is.
      if (value > 2147483647) throw std::invalid_argument("Value was too large for a version part: \"" + text + "\"");
    }
    parts.push_back(static_cast<int>(value));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 4)
    throw std::invalid_argument("Version string needs two to four parts: \"" + text + "\"");
  Version v;
  v.major = parts[0];
  v.minor = parts[1];
  if (parts.size() > 2) v.build = parts[2];
  if (parts.size() > 3) v.revision = parts[3];
  return v;
}

std::optional<Version> Version::TryParse(const std::string& text) {
  // Only invalid_argument becomes an empty result; other exceptions, such as bad_alloc, pass
  // through.
  try {
    return Parse(text);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::string Version::ToString() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor);
  if (build >= 0) s += "." + std::to_string(build);
  if (build >= 0 && revision >= 0) s += "." + std::to_string(revision);
  return s;
}

}  // namespace Quorvane::Shared::Utils
