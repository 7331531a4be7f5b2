#pragma once
// Plays an input script into a running engine through the headless front's input feed. Each
// frame, at the input stage, it runs commands until one takes time: input steps reach the
// game from the next frame's poll on (a tap is a press in one frame and a release in the
// next), waits and drags last their number of frames. A failing command logs its error,
// naming the line, and asks the engine to quit.
#include "app/drivers/Script.h"

#include "platform/backends/null/NullFront.h"
#include "platform/core/Event.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/FrameHook.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vanta {
class DevConsole;
class Engine;
namespace ui {
class EventSystem;
}
} // namespace vanta

class ScriptDriver {
public:
    struct Options {
        // The engine's frame step: waits and drags are counted in frames of it.
        vanta::TimeSpan FrameStep;
        // nullptr where the build offers no developer console.
        vanta::DevConsole* Console = nullptr;
        // Ask the engine to quit once the last command is done.
        bool QuitAtEnd = false;
        // The front whose picture `screenshot` saves; nullptr where nothing is drawn.
        vanta::IFront* Pictures = nullptr;
        // Told of each press and screenshot as it runs, for a recording.
        std::function<void(const ScriptCommand&)> Played;
    };

    ScriptDriver(vanta::Engine& engine, vanta::NullFront& front, vanta::ui::EventSystem& events,
                 std::vector<ScriptCommand> commands, Options options);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    bool Finished() const { return _ended || _error.has_value(); }
    // The error that stopped the script, naming its line.
    const std::optional<std::string>& Error() const { return _error; }

private:
    void Step();
    // Returns false when the command failed.
    bool Run(const ScriptCommand& command);
    void Fail(const ScriptCommand& command, const std::string& message);
    long long Frames(float seconds) const;
    // Queues the drag's next step: one move a frame, then the release.
    void ContinueDrag();

    struct Drag {
        vanta::Vector2 From, To;
        long long Steps = 1, Done = 0;
    };

    vanta::Engine& _engine;
    vanta::NullFront& _front;
    vanta::ui::EventSystem& _events;
    std::vector<ScriptCommand> _commands;
    Options _options;
    vanta::FrameHook _hook;
    std::size_t _next = 0;
    long long _resumeFrame = 0;
    std::optional<Drag> _drag;
    bool _ended = false;
    std::optional<std::string> _error;
};
