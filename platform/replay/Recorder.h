#pragma once
// Records a run as it plays, in the text of Recording: the start state, then every frame's step,
// the front's input, the console lines, the presses and screenshots of a script, and the answers
// of the network. It writes to a file when given one (`--record`), and always keeps the current
// level in a bounded buffer that a crash report carries: the level's recording starts again at
// each scene load, so it replays from there.
//
// The recorder is put in place in two steps: the front and the frame step before the engine is
// made (they are engine options), the rest once it runs.
#include "Recording.h"

#include "platform/core/Event.h"
#include "platform/core/Settings.h"
#include "platform/crash/CrashHandler.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/IFront.h"
#include "platform/store/KeyValueStore.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

class DevConsole;
class Engine;
class WebRequestDriver;

class Recorder {
public:
    // The bytes of the level kept for a crash report; a level that needs more is kept only up
    // to here, and its recording says it was cut short.
    static constexpr std::size_t LevelBytes = 1024 * 1024;
    // The bytes kept of one answer's body.
    static constexpr std::size_t AnswerBodyBytes = 256 * 1024;
    // Endpoints stand in a recording as this origin when set: a replay asks no server, and a
    // recording sent with a crash report holds no address of one.
    static constexpr const char* RecordedOrigin = "http://recorded.invalid";

    struct Options {
        std::string Build;
        // The settings the game reads, and which of them are endpoints.
        std::vector<std::string> SettingKeys;
        std::vector<std::string> EndpointKeys;
        // Where the whole run is written; none keeps only the level.
        std::optional<std::filesystem::path> File;
    };

    // Seeds the random generator. IOError when the file cannot be written.
    Recorder(const KeyValueStore& store, const Settings& settings, Options options);
    // Writes the end of the recording to the file.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The front the engine is to use: `inner`, with its input recorded.
    IFront& Front(IFront& inner);
    // The engine's frame steps: those of `inner`, recorded.
    std::function<TimeSpan()> Steps(std::function<TimeSpan()> inner);
    // Starts recording the engine's frames; `console` may be nullptr.
    void Attach(Engine& engine, WebRequestDriver& driver, DevConsole* console);

    // A script's press and screenshot, in the frame they run.
    void Pressed(const std::string& path);
    void Screenshot(const std::filesystem::path& file);

private:
    class RecordingFront;
    void Write(const std::string& lines);
    void StartLevel(const std::string& scene);
    TimeSpan Step(TimeSpan step);
    void Polled(const InputState& input, const FrontEvents& events);

    const KeyValueStore& _store;
    Options _options;
    Recording _header;
    std::ofstream _file;
    std::unique_ptr<RecordingFront> _front;
    Engine* _engine = nullptr;
    WebRequestDriver* _driver = nullptr;
    DevConsole* _console = nullptr;
    SubscriptionId _consoleSubscription = 0;
    // What the last poll gave, to write only changes.
    ScreenMetrics _screen;
    bool _pressed = false;
    Vector2 _position;
    // The level's text: never reallocated, so that a crash report can read it at any moment.
    std::unique_ptr<char[]> _level;
    CrashRecording _crashRecording;
};

} // namespace vanta
