// The game binary: reads the command line and the settings, opens the store and runs the
// frame loop from the first scene.
#include "Autopilot.h"
#include "CommandLine.h"
#include "EveryComponent.h"
#include "Script.h"
#include "ScriptDriver.h"
#include "ScriptedFront.h"
#include "SettingsCheck.h"

#include "services/CrashReportService.h"

#include "platform/ads/SimulatedAdsProvider.h"
#include "platform/backends/null/NullFront.h"
#include "platform/backends/sdl/SdlFront.h"
#include "platform/console/ConsoleOverlay.h"
#include "platform/console/DevConsole.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Settings.h"
#include "platform/crash/CrashHandler.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/host/PlatformHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"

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
// The run ended on an error that escaped the frame loop.
constexpr int ExitCrashed = 70;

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

// Read before anything starts, so that a bad script stops the run at once.
std::optional<std::vector<ScriptCommand>> ReadScript(const CommandLine& line) {
    if (!line.ScriptFile) {
        return std::nullopt;
    }
    return Script::Load(*line.ScriptFile);
}

vanta::Settings ReadSettings(const CommandLine& line) {
    vanta::Settings settings = line.SettingsFile
                                   ? vanta::Settings::FromFile(line.SettingsFile->string(), "CARVELLA_")
                                   : vanta::Settings::FromEnvironment("CARVELLA_");
    CheckSettings(settings, line.SettingsFile ? line.SettingsFile->string() : std::string("the settings"));
    return settings;
}

// Where the game shows itself and where its pointer comes from.
struct Fronts {
    bool Window = false;
    // No display although one was asked for: the autoplay demo, with a few screenshots.
    bool Demo = false;
    // The scripted pointer feed; it is the whole front of a plain headless run.
    vanta::NullFront Pointer;
    // Pictures come from the SDL front: in a window, or offscreen when a headless run must save them.
    std::optional<vanta::SdlFront> Pictures;
    std::optional<ScriptedFront> Scripted;
    vanta::IFront* Front = nullptr;
};

