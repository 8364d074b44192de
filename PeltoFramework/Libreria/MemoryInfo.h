#pragma once
// The device's free memory, as the free-memory gate of the ads compares it.

namespace Quorvane::Shared::Models {

class MemoryInfo {
 public:
  // Available memory in megabytes (1048576 bytes, remainder dropped); -1, with one logged
  // exception, when the device cannot tell.
  static int freeMemoryMB();
  // Bytes to whole megabytes, the remainder dropped.
  static int MegabyteDaByte(long long byte) { return static_cast<int>(byte / 1048576); }
};

}  // namespace Quorvane::Shared::Models
