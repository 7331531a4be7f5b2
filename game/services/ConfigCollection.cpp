/*
 * Turns a collection document into the four configurations and judges whether the game can run
 * with them. Read parses the outer answer, then passes each record's ident and inner JSON to
 * ReadConfigRecord and notes the recognised idents in Present. ThrowIfNotPlayable works from that
 * result: missing records end the check at once, while bad values are gathered and thrown as one
 * error. Read does not judge values, so a caller has to make both calls, in that order.
 */
#include "game/services/ConfigCollection.h"

#include "game/services/ServerConfigsAnswer.h"
#include "platform/core/Errors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// The records a playable collection must hold. A new configuration needs an entry here as well as
// a branch in ReadConfigRecord, or its absence would go unnoticed.
constexpr std::array<const char*, 4> ConfigIdents = {
    StaticConfigs::SERVER_CONFIG_COMMON_IDENT, StaticConfigs::SERVER_SKINS_CONFIG_IDENT,
    StaticConfigs::SERVER_CHESTS_CONFIG_IDENT, StaticConfigs::SERVER_PERIODIC_GIFT_CONFIG_IDENT};

// Without a precision, to_chars writes the shortest text that reads back as the same value,
// whatever the locale: 0.1 gives "0.1". No double needs more than 24 characters that way, so the
// buffer is large enough.
std::string Number(double value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Gathers problems instead of throwing at the first, so one error names them all.
class Problems {
public:
    void Positive(const std::string& name, double value) {
        // Written as a negated test so that NaN is refused: value <= 0 would be false for NaN and
        // let it pass. Infinity fails too. Zero is refused here but accepted by NotNegative.
        if (!(std::isfinite(value) && value > 0)) {
            _found.push_back(name + " must be positive (it is " + Number(value) + ")");
        }
    }
    void NotNegative(const std::string& name, double value) {
        if (!(std::isfinite(value) && value >= 0)) {
            _found.push_back(name + " cannot be negative (it is " + Number(value) + ")");
        }
    }
    void Require(bool holds, const std::string& problem) {
        if (!holds) {
            _found.push_back(problem);
        }
    }
    void ThrowIfAny() const {
        if (_found.empty()) {
            return;
        }
        std::string text = "The configuration collection cannot be played: ";
        for (std::size_t i = 0; i < _found.size(); ++i) {
            text += (i ? "; " : "") + _found[i];
        }
        throw vanta::FormatError(text);
    }

private:
    std::vector<std::string> _found;
};

} // namespace

ConfigCollection ConfigCollection::Read(const std::string& rawJson) {
    const auto answer =
        korvane::tessel::serialization::TesselJsonSerializer(false).Deserialize<ServerConfigsAnswer>(rawJson);
    ConfigCollection collection;
    for (const auto& [name, config] : answer.data) {
        // The record's ident decides, not its name in the document. An unknown ident is skipped
        // without an error, and if an ident comes twice the later record replaces the earlier.
        if (ReadConfigRecord(collection, config.ident, config.data)) {
            collection.Present.insert(config.ident);
        }
    }
    return collection;
}

void ConfigCollection::ThrowIfNotPlayable() const {
    // Checked before the values, because an absent record still has its defaults and would be
    // reported for values the document never held.
    std::string missing;
    for (const char* ident : ConfigIdents) {
        if (!Present.contains(ident)) {
            missing += missing.empty() ? ident : std::string(", ") + ident;
        }
    }
    // Stored, it would be the only source at the next start, which would then lack these.
    if (!missing.empty()) {
        throw vanta::FormatError("The configuration collection lacks " + missing);
    }

    Problems problems;
    problems.Positive("Common.PlayerSpeed", GameConfigs.PlayerSpeed);
    problems.Positive("Common.ControlSensitivity", GameConfigs.ControlSensitivity);
    // Two taps cannot be less than no time apart.
    problems.Positive("Common.StartTapDelay", GameConfigs.StartTapDelay);
    problems.NotNegative("Common.PointsToFail", GameConfigs.PointsToFail);

    problems.Require(!SkinCollection.Skins.empty(), "skins.Skins is empty");
    for (const auto& skin : SkinCollection.Skins) {
        problems.NotNegative("skins '" + skin.Id + "' CoinsCost", skin.CoinsCost);
        problems.NotNegative("skins '" + skin.Id + "' Probability", skin.Probability);
    }
    // An empty progression is accepted, unlike an empty skin list. The index in the message counts
    // from 0.
    for (std::size_t i = 0; i < SkinCollection.RandomSkinBuyCostProgression.size(); ++i) {
        problems.NotNegative("skins.RandomSkinBuyCostProgression[" + std::to_string(i) + "]",
                             SkinCollection.RandomSkinBuyCostProgression[i]);
    }

    problems.NotNegative("chests.MinCoins", ChestsConfig.MinCoins);
    // Equal limits pass, so 50 and 50 is a fixed reward, while 50 and 40 is refused.
    problems.Require(ChestsConfig.MaxCoins >= ChestsConfig.MinCoins,
                     "chests.MaxCoins is below chests.MinCoins");
    problems.NotNegative("chests.GiveSkinInOpenedChestNumber", ChestsConfig.GiveSkinInOpenedChestNumber);
    problems.NotNegative("chests.CountAdditionalKeysPerAdShow", ChestsConfig.CountAdditionalKeysPerAdShow);
    problems.NotNegative("chests.CountShowAdPerOneChestsWindow", ChestsConfig.CountShowAdPerOneChestsWindow);

    problems.Require(!PeriodicGiftConfig.GiftBoxs.empty(), "periodicGift.GiftBoxs is empty");
    for (const auto& box : PeriodicGiftConfig.GiftBoxs) {
        problems.NotNegative("periodicGift '" + box.Id + "' TimePeriodSeconds", box.TimePeriodSeconds);
        problems.NotNegative("periodicGift '" + box.Id + "' CoinsCount", box.CoinsCount);
    }
    problems.ThrowIfAny();
}
