// The HTTP library's plugin: its one exported function gives the engine the library's functions.
#include "engine/net/detail/CurlApi.h"

extern "C" __attribute__((visibility("default"))) const engine::net_detail::CurlApi* ludo_curl_api() {
  static const engine::net_detail::CurlApi table = [] {
    // Once per process, before any other call of the library and on the thread that loads it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    engine::net_detail::CurlApi t;
    t.easyInit = &curl_easy_init;
    t.easySetopt = &curl_easy_setopt;
    t.easyGetinfo = &curl_easy_getinfo;
    t.easyPerform = &curl_easy_perform;
    t.easyCleanup = &curl_easy_cleanup;
    t.easyStrerror = &curl_easy_strerror;
    t.multiInit = &curl_multi_init;
    t.multiAddHandle = &curl_multi_add_handle;
    t.multiRemoveHandle = &curl_multi_remove_handle;
    t.multiPerform = &curl_multi_perform;
    t.multiInfoRead = &curl_multi_info_read;
    t.multiCleanup = &curl_multi_cleanup;
    t.url = &curl_url;
    t.urlSet = &curl_url_set;
    t.urlGet = &curl_url_get;
    t.urlCleanup = &curl_url_cleanup;
    t.urlStrerror = &curl_url_strerror;
    t.slistAppend = &curl_slist_append;
    t.slistFreeAll = &curl_slist_free_all;
    t.free = &curl_free;
    return t;
  }();
  return &table;
}
