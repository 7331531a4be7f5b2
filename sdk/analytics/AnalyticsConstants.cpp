/*
 * Turns settings, platform names and precisions into the texts that the statistics format uses. A
 * sending address is put together at each call from a configured origin and the fixed path. A
 * platform name is first mapped to an environment member and then to that member's text, so each
 * spelling is written in one place.
 */
#include "sdk/analytics/AnalyticsConstants.h"

#include "platform/net/Endpoints.h"

namespace korvane::tessel::analyticssystem {

using MoneyPrecisions = AnalyticsConstants::MoneyPrecisions;

// The private constructor is constexpr and its arguments are constants, so these objects are ready
// before any dynamic initialiser runs and other static objects may refer to them.
const MoneyPrecisions MoneyPrecisions::CountSymbolsAfterDot_1{1};
const MoneyPrecisions MoneyPrecisions::CountSymbolsAfterDot_2{2};
const MoneyPrecisions MoneyPrecisions::CountSymbolsAfterDot_3{3};
const MoneyPrecisions MoneyPrecisions::CountSymbolsAfterDot_4{4};
const MoneyPrecisions MoneyPrecisions::CountSymbolsAfterDot_5{5};
const MoneyPrecisions MoneyPrecisions::CountSymbolsAfterDot_6{6};

std::string AnalyticsConstants::StatsSendEndpointDev() {
    return vanta::Endpoints::Origin(std::string(StatsSendEndpointDevKey)) + std::string(StatsSendPath);
}

std::string AnalyticsConstants::StatsSendEndpointProd() {
    return vanta::Endpoints::Origin(std::string(StatsSendEndpointProdKey)) + std::string(StatsSendPath);
}

std::string_view AnalyticsConstants::EnvironmentName(BaseEnviromentTypes environment) {
    switch (environment) {
    case BaseEnviromentTypes::Canvas:
        return "Canvas";
    case BaseEnviromentTypes::IOS:
        return "IOS";
    case BaseEnviromentTypes::Android:
        return "Android";
    case BaseEnviromentTypes::Desktop:
        return "Desktop";
    case BaseEnviromentTypes::ExtCanvas:
        return "ExtCanvas";
    case BaseEnviromentTypes::WinMobile:
        return "WinMobile";
    case BaseEnviromentTypes::Xsolla:
        return "Xsolla";
    }
    // Reached only by a number cast to the enum without a matching member. The switch has no
    // default, so a compiler can warn when a new member is left out.
    return "Unknown";
}

std::string AnalyticsConstants::GetEnvironmentByRuntimePlatform(std::string_view platform) {
    // Names are compared exactly, case included: "iOS" is recognised further down, while "ios"
    // would end as "Unknown".
    if (platform == "macOS" || platform == "macOSEditor" || platform == "Windows" ||
        platform == "WindowsEditor") {
        return std::string(EnvironmentName(BaseEnviromentTypes::Desktop));
    }
    if (platform == "iOS") {
        return std::string(EnvironmentName(BaseEnviromentTypes::IOS));
    }
    if (platform == "Android") {
        return std::string(EnvironmentName(BaseEnviromentTypes::Android));
    }
    if (platform == "WebBrowser") {
        return std::string(EnvironmentName(BaseEnviromentTypes::Canvas));
    }
    return "Unknown";
}

std::string AnalyticsConstants::MoneyPostfix(const MoneyPrecisions& precision) {
    return std::string(PostfixSeparator) + "m" + std::to_string(precision.value);
}

} // namespace korvane::tessel::analyticssystem
