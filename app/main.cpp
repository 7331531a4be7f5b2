// The game binary: reads the command line and the settings, opens the store and runs the
// frame loop from the first scene.
#include "CommandLine.h"
#include "RealTimeSteps.h"
#include "SettingsCheck.h"
#include "app/drivers/Autopilot.h"
#include "app/drivers/EveryComponent.h"
#include "app/drivers/Script.h"
#include "app/drivers/ScriptDriver.h"
#include "app/drivers/ScriptedFront.h"

#include "platform/ads/SimulatedAdsProvider.h"
#include "platform/audio/WavFile.h"
#include "platform/backends/null/NullFront.h"
#include "platform/backends/sdl/SdlAudioOutput.h"
#include "platform/backends/sdl/SdlFront.h"
#include "platform/backends/sdl/SdlHaptics.h"
#include "platform/console/ConsoleOverlay.h"
#include "platform/console/DevConsole.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/FaultPoint.h"
#include "platform/core/LineReader.h"
#include "platform/core/Settings.h"
#include "platform/crash/CrashHandler.h"
#include "platform/crash/CrashReportFolder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/host/PlatformHost.h"
#include "platform/net/Endpoints.h"
#include "platform/net/WebRequestDriver.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/Replayer.h"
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

// SDL's offscreen driver, asked for by name: a window that nobody sees, which plays as a window.
bool OffscreenWindowAsked() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string_view(driver) == "offscreen";
}

vanta::FramePainterChoice PainterOf(const CommandLine& line) {
    switch (line.Draw) {
    case CommandLine::Renderer::Gl:
        return vanta::FramePainterChoice::Gl;
    case CommandLine::Renderer::Sdl:
        return vanta::FramePainterChoice::Cpu;
    case CommandLine::Renderer::Default:
        break;
    }
    return vanta::FramePainterChoice::Default;
}

bool HasScreenshot(const vanta::Recording& recording) {
    return std::any_of(
        recording.Frames.begin(), recording.Frames.end(), [](const vanta::RecordedFrame& frame) {
            return std::any_of(frame.Actions.begin(), frame.Actions.end(),
                               [](const vanta::RecordedAction& action) {
                                   return action.What == vanta::RecordedAction::Kind::Screenshot;
                               });
        });
}

// The pictures of a replay: its window, or offscreen when it retakes screenshots.
void OpenReplayFronts(Fronts& fronts, const CommandLine& line, const vanta::Recording& recording) {
    fronts.Window = line.Window && (OffscreenWindowAsked() || vanta::SdlFront::DisplayAvailable());
    if (line.Window && !fronts.Window) {
        vanta::ConsoleLog::Log("No display: replaying headless.");
    }
    if (fronts.Window || HasScreenshot(recording)) {
        if (!fronts.Window) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        // The size the run's first frame had: a recording starts before the front gives one.
        const vanta::ScreenMetrics& screen =
            recording.Frames.empty() ? recording.Screen : recording.Frames[0].Screen;
        fronts.Pictures.emplace("Carvella", screen.Width, screen.Height, PainterOf(line));
    }
}

// Turns a run without a display into the demo.
void OpenFronts(Fronts& fronts, CommandLine& line, const std::optional<std::vector<ScriptCommand>>& script) {
    fronts.Window = !line.Headless && (OffscreenWindowAsked() || vanta::SdlFront::DisplayAvailable());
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
        fronts.Pictures.emplace("Carvella", line.ScreenWidth, line.ScreenHeight, PainterOf(line));
        fronts.Front = &*fronts.Pictures;
        if (script || line.Autoplay) {
            fronts.Front = &fronts.Scripted.emplace(fronts.Pointer, *fronts.Pictures);
        }
    }
}

// Ctrl-C, a termination request and a closed terminal end the run at the end of the frame, as
// closing the window does.
vanta::FrameHook QuitOnSignal(vanta::Engine& engine) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal, [](int) { interrupted = 1; });
    }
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
    std::optional<vanta::ScopedInstall<vanta::DevConsole>> Installed;
    std::optional<vanta::ConsoleOverlay> Overlay;
};

