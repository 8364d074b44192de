/*
 * Gives the HTTP code one process-wide handle on the HTTP library's plugin, to which every
 * function here forwards.
 */
#include "engine/net/detail/CurlLoader.h"

#include "engine/platform/Plugin.h"

namespace engine::net_detail {

namespace {

// Built on first use, so it does not depend on static initialisation order.
PluginOf<CurlApi>& Library() {
  static PluginOf<CurlApi> library(
      {LUDO_CURL_PLUGIN, kCurlApiEntry, kCurlApiVersion, "the HTTP library's plugin", "HTTP is not available"});
  return library;
}

}  // namespace

const CurlApi* LoadCurl(std::string* error) { return Library().Load(error); }

void StartLoadingCurl() { Library().StartLoading(); }

bool CurlAnswered() { return Library().answered(); }

void SetCurlPluginFile(const std::string& file) { Library().UseOnlyFile(file); }

}  // namespace engine::net_detail
