#pragma once
// libcurl, opened and initialised when the first web request goes out rather than by the
// dynamic loader at every start: libcurl and the thirty libraries it brings cost a start that
// sends nothing more than all the rest of it. Every call of the web requests goes through it.
#include <curl/curl.h>

namespace vanta {

#define VANTA_CURL_FUNCTIONS(X)                                                                              \
    X(easy_cleanup)                                                                                          \
    X(easy_getinfo)                                                                                          \
    X(easy_init)                                                                                             \
    X(easy_setopt)                                                                                           \
    X(easy_strerror)                                                                                         \
    X(global_init)                                                                                           \
    X(multi_add_handle)                                                                                      \
    X(multi_cleanup)                                                                                         \
    X(multi_info_read)                                                                                       \
    X(multi_init)                                                                                            \
    X(multi_perform)                                                                                         \
    X(multi_remove_handle)                                                                                   \
    X(multi_strerror)                                                                                        \
    X(slist_append)                                                                                          \
    X(slist_free_all)                                                                                        \
    X(version_info)

struct CurlLibrary {
#define VANTA_CURL_MEMBER(name) decltype(&::curl_##name) name;
    VANTA_CURL_FUNCTIONS(VANTA_CURL_MEMBER)
#undef VANTA_CURL_MEMBER
};

// Opened and globally initialised on first use, kept for the life of the process. Throws
// InvalidOperationError naming what is missing or failed.
const CurlLibrary& Curl();

} // namespace vanta
