#include "CurlLibrary.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/SharedLibrary.h"

namespace vanta {

namespace {
// libcurl's ABI name since 7.16, the one its development package links.
constexpr const char* CurlName = "libcurl.so.4";

CurlLibrary LoadCurl() {
    void* library = OpenSharedLibrary(CurlName);
    CurlLibrary curl{};
#define VANTA_CURL_RESOLVE(name)                                                                             \
    curl.name = SharedLibraryFunction<decltype(curl.name)>(library, CurlName, "curl_" #name);
    VANTA_CURL_FUNCTIONS(VANTA_CURL_RESOLVE)
#undef VANTA_CURL_RESOLVE
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        throw InvalidOperationError("libcurl could not be initialised");
    }
    // Without the threaded resolver a host name lookup would stall the frame loop.
    if ((curl.version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS) == 0) {
        ConsoleLog::LogWarning("libcurl resolves host names synchronously; slow lookups will stall frames");
    }
    return curl;
}
} // namespace

const CurlLibrary& Curl() {
    static const CurlLibrary curl = LoadCurl();
    return curl;
}

} // namespace vanta
