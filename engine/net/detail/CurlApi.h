#pragma once
// Internal to the HTTP code: the functions of the HTTP library (libcurl) it calls, as its plugin
// (engine/net_curl) gives them. Only the plugin links the library, which brings a few dozen more
// shared libraries (TLS, Kerberos, LDAP...) and their start-up cost with it; the engine loads it
// when a program first speaks HTTP (CurlLoader.h), so a program that never does never loads them.
//
// The plugin exports one C function, kCurlApiEntry, that initialises the library once for the
// process and gives the table below. This header includes the library's header alone, for its
// types and constants: nothing of it is linked.
#include <curl/curl.h>

namespace engine::net_detail {

// Raised whenever the table changes, so a stale plugin is refused.
inline constexpr int kCurlApiVersion = 1;
inline constexpr const char* kCurlApiEntry = "ludo_curl_api";

// Each member is the library's function of that name (curl_easy_init, curl_easy_setopt...), the
// variadic ones as the variadic functions they are.
struct CurlApi {
  int version = kCurlApiVersion;

  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_perform) easyPerform = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;

  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;

  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_set) urlSet = nullptr;
  decltype(&::curl_url_get) urlGet = nullptr;
  decltype(&::curl_url_cleanup) urlCleanup = nullptr;
  decltype(&::curl_url_strerror) urlStrerror = nullptr;

  decltype(&::curl_slist_append) slistAppend = nullptr;
  decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&::curl_free) free = nullptr;
};

using CurlApiEntry = const CurlApi* (*)();

}  // namespace engine::net_detail
