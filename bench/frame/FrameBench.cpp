// Cost of one frame of a running level, against an empty frame loop in the same run: the game
// assembled as the binary does, on the null front and the virtual clock. Cases: "empty" (an
// engine with an empty scene), the shipped levels "1", "2", "3", and "1x10", level 1 with ten
// times its items, generated at start-up, and "1+sound", level 1 with the sound mixed for an
// output that drops it (the effects, the engine and the race music playing), which against "1"
// is what mixing costs a frame.
//
// Only frames in which the car is racing are measured. The autopilot starts each race with a
// double tap and steers through the null front's scripted pointer, between measured frames, so
// that whole tracks are driven and items collected; the intro, the result screens and the
// autopilot's own work are left out of the Time column (timed by hand around the frame); the CPU
// column includes them.
//
// Time per frame (release build):
//   cmake --preset release -B build/framebench-rel
//   cmake --build build/framebench-rel --target bench_frame -j 4
//   build/framebench-rel/bench/frame/bench_frame
// Instructions per frame, counted only inside MeasuredFrame, for one case:
//   valgrind --tool=callgrind --toggle-collect='MeasuredFrame*' --callgrind-out-file=cg.out
//       build/framebench-rel/bench/frame/bench_frame --frames 1800 --level 1
//   (then Ir of "summary:" in cg.out divided by 1800; 1800 racing frames are about one whole race)
// Both for every case, with ratios against the empty loop:
//   bench/frame/report.py build/framebench-rel/bench/frame/bench_frame
#include "app/drivers/Autopilot.h"
#include "app/drivers/EveryComponent.h"
#include "game/race/PlayerController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backends/null/NullFront.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/host/PlatformHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fs = std::filesystem;

// The one function callgrind counts; kept out of line so that it has a name to toggle on.
__attribute__((noinline)) void MeasuredFrame(vanta::Engine& engine) {
    engine.Frame();
}

namespace {

constexpr const char* Cases[] = {"empty", "1", "2", "3", "1x10", "1+sound"};
constexpr int ItemCopies = 10;
// Copies follow their original along the track; nine of them stay short of the next item,
// which is at least 20 m on in level 1.
constexpr float CopySpacing = 1.8f;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return nlohmann::json::parse(in);
}

void WriteJson(const fs::path& file, const nlohmann::json& document) {
    std::ofstream(file) << document.dump(1);
}

nlohmann::json ShippedLevel(int number) {
    return ReadJson(fs::path(CARVELLA_ASSETS) / "scenes" / ("GameLevel_" + std::to_string(number) + ".json"));
}

bool IsItem(const nlohmann::json& object) {
    return object.value("template", "").starts_with("templates/items/");
}

// Level 1 with every item followed by copies of itself further down the track.
nlohmann::json WithTenTimesTheItems(const nlohmann::json& level) {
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
fs::path AssetsWith(const std::string& caseName, const std::optional<nlohmann::json>& level) {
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
    explicit Game(const std::string& caseName)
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
    DroppedSound _sound;
    std::unique_ptr<vanta::KeyValueStore> _store;
    vanta::ScopedInstall<vanta::KeyValueStore> _prefs;
    fs::path _assets;
    std::optional<vanta::PlatformHost> _host;
    vanta::Engine* _engine = nullptr;
    std::optional<Autopilot> _autopilot;
};

void BM_Frame(benchmark::State& state, const std::string& caseName) {
    vanta::ConsoleLog::SetOutput(nullptr);
    Game game(caseName);
    for (auto _ : state) {
        game.ToRacingFrame();
        const auto start = std::chrono::steady_clock::now();
        MeasuredFrame(game.Engine());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        game.AfterFrame();
    }
    vanta::ConsoleLog::SetOutput(&std::cerr);
}

// Runs the given number of measured frames without the benchmark's timing loop, for callgrind.
// The races' closing lines are echoed, to show that the car drove and collected.
int RunFrames(int frames, const std::string& caseName) {
    vanta::ConsoleLog::SetOutput(nullptr);
    const auto echo = vanta::ConsoleLog::LogMessageReceived() +=
        [](const std::string& message, const vanta::StackTrace&, vanta::LogType) {
            if (message.starts_with("Possible:")) {
                std::cout << message << '\n';
            }
        };
    {
        Game game(caseName);
        for (int i = 0; i < frames; ++i) {
            game.ToRacingFrame();
            MeasuredFrame(game.Engine());
            game.AfterFrame();
        }
    }
    vanta::ConsoleLog::LogMessageReceived() -= echo;
    std::cout << caseName << ": " << frames << " measured frames\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<int> frames;
    std::string level = "1";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--level" && i + 1 < argc) {
            level = argv[++i];
        }
    }
    if (frames) {
        if (*frames <= 0 || std::find(std::begin(Cases), std::end(Cases), level) == std::end(Cases)) {
            std::cerr
                << "usage: bench_frame [--frames N --level empty|1|2|3|1x10|1+sound] [benchmark options]\n";
            return 2;
        }
        return RunFrames(*frames, level);
    }
    for (const char* caseName : Cases) {
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + caseName).c_str(), BM_Frame,
                                     std::string(caseName))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
