// The game binary: reads the command line and the settings, opens the store and runs the
// frame loop from the first scene.
#include "CommandLine.h"

#include "game/GameComponents.h"
#include "platform/backends/null/NullFront.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/net/WebRequestDriver.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RegisterUiComponents.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <iostream>

namespace {

constexpr const char* FirstScene = "LobbyScene";
volatile std::sig_atomic_t interrupted = 0;

std::filesystem::path DataDirectory(const CommandLine& line) {
    return line.DataDir ? *line.DataDir : vanta::Application::DefaultDataPath("carvella");
}

int PrintPrefs(const CommandLine& line) {
    auto store = vanta::KeyValueStore::Open(DataDirectory(line));
    nlohmann::json all = nlohmann::json::object();
    for (const auto& entry : store->Entries()) {
        std::visit([&](const auto& value) { all[entry.Key] = value; }, entry.Value);
    }
    std::cout << all.dump() << '\n';
    return 0;
}

int RunGame(const CommandLine& line) {
    vanta::Application::SetInfo({"Carvella", CARVELLA_VERSION});
    std::filesystem::path dataDir = DataDirectory(line);
    std::filesystem::create_directories(dataDir);
    vanta::Application::SetPersistentDataPath(dataDir);
    const vanta::Settings settings = line.SettingsFile
                                         ? vanta::Settings::FromFile(line.SettingsFile->string(), "CARVELLA_")
                                         : vanta::Settings::FromEnvironment("CARVELLA_");
    vanta::ScopedSettings installedSettings(settings);

    auto store = vanta::KeyValueStore::Open(dataDir);
    vanta::ScopedPrefs prefs(*store);

    if (!line.Headless) {
        vanta::ConsoleLog::Log("No window front in this build: running headless.");
    }
    vanta::ScreenMetrics screen = vanta::ScreenMetrics::Portrait(line.ScreenWidth, line.ScreenHeight);
    if (line.ScreenWidth > line.ScreenHeight) {
        screen.Orientation = vanta::ScreenOrientation::LandscapeLeft;
    }
    vanta::NullFront front(screen);
    vanta::EngineOptions options;
    options.AssetsDirectory = CARVELLA_ASSETS_DIR;
    options.Front = &front;
    options.UseVirtualClock = true;
    vanta::Engine engine(options);
    vanta::PhysicsWorld physics(engine);
    vanta::RegisterPhysicsComponents(engine.Components());
    vanta::ui::RegisterUiComponents(engine.Components());
    RegisterGameComponents(engine.Components());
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

    engine.LoadScene(FirstScene);
    std::optional<vanta::TimeSpan> limit;
    if (line.Seconds) {
        limit = vanta::TimeSpan::FromSeconds(*line.Seconds);
    }
    engine.Run(limit);
    return 0;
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
