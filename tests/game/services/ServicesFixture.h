#pragma once
// What the services need around them: an engine over an assets folder of the test's own, an
// in-memory store as the prefs, settings, the application's version, and the console log captured.
#include "platform/core/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() : Assets(UniqueDirectory()), Store(vanta::KeyValueStore::OpenInMemory()), _prefs(*Store) {
        std::filesystem::create_directories(Assets);
        vanta::Application::SetInfo({"Carvella", "1.0"});
        vanta::Application::OverrideDevelopmentBuild(true);
        // The device id is kept in the data directory: the test's own, never the user's.
        vanta::Application::SetPersistentDataPath(Assets);
        UseAssets(Assets);
    }
    ~ServicesTest() override {
        _engine.reset();
        _settingsScope.reset();
        vanta::Application::OverrideDevelopmentBuild(std::nullopt);
        vanta::Application::SetPersistentDataPath({});
        std::filesystem::remove_all(Assets);
    }

    static std::filesystem::path UniqueDirectory() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return std::filesystem::temp_directory_path() /
               ("services_assets_" + std::to_string(::getpid()) + "_" + name);
    }
    void UseAssets(const std::filesystem::path& directory) {
        _engine.reset();
        vanta::EngineOptions options;
        options.AssetsDirectory = directory;
        _engine = std::make_unique<vanta::Engine>(options);
    }
    // Frames of 1/60 s on the engine's virtual clock: delays, the work queue, components.
    static void RunFor(double seconds) {
        vanta::Engine::Current().RunFrames(static_cast<int>(seconds * 60 + 0.5));
    }
    void WriteBuiltInConfig(const std::string& text) { std::ofstream(Assets / "config.json") << text; }
    // Settings from a JSON object text; the prefix keeps the real environment out.
    void UseSettings(const std::string& json) {
        _settingsScope.reset();
        _settings = std::make_unique<vanta::Settings>(json, "CARVELLA_SERVICES_TEST_");
        _settingsScope.emplace(*_settings);
    }
    // Log lines ("Error: ...") that start with the prefix.
    std::vector<std::string> LoggedStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : Logged) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::vector<std::string> Logged;
    vanta::testing::LogCapture Log{vanta::testing::LogCapture::WithKindInto(Logged)};
    std::filesystem::path Assets;
    std::unique_ptr<vanta::KeyValueStore> Store;

private:
    vanta::ScopedInstall<vanta::KeyValueStore> _prefs;
    std::unique_ptr<vanta::Settings> _settings;
    std::optional<vanta::ScopedInstall<const vanta::Settings>> _settingsScope;
    std::unique_ptr<vanta::Engine> _engine;
};

// A collection document of (ident, record text) entries, in this order.
inline std::string Collection(const std::vector<std::pair<std::string, std::string>>& entries) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        data["entry" + std::to_string(i)] = {
            {"ident", entries[i].first}, {"projectIdent", "Carvella"}, {"data", entries[i].second}};
    }
    return nlohmann::ordered_json{{"data", data}}.dump();
}

inline std::string CommonRecord(float speed) {
    return R"({"ControlSensitivity":1.5,"PlayerSpeed":)" + nlohmann::json(speed).dump() +
           R"(,"PointsToFail":6,"StartTapDelay":0.5})";
}
inline const std::string SkinsRecord =
    R"({"Skins":[{"Id":"default","ExcludeFromRandomSkin":true,"IconName":"icons/default","Probability":0,"CoinsCost":0},)"
    R"({"Id":"red","ExcludeFromRandomSkin":false,"IconName":"icons/red","Probability":5,"CoinsCost":100}],)"
    R"("RandomSkinBuyCostProgression":[100,200]})";
inline const std::string ChestsRecord =
    R"({"MinCoins":10,"MaxCoins":20,"GiveSkinInOpenedChestNumber":3,"CountAdditionalKeysPerAdShow":2,"CountShowAdPerOneChestsWindow":1})";
inline const std::string GiftRecord =
    R"({"GiftBoxs":[{"Id":"A","TimePeriodSeconds":60,"SkinId":"","CoinsCount":10},{"Id":"B","TimePeriodSeconds":3600,"SkinId":"red","CoinsCount":0}]})";

// All four configurations, the race speed telling documents apart.
inline std::string FullCollection(float speed) {
    return Collection({{"Common", CommonRecord(speed)},
                       {"skins", SkinsRecord},
                       {"chests", ChestsRecord},
                       {"periodicGift", GiftRecord}});
}
