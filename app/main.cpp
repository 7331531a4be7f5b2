// The game binary: reads the command line and the settings, opens the store and runs the
// frame loop from the first scene.
#include "Autopilot.h"
#include "CommandLine.h"
#include "EveryComponent.h"
#include "Script.h"
#include "ScriptDriver.h"
#include "ScriptedFront.h"
#include "SettingsCheck.h"

#include "platform/ads/SimulatedAdsProvider.h"
#include "platform/backends/null/NullFront.h"
#include "platform/backends/sdl/SdlFront.h"
#include "platform/console/ConsoleOverlay.h"
#include "platform/console/DevConsole.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/net/WebRequestDriver.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>

namespace {

constexpr const char* FirstScene = "LobbyScene";
// The demo shown where no window can open: one level and its result screen.
constexpr double DemoSeconds = 60;
constexpr double DemoScreenshotSeconds[] = {3, 15, 30, 50};
volatile std::sig_atomic_t interrupted = 0;

bool HasScreenshot(const std::vector<ScriptCommand>& script) {
    return std::any_of(script.begin(), script.end(),
                       [](const ScriptCommand& c) { return c.What == ScriptCommand::Kind::Screenshot; });
}

// The data directory, made when missing; a path that is something else is said so plainly.
std::filesystem::path DataDirectory(const CommandLine& line, bool create) {
    std::filesystem::path directory =
        line.DataDir ? *line.DataDir : vanta::Application::DefaultDataPath("carvella");
    std::error_code error;
    if (std::filesystem::exists(directory, error) && !std::filesystem::is_directory(directory, error)) {
        throw vanta::IOError("The data directory " + directory.string() + " is not a directory.");
    }
    if (create) {
        std::filesystem::create_directories(directory, error);
        if (error) {
            throw vanta::IOError("Cannot create the data directory " + directory.string() + ": " +
                                 error.message());
        }
    }
    return directory;
}

// A listing changes nothing: a damaged store is reported (exit 1) and left where it is.
int PrintPrefs(const CommandLine& line) {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& entry : vanta::KeyValueStore::ReadEntries(DataDirectory(line, false))) {
        std::visit([&](const auto& value) { all[entry.Key] = value; }, entry.Value);
    }
    // Bytes that are not UTF-8 print as U+FFFD rather than failing the whole listing.
    std::cout << all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}