// Turns a run without a display into the demo.
void OpenFronts(Fronts& fronts, CommandLine& line, const std::optional<std::vector<ScriptCommand>>& script) {
    fronts.Window = !line.Headless && vanta::SdlFront::DisplayAvailable();
    fronts.Demo = !line.Headless && !fronts.Window;
    if (fronts.Demo) {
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
    fronts.Pointer.SetScreen(screen);
    fronts.Front = &fronts.Pointer;
    if (fronts.Window || fronts.Demo || (script && HasScreenshot(*script))) {
        if (!fronts.Window) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        fronts.Pictures.emplace("Carvella", line.ScreenWidth, line.ScreenHeight);
        fronts.Front = &*fronts.Pictures;
        if (script || line.Autoplay) {
            fronts.Front = &fronts.Scripted.emplace(fronts.Pointer, *fronts.Pictures);
        }
    }
}

// Ctrl-C and a termination request end the run at the end of the frame.
vanta::FrameHook QuitOnSignal(vanta::Engine& engine) {
    std::signal(SIGINT, [](int) { interrupted = 1; });
    std::signal(SIGTERM, [](int) { interrupted = 1; });
    return engine.AddFrameHook(vanta::FrameStage::Render, [&engine] {
        if (interrupted) {
            engine.RequestQuit();
        }
    });
}

vanta::FrameHook TakeDemoScreenshots(vanta::Engine& engine, vanta::SdlFront& pictures,
                                     const std::filesystem::path& dataDir) {
    return engine.AddFrameHook(vanta::FrameStage::Input, [&engine, &pictures, dataDir,
                                                          shots = std::size_t{0}]() mutable {
        if (shots < std::size(DemoScreenshotSeconds) && engine.EngineTime() >= DemoScreenshotSeconds[shots]) {
            auto file = dataDir / ("demo_" + std::to_string(++shots) + ".png");
            pictures.Screenshot().SavePng(file);
            vanta::ConsoleLog::Log("Demo screenshot: " + file.string());
        }
    });
}

// The first scene is built in the first frame; without it there is no game to run.
vanta::FrameHook StopWithoutFirstScene(vanta::Engine& engine, bool& failed) {
    return engine.AddFrameHook(vanta::FrameStage::Input, [&engine, &failed] {
        if (engine.FrameCount() == 1 && engine.ActiveScene().Name() != FirstScene) {
            failed = true;
            vanta::ConsoleLog::LogError(std::string("The first scene ") + FirstScene +
                                        " could not be built; the game stops.");
            engine.RequestQuit();
        }
    });
}

// Development builds have the console; it outlives the engine and the services that register
// commands with it.
struct DevelopmentConsole {
    // A front that draws shows the console over the game.
    explicit DevelopmentConsole(Fronts& fronts) {
        if (vanta::Application::IsDevelopmentBuild()) {
            Installed.emplace(Console.emplace());
            if (fronts.Pictures) {
                fronts.Pictures->SetConsole(&Overlay.emplace(*Console));
            }
        }
    }
    vanta::DevConsole* Get() { return Console ? &*Console : nullptr; }

    std::optional<vanta::DevConsole> Console;
    std::optional<vanta::ScopedDevConsole> Installed;
    std::optional<vanta::ConsoleOverlay> Overlay;
};

vanta::EngineOptions EngineOptionsFor(const CommandLine& line, const Fronts& fronts) {
    vanta::EngineOptions options;
    options.AssetsDirectory = line.AssetsDir ? *line.AssetsDir : std::filesystem::path(CARVELLA_ASSETS_DIR);
    options.GeneratedAssetsDirectory = CARVELLA_GENERATED_ASSETS_DIR;
    options.Front = fronts.Front;
    options.UseVirtualClock = !fronts.Window;
    return options;
}

// What plays besides the player: the script, the autopilot, and the demo's screenshots.
struct Drivers {
    std::optional<ScriptDriver> Script;
    std::optional<Autopilot> Pilot;
    vanta::FrameHook PilotStep;
    vanta::FrameHook DemoShots;
};

void StartDrivers(Drivers& drivers, vanta::PlatformHost& host, Fronts& fronts, const CommandLine& line,
                  std::optional<std::vector<ScriptCommand>> script, vanta::DevConsole* console,
                  const std::filesystem::path& dataDir) {
    vanta::Engine& engine = host.Engine();
    if (script) {
        ScriptDriver::Options options;
        options.FrameStep = vanta::EngineOptions{}.FrameStep;
        options.Console = console;
        options.Pictures = fronts.Pictures ? &*fronts.Pictures : nullptr;
        // A headless run without a time limit ends with its script; a window stays open.
        options.QuitAtEnd = !fronts.Window && !line.Seconds;
        drivers.Script.emplace(engine, fronts.Pointer, host.Events(), std::move(*script), options);
    }
    if (line.Autoplay) {
        Autopilot& pilot = drivers.Pilot.emplace(fronts.Pointer);
        drivers.PilotStep = engine.AddFrameHook(vanta::FrameStage::Render, [&pilot] { pilot.Update(); });
    }
    if (fronts.Demo) {
        drivers.DemoShots = TakeDemoScreenshots(engine, *fronts.Pictures, dataDir);
    }
}

int RunGame(CommandLine line) {
    std::optional<std::vector<ScriptCommand>> script;
    try {
        script = ReadScript(line);
    } catch (const ScriptError& error) {
        // The same form as a line that fails while the script runs.
        vanta::ConsoleLog::LogError(error.what());
        return 1;
    }
    vanta::Application::SetInfo({"Carvella", CARVELLA_VERSION});
    const std::filesystem::path dataDir = DataDirectory(line, true);
    vanta::Application::SetPersistentDataPath(dataDir);
    // From here on whatever ends the game leaves a report, sent at the next start.
    vanta::CrashHandler::Install(CrashReportService::DefaultDirectory());
    vanta::Settings settings = ReadSettings(line);
    vanta::ScopedSettings installedSettings(settings);
    auto store = vanta::KeyValueStore::Open(dataDir);
    vanta::ScopedPrefs prefs(*store);

    Fronts fronts;
    OpenFronts(fronts, line, script);
    DevelopmentConsole console(fronts);
    vanta::PlatformHost host(EngineOptionsFor(line, fronts));
    vanta::Engine& engine = host.Engine();
    vanta::ads::SimulatedAdsProvider ads(engine,
                                         vanta::ads::SimulatedAdsProvider::OptionsFromSettings(settings));
    vanta::ads::ScopedAdsProvider installedAds(ads);
    RegisterEveryComponent(engine.Components());
    const vanta::FrameHook quitOnSignal = QuitOnSignal(engine);
    Drivers drivers;
    StartDrivers(drivers, host, fronts, line, std::move(script), console.Get(), dataDir);
    bool firstSceneFailed = false;
    const vanta::FrameHook firstSceneCheck = StopWithoutFirstScene(engine, firstSceneFailed);

    engine.LoadScene(FirstScene);
    try {
        host.Run(line.Seconds ? std::optional(vanta::TimeSpan::FromSeconds(*line.Seconds)) : std::nullopt);
    } catch (...) {
        std::cerr << "carvella: the game stopped on "
                  << vanta::CrashHandler::Describe(std::current_exception()) << "; its crash report is in "
                  << CrashReportService::DefaultDirectory().string() << '\n';
        return ExitCrashed;
    }
    if (fronts.Demo) {
        std::cout << "Demo finished after " << engine.EngineTime()
                  << " s of play; level model: " << vanta::Prefs::GetString("LevelModel", "{}")
                  << "; screenshots in " << dataDir.string() << '\n';
    }
    return firstSceneFailed || (drivers.Script && drivers.Script->Error()) ? 1 : 0;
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
