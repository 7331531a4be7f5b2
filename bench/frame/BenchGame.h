#pragma once
// The game wired as the binary wires it, over one case's assets, for the frame benchmarks: "empty"
// (an engine with an empty scene), the shipped levels "1", "2", "3", and "1x10", level 1 with ten
// times its items, generated at start-up. The autopilot starts each race with a double tap and
// steers through the null front's scripted pointer; pictures, when wanted, come from another front.
#include "app/drivers/Autopilot.h"
#include "app/drivers/EveryComponent.h"
#include "app/drivers/ScriptedFront.h"
#include "game/race/PlayerController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"
#include "platform/host/PlatformHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace benchgame {

namespace fs = std::filesystem;

constexpr int ItemCopies = 10;
// Copies follow their original along the track; nine of them stay short of the next item,
// which is at least 20 m on in level 1.
constexpr float CopySpacing = 1.8f;

inline nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return nlohmann::json::parse(in);
}

inline void WriteJson(const fs::path& file, const nlohmann::json& document) {
    std::ofstream(file) << document.dump(1);
}

inline nlohmann::json ShippedLevel(int number) {
    return ReadJson(fs::path(CARVELLA_ASSETS) / "scenes" / ("GameLevel_" + std::to_string(number) + ".json"));
}

inline bool IsItem(const nlohmann::json& object) {
    return object.value("template", "").starts_with("templates/items/");
}

// Level 1 with every item followed by copies of itself further down the track.
inline nlohmann::json WithTenTimesTheItems(const nlohmann::json& level) {
    nlohmann::json result = level;
    nlohmann::json& objects = result["objects"];
    objects = nlohmann::json::array();
    for (const nlohmann::json& object : level["objects"]) {
        objects.push_back(object);
        if (!IsItem(object)) {
            continue;
        }
        for (int copy = 1; copy < ItemCopies; ++copy) {
            nlohmann::json item = object;
            item["name"] = object["name"].get<std::string>() + "_copy" + std::to_string(copy);
            item["transform"]["position"][2] =
                object["transform"]["position"][2].get<float>() + copy * CopySpacing;
            objects.push_back(std::move(item));
        }
    }
    return result;
}

// A fresh assets folder with everything the game ships but its scenes, and the lobby. Every level slot
// holds the level under test, so that neither a won race nor the level cycle leaves it.
inline fs::path AssetsWith(const std::string& caseName, const std::optional<nlohmann::json>& level) {
    const fs::path root =
        fs::temp_directory_path() / ("carvella_frame_bench_" + caseName + "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(CARVELLA_ASSETS)) {
        if (entry.path().filename() != "scenes") {
            fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
        }
    }
    if (!level) {
        WriteJson(root / "scenes" / "Empty.json", {{"name", "Empty"}, {"objects", nlohmann::json::array()}});
        return root;
    }
    fs::copy(fs::path(CARVELLA_ASSETS) / "scenes" / "LobbyScene.json", root / "scenes" / "LobbyScene.json");
    for (int slot = 1; slot <= 3; ++slot) {
        nlohmann::json copy = *level;
        copy["name"] = "GameLevel_" + std::to_string(slot);
        WriteJson(root / "scenes" / (copy["name"].get<std::string>() + ".json"), copy);
    }
    return root;
}

// Takes the mix as a device would, and drops it.
class DroppedSound final : public vanta::audio::IAudioOutput {
public:
    void Write(std::span<const std::int16_t> samples) override { benchmark::DoNotOptimize(samples.data()); }
};

// The game wired as the binary wires it, over one case's assets.
class Game {
public:
    // pictures: a front that draws, or nullptr for the null front alone.
    explicit Game(const std::string& caseName, vanta::IFront* pictures = nullptr)
        : _front(vanta::ScreenMetrics::Portrait(1080, 1920)), _store(vanta::KeyValueStore::OpenInMemory()),
          _prefs(*_store) {
        std::optional<nlohmann::json> level;
        if (caseName == "1x10") {
            level = WithTenTimesTheItems(ShippedLevel(1));
        } else if (caseName != "empty") {
            level = ShippedLevel(std::stoi(caseName));
        }
        const bool sound = caseName.ends_with("+sound");
        _assets = AssetsWith(caseName, level);
        vanta::EngineOptions options;
        options.AssetsDirectory = _assets;
        options.Front = &_front;
        if (pictures) {
            options.Front = &_scripted.emplace(_front, *pictures);
        }
        _host.emplace(options);
        _engine = &_host->Engine();
        if (sound) {
            _host->Sound().AddOutput(_sound);
        }
        RegisterEveryComponent(_engine->Components());
        _engine->LoadScene(level ? "LobbyScene" : "Empty");
        _engine->Frame();
        if (level) {
            _autopilot.emplace(_front);
        }
    }
    ~Game() {
        _autopilot.reset();
        _host.reset();
        fs::remove_all(_assets);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    vanta::Engine& Engine() { return *_engine; }

    // Plays unmeasured frames until the car is racing; at once for the empty scene.
    void ToRacingFrame() {
        if (!_autopilot) {
            return;
        }
        for (int frames = 0; !Racing(); ++frames) {
            if (frames > 60 * 60) {
                throw std::runtime_error("no race started within a minute of play");
            }
            _engine->Frame();
            _autopilot->Update();
        }
    }
    // The autopilot decides after each frame, as it does in the binary's render stage.
    void AfterFrame() {
        if (_autopilot) {
            _autopilot->Update();
        }
    }

private:
    bool Racing() {
        const PlayerController* controller = _engine->FindObjectOfType<PlayerController>();
        return controller && controller->IsControlActive();
    }

    vanta::NullFront _front;
    std::optional<ScriptedFront> _scripted;
    std::unique_ptr<vanta::KeyValueStore> _store;
    vanta::ScopedInstall<vanta::KeyValueStore> _prefs;
    fs::path _assets;
    DroppedSound _sound;
    std::optional<vanta::PlatformHost> _host;
    vanta::Engine* _engine = nullptr;
    std::optional<Autopilot> _autopilot;
};

} // namespace benchgame
