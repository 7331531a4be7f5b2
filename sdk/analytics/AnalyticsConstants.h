#pragma once
// The vocabulary of the statistics wire format: keys, type postfixes, limits and endpoints.
// The endpoint hosts are settings ("stats_endpoint", "stats_endpoint_dev"); only the path is here.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::tessel::analyticssystem {

struct AnalyticsConstants {
    static constexpr std::string_view ProjectKey = "project";
    static constexpr std::string_view EnvironmentKey = "env";
    static constexpr std::string_view TypeKey = "type";
    static constexpr std::string_view StatVersionKey = "v";
    static constexpr std::string_view StatVersionValue = "2";
    static constexpr std::string_view SiteKey = "site";
    static constexpr std::string_view UidKey = "uid";
    static constexpr std::string_view SexKey = "sex";
    static constexpr std::string_view SolvencyKey = "solvency";
    static constexpr std::string_view AgeKey = "age";
    static constexpr std::string_view LevelKey = "level";
    static constexpr std::string_view PartnerKey = "partner";
    static constexpr std::string_view RegdateKey = "regdate";
    static constexpr std::string_view SoftCurrencyKey = "currency_soft";
    static constexpr std::string_view HardCurrencyKey = "currency_hard";
    static constexpr std::string_view DateKey = "date";
    static constexpr std::string_view IpKey = "ip";
    static constexpr std::string_view EmailKey = "email";
    static constexpr std::string_view CountKey = "count";
    static constexpr std::string_view ValueKey = "value";
    static constexpr std::string_view AmountKey = "amount";
    static constexpr std::string_view PayKey = "pay";
    static constexpr std::string_view VisitsKey = "visits";
    static constexpr std::string_view SubenvironmentKey = "subenv";
    static constexpr std::string_view SubTypeKey = "subtype";
    static constexpr std::string_view SubTypePostfix = "/pd16";
    static constexpr std::string_view DescrKey = "descr";
    static constexpr std::string_view StackHeadKey = "stack_head";
    static constexpr std::string_view BuildVersionKey = "version";

    static constexpr std::int32_t MaxStringLength = 500;       // UTF-8 bytes
    static constexpr std::int32_t MaxLongStringLength = 10000; // UTF-8 bytes
    static constexpr std::int32_t MaxStringArrayElements = 10;

    static constexpr std::string_view StatsSendPath = "/event";
    static constexpr std::string_view StatsSendEndpointDevKey = "stats_endpoint_dev";
    static constexpr std::string_view StatsSendEndpointProdKey = "stats_endpoint";
    // The origin of the setting followed by "/event"; an unset setting gives an address whose
    // requests fail at once without touching the network.
    static std::string StatsSendEndpointDev();
    static std::string StatsSendEndpointProd();

    static constexpr std::string_view PostfixSeparator = "/";
    static constexpr std::string_view UnsignedInt8Postfix = "/ui8";
    static constexpr std::string_view UnsignedInt16Postfix = "/ui16";
    static constexpr std::string_view UnsignedInt32Postfix = "/ui32";
    static constexpr std::string_view UnsignedInt64Postfix = "/ui64";
    static constexpr std::string_view SignedInt8Postfix = "/i8";
    static constexpr std::string_view SignedInt16Postfix = "/i16";
    static constexpr std::string_view SignedInt32Postfix = "/i32";
    static constexpr std::string_view SignedInt64Postfix = "/i64";
    static constexpr std::string_view BoolPostfix = "/b";
    static constexpr std::string_view StringPostfix = "/s";
    static constexpr std::string_view LongStringPostfix = "/longs";
    static constexpr std::string_view DictionaryProject8Postfix = "/pd8";
    static constexpr std::string_view DictionaryProject16Postfix = "/pd16";
    static constexpr std::string_view SPECIALDictionaryProject32Postfix = "/pd32";
    static constexpr std::string_view DictionaryType8Postfix = "/td8";
    static constexpr std::string_view DictionaryType16Postfix = "/td16";
    static constexpr std::string_view ArrayUnsignedInt8Postfix = "/arrui8";
    static constexpr std::string_view ArrayUnsignedInt16Postfix = "/arrui16";
    static constexpr std::string_view ArrayUnsignedInt32Postfix = "/arrui32";
    static constexpr std::string_view ArrayUnsignedInt64Postfix = "/arrui64";
    static constexpr std::string_view ArraySignedInt8Postfix = "/arri8";
    static constexpr std::string_view ArraySignedInt16Postfix = "/arri16";
    static constexpr std::string_view ArraySignedInt32Postfix = "/arri32";
    static constexpr std::string_view ArraySignedInt64Postfix = "/arri64";
    static constexpr std::string_view ArrayProjectDictionary8Postfix = "/arrpd8";
    static constexpr std::string_view ArrayProjectDictionary16Postfix = "/arrpd16";
    static constexpr std::string_view ArrayTypeDictionary8Postfix = "/arrtd8";
    static constexpr std::string_view ArrayTypeDictionary16Postfix = "/arrtd16";
    static constexpr std::string_view DatePostfix = "/d";
    static constexpr std::string_view DateTimePostfix = "/datetime";
    static constexpr std::string_view IPPostfix = "/ip";

    // The member names are the environment texts sent in events.
    enum class BaseEnviromentTypes : std::int32_t {
        Canvas = 0,
        IOS = 1,
        Android = 2,
        Desktop = 3,
        ExtCanvas = 4,
        WinMobile = 5,
        Xsolla = 6
    };
    static std::string_view EnvironmentName(BaseEnviromentTypes environment);

    // Digits after the decimal point of a money amount; only the six shared instances exist.
    class MoneyPrecisions {
    public:
        const std::int32_t value;

        static const MoneyPrecisions CountSymbolsAfterDot_1;
        static const MoneyPrecisions CountSymbolsAfterDot_2;
        static const MoneyPrecisions CountSymbolsAfterDot_3;
        static const MoneyPrecisions CountSymbolsAfterDot_4;
        static const MoneyPrecisions CountSymbolsAfterDot_5;
        static const MoneyPrecisions CountSymbolsAfterDot_6;

        MoneyPrecisions(const MoneyPrecisions&) = delete;
        MoneyPrecisions& operator=(const MoneyPrecisions&) = delete;

    private:
        constexpr explicit MoneyPrecisions(std::int32_t digits) : value(digits) {}
    };

    // The environment for the engine's platform name (vanta::Application::Platform()): the macOS
    // and Windows players and editors ("macOS", "macOSEditor", "Windows", "WindowsEditor") give
    // "Desktop", "iOS" gives "IOS", "Android" "Android", "WebBrowser" "Canvas"; any other
    // platform, "Linux" among them, "Unknown".
    static std::string GetEnvironmentByRuntimePlatform(std::string_view platform);
    // "/m" and the digits, so two digits give "/m2".
    static std::string MoneyPostfix(const MoneyPrecisions& precision);
};

} // namespace korvane::tessel::analyticssystem
