/*
 * Reads files under a size cap and builds the short texts its error messages need. ReadFileBounded
 * refuses folders and oversized regular files up front, then counts bytes as it reads, since the
 * reported size may be absent or out of date. Its messages quote the path through Excerpt and the
 * cap through ByteSize.
 */
#include "engine/base/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
  const std::string prefix = "cannot read " + Excerpt(path, 256) + ": ";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = prefix + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    error = prefix + std::strerror(err);
    return false;
  }
  const std::string tooLarge = prefix + "the file is larger than " + ByteSize(maxBytes) + ", the most it may hold";
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = prefix + "it is a folder";
    return false;
  }
  // A regular file says its size up front; devices and pipes are read up to the cap.
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    error = tooLarge;
    return false;
  }
  std::string data;
  if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data arrived, so it is simply retried.
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      error = prefix + std::strerror(err);
      return false;
    }
    // Checked before appending, so data never exceeds the cap: with a cap of 20000, 16384 + 3616
    // bytes pass and one more byte fails.
    if (data.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      error = tooLarge;
      return false;
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // The caller's string is touched only here, after every failure path has returned.
  out.swap(data);
  return true;
}

std::string ByteSize(size_t bytes) {
  static const char* kUnits[] = {"KiB", "MiB", "GiB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  double v = static_cast<double>(bytes);
  int unit = -1;
  // Stops at GiB, the last unit: 1536 bytes give 1.5 KiB, while 2^40 bytes give 1024 GiB.
  while (v >= 1024 && unit < 2) {
    v /= 1024;
    ++unit;
  }
  char text[32];
  if (v == static_cast<double>(static_cast<unsigned long long>(v)))
    std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(v), kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", v, kUnits[unit]);
  return text;
}

std::string Excerpt(std::string_view text, size_t maxBytes) {
  std::string out;
  const bool cut = text.size() > maxBytes;
  // When cut, text[keep] is the first byte left out, and a continuation byte there means a split
  // character. With a cap of 4, "abcé" (5 bytes) backs up to 3 and gives "abc... (5 bytes)".
  size_t keep = cut ? maxBytes : text.size();
  // Back up to the first byte of a UTF-8 character.
  if (cut)
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  out.reserve(keep + 32);
  for (size_t i = 0; i < keep; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 intact; the unsigned type stops them
    // comparing as negative.
    out.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
  }
  if (cut) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
