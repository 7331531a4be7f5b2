#pragma once

// Fixed identifiers of the game on the configuration server, the statistics service and the
// remote log service.
class StaticConfigs {
public:
    StaticConfigs() = delete;

    static constexpr const char* SERVER_CONFIG_PROJECT_IDENT = "Carvella";
    // The configuration set the development server hands out.
    static constexpr const char* SERVER_MAIN_CONFIG_IDENT = "DevConfigs";

    static constexpr const char* SERVER_CONFIG_COMMON_IDENT = "Common";
    static constexpr const char* SERVER_SKINS_CONFIG_IDENT = "skins";
    static constexpr const char* SERVER_CHESTS_CONFIG_IDENT = "chests";
    static constexpr const char* SERVER_PERIODIC_GIFT_CONFIG_IDENT = "periodicGift";

    static constexpr const char* StatProjectId = "Daxcarvella";
    static constexpr const char* VexilProjectId = "Daxcarvella";
};
