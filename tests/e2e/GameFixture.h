#pragma once
// The game as the binary assembles it, on the null front with the virtual clock and an
// in-memory store, over a copy of the game's assets with a chosen set of scenes: the real
// ones, or the short test levels under tests/e2e/data/scenes.
#include "app/drivers/EveryComponent.h"
#include "game/models/LevelModel.h"
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/host/PlatformHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameTest : public ::testing::Test {
protected:
    GameTest()
        : Front(vanta::ScreenMetrics::Portrait(1080, 1920)), Store(vanta::KeyValueStore::OpenInMemory()),
          _prefs(*Store) {}
    // Before the prefs go, as objects may save while they are destroyed.
    ~GameTest() override { Host.reset(); }

    // Starts the game at its first scene over the given scenes folder.
    void Start(const std::filesystem::path& scenes, const std::string& firstScene = "LobbyScene") {
        Host.reset();
        const std::filesystem::path assets = AssetsWith(scenes);
        vanta::EngineOptions options;
        options.AssetsDirectory = assets;
        options.Front = &Front;
        Host = std::make_unique<vanta::PlatformHost>(options);
        Engine = &Host->Engine();
        Physics = &Host->Physics();
        Events = &Host->Events();
        RegisterEveryComponent(Engine->Components());
        Engine->LoadScene(firstScene);
        Engine->Frame();
    }
    void StoreLevelIndex(int index) {
        vanta::Prefs::SetString("LevelModel", nlohmann::json{{"LevelIndex", index}}.dump());
        vanta::Prefs::Save();
    }
    int StoredLevelIndex() {
        return nlohmann::json::parse(vanta::Prefs::GetString("LevelModel"))["LevelIndex"].get<int>();
    }
    std::string ActiveScene() { return vanta::SceneManager::GetActiveScene().Name(); }
    float Now() { return Engine->EngineTime(); }

    // Runs frames until done() holds; false when seconds of game time pass first.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float end = Now() + seconds;
        while (!done()) {
            if (Now() > end) {
                return false;
            }
            Engine->Frame();
        }
        return true;
    }
    void RunSeconds(float seconds) {
        const float end = Now() + seconds;
        while (Now() < end) {
            Engine->Frame();
        }
    }
    // Runs the queued input to its end.
    void RunFeed() {
        while (!Front.FeedEmpty()) {
            Engine->Frame();
        }
    }
    template <typename T> T* Find() { return Engine->FindObjectOfType<T>(true); }
    bool ObjectActive(const std::string& path) {
        vanta::SceneObject* object = Engine->Find(path);
        return object && object->ActiveInHierarchy();
    }
    // Taps the middle of the screen, where no control is.
    void TapAt(float seconds) {
        RunSeconds(seconds - Now());
        Front.Tap({540, 860});
        RunFeed();
    }

    std::vector<std::string> Logged;
    std::vector<std::string> Problems;
    vanta::testing::LogCapture Log{[this](const std::string& message, vanta::LogType type) {
        Logged.push_back(message);
        if (type != vanta::LogType::Log) {
            Problems.push_back(message);
        }
    }};
    vanta::NullFront Front;
    std::unique_ptr<vanta::KeyValueStore> Store;
    std::unique_ptr<vanta::PlatformHost> Host;
    vanta::Engine* Engine = nullptr;
    vanta::PhysicsWorld* Physics = nullptr;
    vanta::ui::EventSystem* Events = nullptr;

private:
    // A fresh folder with the game's assets and the chosen scenes, removed with the test.
    std::filesystem::path AssetsWith(const std::filesystem::path& scenes) {
        namespace fs = std::filesystem;
        _assets.emplace("carvella_flow");
        const fs::path& root = _assets->Path();
        // Everything but the scenes: templates, configuration, sprites.
        for (const auto& entry : fs::directory_iterator(CARVELLA_ASSETS)) {
            if (entry.path().filename() != "scenes") {
                fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
            }
        }
        fs::create_directories(root / "scenes");
        for (const auto& entry : fs::directory_iterator(scenes)) {
            if (entry.path().extension() == ".json") {
                fs::copy(entry.path(), root / "scenes" / entry.path().filename());
            }
        }
        return root;
    }

    std::optional<testsupport::ScratchDirectory> _assets;
    vanta::ScopedInstall<vanta::KeyValueStore> _prefs;
};
