/*
 * Feeds a parsed recording into a running engine through three channels: a front that supplies
 * recorded input, a step function that sets the frame's length, and an answer source for the web
 * request driver. Step moves the cursor _current, and the front, the actions and the answers read
 * the same frame through Current, so they stay aligned. Attach must connect the engine, driver and
 * event system before actions can run. EndOfFrame asks the engine to quit after the last frame,
 * and Fail does so when the awaited scene never comes.
 */
#include "Replayer.h"

#include "platform/console/DevConsole.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/LogQuote.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/net/WebRequestDriver.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <thread>

namespace vanta {

// Stands between the engine and the optional picture front: input comes from the recording, while
// presenting and screenshots are passed on. It holds only a reference to the Replayer that owns
// it.
class Replayer::ReplayFront final : public IFront {
public:
    explicit ReplayFront(Replayer& replayer) : _replayer(replayer) {}
    FrontEvents Poll(InputState& input) override {
        FrontEvents window;
        if (IFront* pictures = _replayer._options.Pictures) {
            // The window's own pointer does not play; closing it still ends the replay.
            InputState ignored = input;
            window = pictures->Poll(ignored);
        }
        // Outside the recorded frames, before the start or past the end, the pointer is up and the
        // screen is the header's.
        FrontEvents events;
        if (const RecordedFrame* frame = _replayer.Current()) {
            input.Screen = frame->Screen;
            input.SetPointer(frame->Pressed, frame->Position);
            events = frame->Events;
        } else {
            input.Screen = _replayer._recording.Screen;
            input.SetPointer(false, {});
        }
        events.QuitRequested = events.QuitRequested || window.QuitRequested;
        return events;
    }
    void Present() override {
        if (IFront* pictures = _replayer._options.Pictures) {
            pictures->Present();
        }
    }
    Image Screenshot() override {
        if (IFront* pictures = _replayer._options.Pictures) {
            return pictures->Screenshot();
        }
        // Without a picture front the image still has the header's screen size, even if the
        // current frame recorded another.
        return Image(_replayer._recording.Screen.Width, _replayer._recording.Screen.Height);
    }

private:
    Replayer& _replayer;
};

Replayer::Replayer(Recording recording, Options options)
    : _recording(std::move(recording)), _options(std::move(options)),
      _front(std::make_unique<ReplayFront>(*this)) {
    Random::InitState(_recording.Seed);
}

// The answer source captures this, so it is removed before the object goes. The driver given to
// Attach must therefore still exist here.
Replayer::~Replayer() {
    if (_driver) {
        _driver->SetAnswerSource(nullptr);
    }
}

Settings Replayer::SettingsOf(const Recording& recording) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : recording.Settings) {
        values[key] = value;
    }
    // Quoted texts in a recording can carry arbitrary bytes through \xHH. The replace handler
    // substitutes invalid UTF-8, where the default one would throw. A key listed twice keeps its
    // last value.
    return Settings(values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "");
}

void Replayer::Prepare(KeyValueStore& store) const {
    // Checked before anything is changed, so a refused store leaves the device identifier
    // untouched too.
    if (!store.Keys().empty()) {
        throw InvalidOperationError("A replay needs a data directory without a store: this one holds " +
                                    std::to_string(store.Keys().size()) + " keys, which it would overwrite.");
    }
    if (!_recording.Device.empty()) {
        try {
            Application::SetDeviceUniqueIdentifier(_recording.Device);
        } catch (const ArgumentError&) {
            ConsoleLog::LogWarning(
                "replay: the recorded device identifier is not one; the replay keeps its own.");
        }
    }
    for (const auto& entry : _recording.Store) {
        if (const auto* number = std::get_if<std::int64_t>(&entry.Value)) {
            store.SetInt(entry.Key, *number);
        } else {
            store.SetString(entry.Key, std::get<std::string>(entry.Value));
        }
    }
    store.Flush();
}

std::optional<DateTime> Replayer::StartUtc() const {
    return _recording.StartUtc;
}

IFront& Replayer::Front() {
    return *_front;
}

// Each call of the returned function advances the replay, so it must be called once per frame and
// not after this object is gone.
std::function<TimeSpan()> Replayer::Steps() {
    return [this] { return Step(); };
}

void Replayer::Attach(Engine& engine, WebRequestDriver& driver, ui::EventSystem& events) {
    _engine = &engine;
    _driver = &driver;
    _events = &events;
    _driver->SetAnswerSource([this] { return AnswersDue(); });
    _actions = engine.AddFrameHook(FrameStage::Input, [this] { RunActions(); });
    _endOfFrame = engine.AddFrameHook(FrameStage::Render, [this] { EndOfFrame(); });
    _realStart = std::chrono::steady_clock::now();
    if (!_recording.Build.empty() && _recording.Build != _options.Build) {
        ConsoleLog::LogWarning("The recording was made by build " + QuoteForLog(_recording.Build) +
                               ", this is " + _options.Build + ": the replay may differ.");
    }
}

// Null before the recording starts and once the cursor has passed the last frame; callers treat
// that as nothing recorded.
const RecordedFrame* Replayer::Current() const {
    return _started && _current < _recording.Frames.size() ? &_recording.Frames[_current] : nullptr;
}