int RunGame(CommandLine line) {
    // Read first, so that a bad script stops before the game starts.
    std::optional<std::vector<ScriptCommand>> script;
    if (line.ScriptFile) {
        try {
            script = Script::Load(*line.ScriptFile);
        } catch (const ScriptError& error) {
            // The same form as a line that fails while the script runs.
            vanta::ConsoleLog::LogError(error.what());
            return 1;
        }
    }
    vanta::Application::SetInfo({"Carvella", CARVELLA_VERSION});
    std::filesystem::path dataDir = DataDirectory(line, true);
    vanta::Application::SetPersistentDataPath(dataDir);
    vanta::Settings settings = line.SettingsFile
                                   ? vanta::Settings::FromFile(line.SettingsFile->string(), "CARVELLA_")
                                   : vanta::Settings::FromEnvironment("CARVELLA_");
    CheckSettings(settings, line.SettingsFile ? line.SettingsFile->string() : std::string("the settings"));
    vanta::ScopedSettings installedSettings(settings);

    auto store = vanta::KeyValueStore::Open(dataDir);
    vanta::ScopedPrefs prefs(*store);

    const bool window = !line.Headless && vanta::SdlFront::DisplayAvailable();
    const bool demo = !line.Headless && !window;
    if (demo) {
        vanta::ConsoleLog::Log("No display: playing the headless autoplay demo.");
        line.Autoplay = true;
        if (!line.Seconds) {
            line.Seconds = DemoSeconds;
        }
    }
    vanta::ScreenMetrics screen = vanta::ScreenMetrics::Portrait(line.ScreenWidth, line.ScreenHeight);
    if (line.ScreenWidth > line.ScreenHeight) {
        screen.Orientation = vanta::ScreenOrientation::LandscapeLeft;
    }
    // The scripted pointer feed; it is the whole front of a plain headless run.
    vanta::NullFront pointer(screen);
    // Pictures come from the SDL front: in a window, or offscreen when a headless run must save them.
    std::optional<vanta::SdlFront> pictures;
    if (window || demo || (script && HasScreenshot(*script))) {
        if (!window) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        pictures.emplace("Carvella", line.ScreenWidth, line.ScreenHeight);
    }
    std::optional<ScriptedFront> scripted;
    vanta::IFront* front = &pointer;
    if (pictures) {
        front = &*pictures;
        if (script || line.Autoplay) {
            front = &scripted.emplace(pointer, *pictures);
        }
    }
    vanta::EngineOptions options;
    options.AssetsDirectory = line.AssetsDir ? *line.AssetsDir : std::filesystem::path(CARVELLA_ASSETS_DIR);
    options.Front = front;
    options.UseVirtualClock = !window;
    // Before the engine, so that it outlives the services that register commands with it.
    std::optional<vanta::DevConsole> console;
    std::optional<vanta::ScopedDevConsole> installedConsole;
    std::optional<vanta::ConsoleOverlay> consoleOverlay;
    if (vanta::Application::IsDevelopmentBuild()) {
        installedConsole.emplace(console.emplace());
        if (pictures) {
            pictures->SetConsole(&consoleOverlay.emplace(*console));
        }
    }
    vanta::Engine engine(options);
    vanta::ui::EventSystem events(engine);
    vanta::ads::SimulatedAdsProvider ads(engine,
                                         vanta::ads::SimulatedAdsProvider::OptionsFromSettings(settings));
    vanta::ads::ScopedAdsProvider installedAds(ads);
    vanta::PhysicsWorld physics(engine);
    auto& registry = engine.Components();
    RegisterEveryComponent(registry);
    engine.AddFrameHook(vanta::FrameStage::Tweens,
                        [&engine] { vanta::TweenManager::Current().Update(engine.DeltaTime()); });
    engine.AddFrameHook(vanta::FrameStage::WebRequests, [] { vanta::WebRequestDriver::Current().Poll(); });

    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });
    engine.AddFrameHook(vanta::FrameStage::Render, [&engine] {
        if (interrupted) {
            engine.RequestQuit();
        }
    });

    std::optional<ScriptDriver> driver;
    if (script) {
        ScriptDriver::Options scriptOptions;
        scriptOptions.FrameStep = options.FrameStep;
        scriptOptions.Console = console ? &*console : nullptr;
        scriptOptions.Pictures = pictures ? &*pictures : nullptr;
        // A headless run without a time limit ends with its script; a window stays open.
        scriptOptions.QuitAtEnd = !window && !line.Seconds;
        driver.emplace(engine, pointer, events, std::move(*script), scriptOptions);
    }
    std::optional<Autopilot> autopilot;
    if (line.Autoplay) {
        autopilot.emplace(pointer);
        engine.AddFrameHook(vanta::FrameStage::Render, [&autopilot] { autopilot->Update(); });
    }
    std::size_t demoShots = 0;
    if (demo) {
        engine.AddFrameHook(vanta::FrameStage::Input, [&] {
            if (demoShots < std::size(DemoScreenshotSeconds) &&
                engine.EngineTime() >= DemoScreenshotSeconds[demoShots]) {
                auto file = dataDir / ("demo_" + std::to_string(++demoShots) + ".png");
                pictures->Screenshot().SavePng(file);
                vanta::ConsoleLog::Log("Demo screenshot: " + file.string());
            }
        });
    }

    engine.LoadScene(FirstScene);
    // The first scene is built in the first frame; without it there is no game to run.
    bool firstSceneFailed = false;
    engine.AddFrameHook(vanta::FrameStage::Input, [&engine, &firstSceneFailed] {
        if (engine.FrameCount() == 1 && engine.ActiveScene().Name() != FirstScene) {
            firstSceneFailed = true;
            vanta::ConsoleLog::LogError(std::string("The first scene ") + FirstScene +
                                        " could not be built; the game stops.");
            engine.RequestQuit();
        }
    });
    std::optional<vanta::TimeSpan> limit;
    if (line.Seconds) {
        limit = vanta::TimeSpan::FromSeconds(*line.Seconds);
    }
    engine.Run(limit);
    if (demo) {
        std::cout << "Demo finished after " << engine.EngineTime()
                  << " s of play; level model: " << vanta::Prefs::GetString("LevelModel", "{}")
                  << "; screenshots in " << dataDir.string() << '\n';
    }
    return firstSceneFailed || (driver && driver->Error()) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const vanta::ArgumentError& error) {
        std::cerr << "carvella: " << error.what() << '\n' << CommandLine::Usage();
        return 2;
    }
    try {
        switch (line.What) {
        case CommandLine::Command::Help:
            std::cout << CommandLine::Usage();
            return 0;
        case CommandLine::Command::Prefs:
            return PrintPrefs(line);
        case CommandLine::Command::Run:
            return RunGame(line);
        }
    } catch (const std::exception& error) {
        std::cerr << "carvella: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
