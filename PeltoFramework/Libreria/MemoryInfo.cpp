/*
 * Passes a non-negative reading from the engine's device layer through unchanged and folds any
 * negative one into -1, so callers need test only one value.
 */
#include "PeltoFramework/Libreria/MemoryInfo.h"

#include <stdexcept>

#include "PeltoFramework/Base/Log.h"
#include "engine/platform/Device.h"

namespace Quorvane::Shared::Models {

int MemoryInfo::freeMemoryMB() {
  const int mb = engine::Device::FreeMemoryMB();
  if (mb < 0) Log::Exception(std::runtime_error("MemoryInfo: the free memory of the device cannot be read"));
  return mb < 0 ? -1 : mb;
}

}  // namespace Quorvane::Shared::Models