TimeSpan Replayer::Step() {
    // The first call that starts the replay selects frame 0 without advancing; later calls move on
    // by one. A recording without a scene starts on the very first call, one with a scene when the
    // engine reports that scene as pending.
    if (_started) {
        ++_current;
    } else if (!_recording.Scene || (_engine && _engine->PendingScene() == _recording.Scene)) {
        _started = true;
        _current = 0;
        // Requests this run has already sent; AnswersDue uses it as the base for renumbering.
        _firstRequest = _driver ? _driver->NetworkRequests() : 0;
    } else {
        // Call 601 is the first to fail. The _error test keeps the failure from being reported
        // again if more frames run before the engine quits.
        if (++_waited > MaxFramesBeforeLevel && !_error) {
            Fail("the level's scene " + *_recording.Scene + " did not load within " +
                 std::to_string(MaxFramesBeforeLevel) + " frames");
        }
        // The clock waits at the recorded start, so that the level begins at the moment it did.
        return TimeSpan::Zero();
    }
    // Frames can still run after the last recorded one until the quit takes effect; they get the
    // header's step.
    const RecordedFrame* frame = Current();
    if (!frame) {
        return _recording.Step;
    }
    // Seeded here so that the frame's own work draws the recorded numbers.
    if (frame->Seed) {
        Random::InitState(*frame->Seed);
    }
    _played = _played + frame->Step;
    return frame->Step;
}

// Plays the frame's actions in recorded order. A press that throws a vanta::Error is logged and
// the remaining actions still run.
void Replayer::RunActions() {
    const RecordedFrame* frame = Current();
    if (!frame) {
        return;
    }
    for (const RecordedAction& action : frame->Actions) {
        switch (action.What) {
        case RecordedAction::Kind::Press:
            try {
                _events->Press(action.Text);
            } catch (const vanta::Error& error) {
                ConsoleLog::LogError("replay: press " + QuoteForLog(action.Text) + ": " + error.what());
            }
            break;
        case RecordedAction::Kind::Console:
            if (_options.Console) {
                _options.Console->Execute(action.Text);
            } else {
                ConsoleLog::LogWarning("replay: console " + QuoteForLog(action.Text) +
                                       ": the developer console is unavailable in this build");
            }
            break;
        case RecordedAction::Kind::Screenshot: {
            // The name only: a recording from elsewhere chooses no folder.
            const std::filesystem::path name = std::filesystem::path(action.Text).filename();
            // For example, "shots/a.png" becomes "a.png", while "shots/" leaves an empty name and
            // is skipped.
            if (!_options.Pictures || name.empty() || name == "." || name == "..") {
                ConsoleLog::Log("replay: screenshot " + QuoteForLog(action.Text) + " not taken");
                break;
            }
            const auto file = _options.ScreenshotDirectory / name;
            try {
                _options.Pictures->Screenshot().SavePng(file);
                ConsoleLog::Log("replay: screenshot " + file.string());
            } catch (const std::exception& error) {
                ConsoleLog::LogError("replay: screenshot " + file.string() + ": " + error.what());
            }
            break;
        }
        }
    }
}

std::vector<WebRequestAnswer> Replayer::AnswersDue() {
    std::vector<WebRequestAnswer> due;
    const RecordedFrame* frame = Current();
    if (!frame) {
        return due;
    }
    for (const RecordedAnswer& recorded : frame->Answers) {
        // A request sent before a level's recording began was not answered in it.
        if (recorded.Answer.Number < _recording.FirstRequest) {
            continue;
        }
        if (recorded.Cut && !_warnedCut) {
            _warnedCut = true;
            ConsoleLog::LogWarning(
                "replay: an answer's body was longer than the recording keeps; the replay may differ.");
        }
        WebRequestAnswer answer = recorded.Answer;
        // With FirstRequest 4 and 6 requests already sent here, recorded answer 5 becomes 5 - 4 +
        // 6 = 7. The skip above keeps the unsigned subtraction from wrapping.
        answer.Number = answer.Number - _recording.FirstRequest + _firstRequest;
        due.push_back(std::move(answer));
    }
    return due;
}

void Replayer::EndOfFrame() {
    if (_options.RealTime) {
        // A tick is 100 ns, so dividing by 10 gives microseconds: 166668 ticks become 16666. The
        // deadline counts from a fixed start, so oversleeping in one frame does not add up over
        // later ones.
        const auto due = _realStart + std::chrono::microseconds(_played.Ticks() / 10);
        std::this_thread::sleep_until(due);
    }
    // With 3 frames this holds at _current 2; with none it holds in the first started frame.
    // _finished keeps the end from being announced twice.
    if (_started && !_finished && _current + 1 >= _recording.Frames.size()) {
        _finished = true;
        ConsoleLog::Log("Replay finished: " + std::to_string(_recording.Frames.size()) + " frames.");
        _engine->RequestQuit();
    }
}

void Replayer::Fail(const std::string& message) {
    // Kept for Error(), which stays empty after a replay that ran to its end.
    _error = "replay: " + message;
    ConsoleLog::LogError(*_error);
    _engine->RequestQuit();
}

} // namespace vanta
