#pragma once
// Server origins come from the settings, each under a key its user owns. Code above the engine builds URLs as
// plain text from Origin(key); an endpoint that is not configured yields a marker origin, and a web request
// to it fails at once without touching the network.
#include <optional>
#include <string>

namespace vanta {

class Endpoints {
public:
    // "scheme://host[:port]" from Settings::Current(), scheme and host in lower case and without a
    // trailing slash; "unset://<key>" when the key is not set, empty or not a valid origin. An
    // invalid origin is logged once as an error.
    static std::string Origin(const std::string& key);
    static bool IsConfigured(const std::string& key);

    // The normalised origin, or the reason it is not one ("only http and https are allowed", ...).
    struct Validation {
        std::optional<std::string> Origin;
        std::string Problem;
    };
    static Validation ValidateOrigin(const std::string& text);
    // The text with any user information (a password, say) replaced by "***", for messages.
    static std::string WithoutUserInfo(const std::string& text);

    // The endpoint key when url points into an unset endpoint's marker origin.
    static std::optional<std::string> UnsetEndpointOf(const std::string& url);
    // The error text a request to an unset endpoint completes with.
    static std::string NotConfiguredMessage(const std::string& key);
};

} // namespace vanta
