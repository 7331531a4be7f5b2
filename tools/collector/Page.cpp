/*
 * Answers with a built-in file whose path matches exactly, copying its bytes into a response that
 * keeps the default status 200.
 */
#include "tools/collector/Page.h"

namespace collector {

std::optional<HttpResponse> ServePageFile(std::string_view path) {
    for (const PageFile& file : PageFiles()) {
        if (file.Path != path) {
            continue;
        }
        HttpResponse response;
        response.ContentType = std::string(file.ContentType);
        response.Body = std::string(file.Bytes);
        // The policy starts from 'none', so kinds of content not listed stay blocked, even from
        // this server.
        response.Headers = {
            {"Content-Security-Policy",
             "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
             "connect-src 'self'; base-uri 'none'; form-action 'none'; "
             "frame-ancestors 'none'"},
            {"Referrer-Policy", "no-referrer"},
        };
        return response;
    }
    return std::nullopt;
}

} // namespace collector
