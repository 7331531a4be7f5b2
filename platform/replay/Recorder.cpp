/*
 * Turns a running game into lines of text. The wrapped front and the wrapped step function feed
 * Polled and Step, while the network driver, the console and scripts add lines of their own; each
 * hands its text to Write, which serves both the file and the level buffer shared with the crash
 * handler. Attach writes the file's header, so it has to run before the first frame is stepped.
 */
#include "Recorder.h"

#include "platform/console/DevConsole.h"
#include "platform/core/Clock.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebRequestDriver.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace vanta {

namespace {

std::uint32_t NewSeed() {
    return std::random_device{}();
}

// A console line or a path stays one line of the recording.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

// Hands the recorder the input right after the inner front has filled it. It keeps references
// only, so the recorder and the inner front must outlive it.
class Recorder::RecordingFront final : public IFront {
public:
    RecordingFront(Recorder& recorder, IFront& inner) : _recorder(recorder), _inner(inner) {}
    FrontEvents Poll(InputState& input) override {
        const FrontEvents events = _inner.Poll(input);
        _recorder.Polled(input, events);
        return events;
    }
    void Present() override { _inner.Present(); }
    Image Screenshot() override { return _inner.Screenshot(); }

private:
    Recorder& _recorder;
    IFront& _inner;
};

Recorder::Recorder(const KeyValueStore& store, const Settings& settings, Options options)
    : _store(store), _options(std::move(options)), _level(new char[LevelBytes]) {
    _header.Build = _options.Build;
    _header.Device = Application::DeviceUniqueIdentifier();
    _header.Seed = NewSeed();
    // The generator starts from the very seed the header stores, so a replay can draw the same
    // numbers.
    Random::InitState(_header.Seed);
    for (const std::string& key : _options.SettingKeys) {
        const auto value = settings.Get(key);
        const bool endpoint = std::find(_options.EndpointKeys.begin(), _options.EndpointKeys.end(), key) !=
                              _options.EndpointKeys.end();
        // An unset key is left out, and so is an endpoint set to an empty text.
        if (value && !(endpoint && value->empty())) {
            _header.Settings.emplace_back(key, endpoint ? RecordedOrigin : *value);
        }
    }
    _header.Store = store.Entries();
    if (_options.File) {
        _file.open(*_options.File, std::ios::binary | std::ios::trunc);
        if (!_file) {
            throw IOError("Cannot write the recording " + _options.File->string() + ".");
        }
    }
    // Registered only once the file is open: a throw above skips the destructor, which is what
    // takes the pointer back.
    _crashRecording.Text = _level.get();
    CrashHandler::SetRecording(&_crashRecording);
}

Recorder::~Recorder() {
    // Comes first, because the buffer and the CrashRecording die with this object.
    CrashHandler::SetRecording(nullptr);
    // The console and the driver hold callbacks that capture this, so both are released here and
    // both must still be alive.
    if (_console) {
        _console->Executing() -= _consoleSubscription;
    }
    if (_driver) {
        _driver->SetAnswerObserver(nullptr);
    }
    if (_file.is_open()) {
        // Parse treats a recording without this line as cut short.
        _file << "end\n";
        _file.flush();
    }
}

IFront& Recorder::Front(IFront& inner) {
    // A second call destroys the front returned by the first.
    _front = std::make_unique<RecordingFront>(*this, inner);
    return *_front;
}

std::function<TimeSpan()> Recorder::Steps(std::function<TimeSpan()> inner) {
    // The returned function captures this and must not be called once the recorder is gone.
    return [this, inner = std::move(inner)] { return Step(inner()); };
}

void Recorder::Attach(Engine& engine, WebRequestDriver& driver, DevConsole* console) {
    _engine = &engine;
    _driver = &driver;
    _header.StartUtc = Clock::Current().UtcNow();
    _header.Step = EngineOptions{}.FrameStep;
    // Setting _screen as well keeps the first poll from writing a screen line for the screen the
    // header already holds.
    _header.Screen = _screen = engine.Input().Screen;
    if (_file.is_open()) {
        _file << _header.HeaderText();
    }
    _driver->SetAnswerObserver([this](std::uint64_t number, const WebRequest& request) {
        WebRequestAnswer answer;
        answer.Number = number;
        answer.Result = request.Result();
        answer.Status = request.ResponseCode();
        answer.Error = request.Error();
        answer.Headers = request.ResponseHeaders();
        const auto& data = request.Data();
        // One byte past the limit is copied so that AnswerLines can tell the body was too long: of
        // 300000 bytes, 262145 are copied, and 262144 are written and marked cut.
        answer.Body.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(data.size(), AnswerBodyBytes + 1)));
        Write(RecordingText::AnswerLines(answer, AnswerBodyBytes));
    });
    if (console) {
        _console = console;
        _consoleSubscription = console->Executing() +=
            [this](const std::string& line) { Write("console " + OneLine(line) + "\n"); };
    }
}