// Every run moves on a virtual clock, so that it can be recorded and replayed: by the fixed
// step headless, by real time in a window, by the recorded steps in a replay.
vanta::EngineOptions EngineOptionsFor(const CommandLine& line, const Fronts& fronts,
                                      vanta::Recorder* recorder, vanta::Replayer* replayer) {
    vanta::EngineOptions options;
    options.AssetsDirectory = line.AssetsDir ? *line.AssetsDir : std::filesystem::path(CARVELLA_ASSETS_DIR);
    options.GeneratedAssetsDirectory = CARVELLA_GENERATED_ASSETS_DIR;
    if (replayer) {
        options.Front = &replayer->Front();
        options.StartUtc = replayer->StartUtc();
        options.NextFrameStep = replayer->Steps();
        return options;
    }
    options.Front = &recorder->Front(*fronts.Front);
    std::function<vanta::TimeSpan()> steps = [step = options.FrameStep] { return step; };
    if (fronts.Window) {
        options.StartUtc = vanta::SystemClock().UtcNow();
        steps = RealTimeSteps();
    }
    options.NextFrameStep = recorder->Steps(std::move(steps));
    return options;
}

vanta::Recorder::Options RecorderOptions(const CommandLine& line) {
    vanta::Recorder::Options options;
    options.Build = CARVELLA_VERSION;
    for (const std::string_view key : EndpointSettingKeys) {
        options.SettingKeys.emplace_back(key);
        options.EndpointKeys.emplace_back(key);
    }
    for (const char* key : vanta::ads::SimulatedAdsProvider::SettingKeys) {
        options.SettingKeys.emplace_back(key);
    }
    options.File = line.RecordFile;
    return options;
}

// A replay plays in a directory of its own unless given one, and never over a player's store.
std::filesystem::path ReplayDataDirectory(const CommandLine& line) {
    if (line.DataDir) {
        return DataDirectory(line, true);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "carvella-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw vanta::IOError("Cannot make a directory for the replay in " +
                             std::filesystem::temp_directory_path().string() + ".");
    }
    vanta::ConsoleLog::Log("Replay data directory: " + pattern);
    return pattern;
}

// Where the sound goes: the device of a window, the file asked for. Both are opened before the
// first frame, so the mix of the whole run reaches them.
struct SoundOutputs {
    std::optional<vanta::audio::WavFileOutput> File;
    std::unique_ptr<vanta::SdlAudioOutput> Device;
    std::optional<vanta::SdlHaptics> Rumble;
    std::optional<vanta::ScopedInstall<vanta::haptics::IHaptics>> InstalledRumble;
};

