/*
 * Escapes a string byte by byte, so a multi-byte character becomes several escapes.
 */
#include "shell/Controller/Uri.h"

namespace Quorvane::Vessaros {

std::string EscapeUri(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // Byte 0xC3 splits into 12 and 3, giving "%C3".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace Quorvane::Vessaros