void Recorder::Pressed(const std::string& path) {
    Write("press " + OneLine(path) + "\n");
}

void Recorder::Screenshot(const std::filesystem::path& file) {
    // Only the name: a recording says nothing of the recording machine's folders.
    Write("screenshot " + OneLine(file.filename().string()) + "\n");
}

// The level buffer takes a block whole or not at all. After one that does not fit, it takes
// nothing more until StartLevel, so its text has no gap in the middle.
void Recorder::Write(const std::string& lines) {
    if (_file.is_open()) {
        _file << lines;
    }
    const std::size_t length = _crashRecording.Length.load();
    if (!_crashRecording.Whole.load()) {
        return;
    }
    if (length + lines.size() > LevelBytes) {
        _crashRecording.Whole = false;
        return;
    }
    // Length grows only after the bytes are in place, so a reader that stops at Length sees
    // finished text.
    std::memcpy(_level.get() + length, lines.data(), lines.size());
    _crashRecording.Length = length + lines.size();
}

void Recorder::StartLevel(const std::string& scene) {
    // Starts from the run's header and refreshes what has changed since. The seed stays the run's
    // first one; Step writes the level's own seed after its first frame line.
    Recording header = _header;
    header.StartUtc = Clock::Current().UtcNow();
    header.Screen = _screen;
    header.Store = _store.Entries();
    header.Scene = scene;
    header.FirstRequest = _driver ? _driver->NetworkRequests() : 0;
    const std::string text = header.HeaderText();
    // A report written meanwhile carries an empty level rather than a torn one.
    _crashRecording.Length = 0;
    _crashRecording.Whole = true;
    // A header larger than the buffer is cut to fit and marked as not whole, which also stops
    // Write from adding to it.
    const std::size_t length = std::min(text.size(), LevelBytes);
    std::memcpy(_level.get(), text.data(), length);
    _crashRecording.Whole = length == text.size();
    _crashRecording.Length = length;
}

TimeSpan Recorder::Step(TimeSpan step) {
    if (_file.is_open()) {
        // The frame before is whole now; a crash loses at most the one that starts.
        _file.flush();
    }
    std::optional<std::uint32_t> seed;
    // StartLevel goes before the writes below, so that this frame's line and seed land in the new
    // level's text.
    if (_engine && _engine->PendingScene()) {
        StartLevel(*_engine->PendingScene());
        // Seeded again at every level, so that a level replays from its start alone.
        seed = NewSeed();
        Random::InitState(*seed);
    }
    // The frame line must precede the seed line, because Parse gives a seed to the latest frame.
    Write(step == _header.Step ? "frame\n" : "frame " + RecordingText::Seconds(step) + "\n");
    if (seed) {
        Write("seed " + std::to_string(*seed) + "\n");
    }
    return step;
}

void Recorder::Polled(const InputState& input, const FrontEvents& events) {
    std::string lines;
    if (!RecordingText::SameScreen(input.Screen, _screen)) {
        _screen = input.Screen;
        lines += "screen " + RecordingText::ScreenLine(_screen) + "\n";
    }
    const bool pressed = input.PointerHeld();
    const Vector2 position = input.PointerPosition();
    const std::string at = RecordingText::Number(position.x) + " " + RecordingText::Number(position.y);
    // A press carries its position, so a move in the same poll needs no line of its own.
    if (pressed && !_pressed) {
        lines += "down " + at + "\n";
    } else if (position.x != _position.x || position.y != _position.y) {
        lines += "move " + at + "\n";
    }
    // Written after any move, so a release at a new place reads as "move" and then "up".
    if (!pressed && _pressed) {
        lines += "up\n";
    }
    _pressed = pressed;
    _position = position;
    if (events.FocusLost) {
        lines += "pause\n";
    }
    if (events.FocusRegained) {
        lines += "resume\n";
    }
    if (events.QuitRequested) {
        lines += "quit\n";
    }
    Write(lines);
}

} // namespace vanta
