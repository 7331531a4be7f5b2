// The settings file: any text either fails with a format error or gives settings whose endpoint
// values are either refused or normalised to an origin that normalises to itself, and whose
// advertisement options are either refused or within their range.
#include "platform/core/Settings.h"
#include "platform/ads/SimulatedAdsProvider.h"
#include "platform/core/Errors.h"
#include "platform/net/Endpoints.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckOrigin(const std::string& value) {
    const auto validation = vanta::Endpoints::ValidateOrigin(value);
    if (!validation.Origin) {
        return;
    }
    const std::string& origin = *validation.Origin;
    const auto again = vanta::Endpoints::ValidateOrigin(origin);
    if (again.Origin != origin) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const vanta::Settings settings(text, "");
        // The settings keep no list of their keys; the document has them.
        const auto document = nlohmann::json::parse(text);
        for (const auto& item : document.items()) {
            if (const auto value = settings.Get(item.key())) {
                CheckOrigin(*value);
            }
        }
        const auto ads = vanta::ads::SimulatedAdsProvider::OptionsFromSettings(settings);
        const double seconds = ads.Duration.TotalSeconds();
        if (!(seconds >= 0 && seconds <= 60)) {
            std::abort();
        }
    } catch (const vanta::FormatError&) {
    }
    return 0;
}
