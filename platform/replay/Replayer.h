#pragma once
// Plays a recording back into a fresh run: each frame gets the recorded step, the recorded input
// and the recorded console lines, presses and screenshots, and each request the recorded answer,
// so nothing goes to the network. The run starts from the recorded store, settings and seed; a
// level's recording waits until the level's scene loads, in frames that keep the clock at the
// recorded start. After the last recorded frame the engine is asked to quit.
//
// Put in place in two steps, as the recorder is: front, clock start and frame steps are engine
// options; the rest once the engine runs.
#include "Recording.h"

#include "platform/core/Settings.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/IFront.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vanta {

class DevConsole;
class Engine;
class KeyValueStore;
class WebRequestDriver;
namespace ui {
class EventSystem;
}

class Replayer {
public:
    // Frames a level's recording waits for its scene before the replay gives up.
    static constexpr int MaxFramesBeforeLevel = 600;

    struct Options {
        // This game's version, to warn when another build recorded the run.
        std::string Build;
        // Where pictures come from (a window, or offscreen for screenshots); nullptr for none.
        IFront* Pictures = nullptr;
        // Recorded screenshots are taken again into this directory, under their own names.
        std::filesystem::path ScreenshotDirectory;
        DevConsole* Console = nullptr;
        // Paces the frames to the recorded steps, for watching in a window.
        bool RealTime = false;
    };

    Replayer(Recording recording, Options options);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // The settings the recorded run had; no environment overrides them.
    static Settings SettingsOf(const Recording& recording);
    // Makes the data directory the recorded run's: its device identifier, and the store as the
    // run found it. InvalidOperationError for a store that holds anything, so that a replay never
    // writes over a player's data.
    void Prepare(KeyValueStore& store) const;
    std::optional<DateTime> StartUtc() const;

    IFront& Front();
    std::function<TimeSpan()> Steps();
    void Attach(Engine& engine, WebRequestDriver& driver, ui::EventSystem& events);

    // Why the replay stopped early.
    const std::optional<std::string>& Error() const { return _error; }

private:
    class ReplayFront;
    const RecordedFrame* Current() const;
    TimeSpan Step();
    void RunActions();
    void EndOfFrame();
    std::vector<WebRequestAnswer> AnswersDue();
    void Fail(const std::string& message);

    Recording _recording;
    Options _options;
    std::unique_ptr<ReplayFront> _front;
    Engine* _engine = nullptr;
    WebRequestDriver* _driver = nullptr;
    ui::EventSystem* _events = nullptr;
    FrameHook _actions, _endOfFrame;
    bool _started = false;
    bool _finished = false;
    int _waited = 0;
    std::size_t _current = 0;
    // The number this run gives the request the recording calls FirstRequest.
    std::uint64_t _firstRequest = 0;
    bool _warnedCut = false;
    std::chrono::steady_clock::time_point _realStart;
    TimeSpan _played;
    std::optional<std::string> _error;
};

} // namespace vanta
