#include "platform/store/ImmutableFileUri.h"

namespace vanta {

std::string ImmutableFileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // The characters a URI gives a meaning of their own.
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

} // namespace vanta
