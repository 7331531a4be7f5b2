#pragma once
#include "game/models/GameConfigs.h"
#include "game/services/ChestsConfig.h"
#include "game/services/PeriodicGiftConfig.h"
#include "game/services/SkinCollectionConfig.h"
#include "game/services/StaticConfigs.h"
#include "sdk/serialization/TesselJsonSerializer.h"

#include <set>
#include <string>

// The four configurations of one collection document, read whole into a copy of their own,
// so a download can be judged before any of it reaches the game.
struct ConfigCollection {
    ::GameConfigs GameConfigs;
    SkinCollectionConfig SkinCollection;
    ::ChestsConfig ChestsConfig;
    ::PeriodicGiftConfig PeriodicGiftConfig;
    // The idents of the four that the document held.
    std::set<std::string> Present;

    // Reads every record in document order; throws on a malformed document or record.
    static ConfigCollection Read(const std::string& rawJson);

    // Throws FormatError naming every missing record and every value the game cannot run with.
    void ThrowIfNotPlayable() const;
};

// Replaces the record of `target` (a collection or the service itself) that belongs to the ident;
// false for an ident that is none of the four.
template <typename Target>
bool ReadConfigRecord(Target& target, const std::string& configIdent, const std::string& jsonData) {
    const korvane::tessel::serialization::TesselJsonSerializer serializer(false);
    if (configIdent == StaticConfigs::SERVER_CONFIG_COMMON_IDENT) {
        target.GameConfigs = serializer.Deserialize<::GameConfigs>(jsonData);
    } else if (configIdent == StaticConfigs::SERVER_SKINS_CONFIG_IDENT) {
        target.SkinCollection = serializer.Deserialize<SkinCollectionConfig>(jsonData);
    } else if (configIdent == StaticConfigs::SERVER_CHESTS_CONFIG_IDENT) {
        target.ChestsConfig = serializer.Deserialize<::ChestsConfig>(jsonData);
    } else if (configIdent == StaticConfigs::SERVER_PERIODIC_GIFT_CONFIG_IDENT) {
        target.PeriodicGiftConfig = serializer.Deserialize<::PeriodicGiftConfig>(jsonData);
    } else {
        return false;
    }
    return true;
}
