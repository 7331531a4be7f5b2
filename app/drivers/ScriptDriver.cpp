/*
 * Steps through the parsed commands from a frame hook. Step picks the next command and Run carries
 * it out: it queues input in the front's feed, sets the frame at which a wait ends, starts a drag,
 * or acts at once. Step keeps going within one frame until the feed holds something or a wait is
 * pending. An error ends the script for good, since Step's loop runs only while `_error` is empty.
 */
#include "app/drivers/ScriptDriver.h"

#include "platform/console/DevConsole.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/LineReader.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace {
std::string At(const ScriptCommand& command) {
    return vanta::LineError::Prefix(Script::Name, command.Line);
}
} // namespace

ScriptDriver::ScriptDriver(vanta::Engine& engine, vanta::NullFront& front, vanta::ui::EventSystem& events,
                           std::vector<ScriptCommand> commands, Options options)
    : _engine(engine), _front(front), _events(events), _commands(std::move(commands)),
      _options(std::move(options)) {
    // The hook holds `this`, so the driver must stay where it was built; copying is deleted for
    // it.
    _hook = _engine.AddFrameHook(vanta::FrameStage::Input, [this] { Step(); });
}

ScriptDriver::~ScriptDriver() = default;

// Rounds to the nearest frame: with a step of 20 ms, 0.5 seconds is 25 frames and 0.005 seconds is
// none. A step of zero makes every wait take no frames.
long long ScriptDriver::Frames(float seconds) const {
    double step = _options.FrameStep.TotalSeconds();
    // Capped far beyond any run, so that a huge wait stays a number of frames.
    return step > 0 ? std::llround(std::min(seconds / step, 1e15)) : 0;
}

void ScriptDriver::ContinueDrag() {
    // With 3 steps the calls move to 1/3, 2/3 and 1 of the way, and the fourth call releases. The
    // last move has t = 1, so the pointer reaches To before it goes up.
    if (_drag->Done < _drag->Steps) {
        ++_drag->Done;
        float t = static_cast<float>(static_cast<double>(_drag->Done) / static_cast<double>(_drag->Steps));
        _front.Move(vanta::Vector2::Lerp(_drag->From, _drag->To, t));
    } else {
        _front.Up();
        _drag.reset();
    }
}

void ScriptDriver::Step() {
    while (!_error) {
        // Tested again after each command, which is what ends the frame's work. A wait of 25
        // frames run at frame 100 holds the script until frame 125; a wait of no frames lets the
        // next command run at once.
        if (!_front.FeedEmpty() || _engine.FrameCount() < _resumeFrame) {
            return;
        }
        if (_drag) {
            ContinueDrag();
            continue;
        }
        if (_next >= _commands.size()) {
            break;
        }
        const ScriptCommand& command = _commands[_next++];
        if (!Run(command)) {
            return;
        }
        if (command.What == ScriptCommand::Kind::Quit) {
            // Drops the commands after `quit`. With `_ended` set as well, later calls of Step do
            // not ask to quit a second time.
            _next = _commands.size();
            _ended = true;
            return;
        }
    }
    // The end counts once the last input has been played.
    if (!_error && !_ended) {
        // The hook still calls Step every frame after the end, so this flag keeps the quit request
        // to one.
        _ended = true;
        if (_options.QuitAtEnd) {
            _engine.RequestQuit();
        }
    }
}

void ScriptDriver::Fail(const ScriptCommand& command, const std::string& message) {
    _error = At(command) + message;
    vanta::ConsoleLog::LogError(*_error);
    _engine.RequestQuit();
}

bool ScriptDriver::Run(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    // The indexes below are not checked: they rely on Script::Parse having held each command to
    // its count of numbers.
    const auto& n = command.Numbers;
    switch (command.What) {
    case Kind::Wait:
        _resumeFrame = _engine.FrameCount() + Frames(n[0]);
        break;
    case Kind::Tap:
        _front.Tap({n[0], n[1]});
        break;
    case Kind::Down:
        _front.Down({n[0], n[1]});
        break;
    case Kind::Move:
        _front.Move({n[0], n[1]});
        break;
    case Kind::Up:
        _front.Up();
        break;
    case Kind::Drag:
        // At least one step, or a very short drag would press and release without ever moving to
        // its end point.
        _drag = Drag{{n[0], n[1]}, {n[2], n[3]}, std::max(1LL, Frames(n[4]))};
        _front.Down(_drag->From);
        break;
    case Kind::Press:
        // Told before the press is made, so the listener hears of it even when Press throws.
        if (_options.Played) {
            _options.Played(command);
        }
        try {
            _events.Press(command.Text);
        } catch (const vanta::Error& error) {
            Fail(command, "press " + command.Text + ": " + error.what());
            return false;
        }
        break;
    case Kind::Pause:
        _front.LoseFocus();
        break;
    case Kind::Resume:
        _front.RegainFocus();
        break;
    case Kind::Console:
        // A missing console only warns and the script goes on, while a command that the console
        // fails stops it.
        if (!_options.Console) {
            vanta::ConsoleLog::LogWarning(At(command) + "console " + command.Text +
                                          ": the developer console is unavailable in this build");
        } else if (!_options.Console->Execute(command.Text)) {
            Fail(command, "console " + command.Text + ": the command failed");
            return false;
        }
        break;
    case Kind::Screenshot:
        // Nothing to save is not a failure: the script goes on, and Played is not told of this
        // screenshot.
        if (!_options.Pictures) {
            vanta::ConsoleLog::Log(At(command) + "screenshot " + command.Text +
                                   ": not written, the headless front renders nothing");
            break;
        }
        if (_options.Played) {
            _options.Played(command);
        }
        try {
            _options.Pictures->Screenshot().SavePng(command.Text);
        } catch (const std::exception& error) {
            Fail(command, "screenshot " + command.Text + ": " + error.what());
            return false;
        }
        vanta::ConsoleLog::Log(At(command) + "screenshot " + command.Text);
        break;
    case Kind::Quit:
        _engine.RequestQuit();
        break;
    }
    return true;
}