void OpenSoundOutputs(SoundOutputs& outputs, vanta::audio::Audio& audio, const CommandLine& line,
                      bool window) {
    if (line.AudioOut) {
        audio.AddOutput(outputs.File.emplace(*line.AudioOut, vanta::audio::Audio::SampleRate));
    }
    if (window) {
        outputs.Device = vanta::SdlAudioOutput::Open(vanta::audio::Audio::SampleRate);
        if (outputs.Device) {
            audio.AddOutput(*outputs.Device);
        }
        outputs.InstalledRumble.emplace(outputs.Rumble.emplace());
    }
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
                  const std::filesystem::path& dataDir, vanta::Recorder* recorder,
                  vanta::Replayer* replayer) {
    vanta::Engine& engine = host.Engine();
    // In the place of the script's hook, so that the replayed input runs where the script's did.
    if (replayer) {
        replayer->Attach(engine, vanta::WebRequestDriver::Current(), host.Events());
        return;
    }
    recorder->Attach(engine, vanta::WebRequestDriver::Current(), console);
    if (script) {
        ScriptDriver::Options options;
        options.FrameStep = vanta::EngineOptions{}.FrameStep;
        options.Console = console;
        options.Pictures = fronts.Pictures ? &*fronts.Pictures : nullptr;
        // A headless run without a time limit ends with its script; a window stays open.
        options.QuitAtEnd = !fronts.Window && !line.Seconds;
        options.Played = [recorder](const ScriptCommand& command) {
            if (command.What == ScriptCommand::Kind::Press) {
                recorder->Pressed(command.Text);
            } else {
                recorder->Screenshot(command.Text);
            }
        };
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
    } catch (const vanta::Error& error) {
        // The same form as a line that fails while the script runs.
        vanta::ConsoleLog::LogError(error.what());
        return 1;
    }
    std::optional<vanta::Recording> recording;
    if (line.ReplayFile) {
        try {
            recording = vanta::Recording::Load(*line.ReplayFile);
        } catch (const vanta::LineError& error) {
            vanta::ConsoleLog::LogError(error.what());
            return 1;
        }
    }
    vanta::Application::SetInfo({"Carvella", CARVELLA_VERSION});
    // The kill tests of development builds stop the game at a chosen place ("save:7").
    if (const char* point = std::getenv("CARVELLA_KILL_AT");
        point && vanta::Application::IsDevelopmentBuild()) {
        vanta::FaultPoint::Arm(std::string_view(point));
    }
    const std::filesystem::path dataDir = recording ? ReplayDataDirectory(line) : DataDirectory(line, true);
    vanta::Application::SetPersistentDataPath(dataDir);
    // From here on whatever ends the game leaves a report, sent at the next start.
    const std::filesystem::path crashDir = vanta::CrashReportFolder::InDataDirectory(dataDir);
    vanta::CrashHandler::Install(crashDir);
    vanta::Settings settings = recording ? vanta::Replayer::SettingsOf(*recording) : ReadSettings(line);
    vanta::ScopedInstall<const vanta::Settings> installedSettings(settings);
    auto store = vanta::KeyValueStore::Open(dataDir);
    vanta::ScopedInstall<vanta::KeyValueStore> prefs(*store);

    Fronts fronts;
    if (recording) {
        OpenReplayFronts(fronts, line, *recording);
    } else {
        OpenFronts(fronts, line, script);
    }
    DevelopmentConsole console(fronts);
    std::optional<vanta::Replayer> replayer;
    std::optional<vanta::Recorder> recorder;
    if (recording) {
        vanta::Replayer::Options options;
        options.Build = CARVELLA_VERSION;
        options.Pictures = fronts.Pictures ? &*fronts.Pictures : nullptr;
        options.ScreenshotDirectory = dataDir;
        options.Console = console.Get();
        options.RealTime = fronts.Window;
        replayer.emplace(std::move(*recording), options);
        replayer->Prepare(*store);
    } else {
        recorder.emplace(*store, settings, RecorderOptions(line));
    }
    // Before the host, so that they are there for as long as its mixer.
    SoundOutputs sound;
    vanta::PlatformHost host(
        EngineOptionsFor(line, fronts, recorder ? &*recorder : nullptr, replayer ? &*replayer : nullptr));
    vanta::Engine& engine = host.Engine();
    OpenSoundOutputs(sound, host.Sound(), line, fronts.Window);
    vanta::ads::SimulatedAdsProvider ads(engine,
                                         vanta::ads::SimulatedAdsProvider::OptionsFromSettings(settings));
    vanta::ScopedInstall<vanta::ads::IAdsProvider> installedAds(ads);
    RegisterEveryComponent(engine.Components());
    const vanta::FrameHook quitOnSignal = QuitOnSignal(engine);
    Drivers drivers;
    StartDrivers(drivers, host, fronts, line, std::move(script), console.Get(), dataDir,
                 recorder ? &*recorder : nullptr, replayer ? &*replayer : nullptr);
    bool firstSceneFailed = false;
    const vanta::FrameHook firstSceneCheck = StopWithoutFirstScene(engine, firstSceneFailed);

    engine.LoadScene(FirstScene);
    try {
        host.Run(line.Seconds ? std::optional(vanta::TimeSpan::FromSeconds(*line.Seconds)) : std::nullopt);
    } catch (...) {
        std::cerr << "carvella: the game stopped on "
                  << vanta::CrashHandler::Describe(std::current_exception()) << "; its crash report is in "
                  << crashDir.string() << '\n';
        return ExitCrashed;
    }
    if (fronts.Demo) {
        std::cout << "Demo finished after " << engine.EngineTime()
                  << " s of play; level model: " << vanta::Prefs::GetString("LevelModel", "{}")
                  << "; screenshots in " << dataDir.string() << '\n';
    }
    return firstSceneFailed || (drivers.Script && drivers.Script->Error()) || (replayer && replayer->Error())
               ? 1
               : 0;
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
