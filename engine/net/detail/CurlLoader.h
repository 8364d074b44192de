#pragma once
// Internal to the HTTP code: loading the HTTP library's plugin (CurlApi.h), once per process. It
// is looked for beside the executable first, then where this build made it, so every program of
// the build tree finds it without an install.
#include <string>

#include "engine/net/detail/CurlApi.h"

namespace engine::net_detail {

// The library, loaded on the first call or StartLoadingCurl and kept for the rest of the
// process. Waits for the load, which may take a few tens of milliseconds: the main thread calls
// it only once CurlAnswered. Null when it cannot be loaded, and *error says "HTTP is not
// available: " and why, naming the file tried. Any thread.
const CurlApi* LoadCurl(std::string* error);

// Starts loading the library on a thread of its own, unless it has answered or is under way, and
// returns at once.
void StartLoadingCurl();

// True once the load has answered: from then on LoadCurl returns at once.
bool CurlAnswered();

// From now on the plugin is loaded from `file` alone (empty: from the usual places again); what
// was loaded or refused before is forgotten. For tests of a program without its plugin.
void SetCurlPluginFile(const std::string& file);

}  // namespace engine::net_detail
