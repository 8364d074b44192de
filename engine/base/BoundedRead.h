#pragma once
// Reading a file from outside the program with a cap on its size, and quoting outside input in
// messages without echoing all of it.
//
// Every file the game reads from outside (input scripts, settings, save files, levels and
// templates) is read through ReadFileBounded with the cap its owner states, so a huge file, a
// device such as /dev/zero or a pipe that never ends is refused with one clear line instead of
// exhausting memory.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Reads the whole file at `path` into `out` (binary). False, with `out` unchanged and `error`
// set, when the file cannot be opened, is a folder, cannot be read, or holds more than
// `maxBytes` bytes. Reading stops one byte past the cap, so an endless source costs at most
// `maxBytes` of memory. Every message starts with "cannot read <path>: ".
bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// A byte count as people read it: "512 bytes", "64 KiB", "16 MiB" (whole units only when exact,
// else one decimal).
std::string ByteSize(size_t bytes);

// Outside text as it may stand in a message: unchanged when at most `maxBytes` long, else its
// first bytes (never splitting a UTF-8 character) followed by "... (N bytes)". Control characters
// are shown as '?' so one message stays one line.
std::string Excerpt(std::string_view text, size_t maxBytes = 64);

}  // namespace engine
