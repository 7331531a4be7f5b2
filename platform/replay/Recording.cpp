/*
 * Reads and writes the text form of a recording: a header up to "begin", then frame lines, each
 * followed by what happened in that frame, then "end". Load reads a file into memory and passes it
 * to Parse, which takes every line apart with a LineReader and collects the results in a
 * Recording. HeaderText and the RecordingText functions produce the same words in the other
 * direction. Both directions have to change together, since Parse refuses a command, an escape or
 * a field it does not know.
 */
#include "Recording.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace vanta {

namespace {

// A digit's place in this text is its value. Quote indexes it and Quoted searches it, so
// upper-case digits are refused.
constexpr std::string_view Hex = "0123456789abcdef";

// One line of a recording read word by word; every fault names the line.
class LineReader {
public:
    // Keeps a view, not a copy, so the line's text must outlive the reader.
    LineReader(std::string_view line, int number) : _rest(line), _number(number) {}

    [[noreturn]] void Fail(const std::string& message) const {
        throw RecordingError("recording:" + std::to_string(_number) + ": " + message);
    }
    bool AtEnd() {
        SkipSpaces();
        return _rest.empty();
    }
    // The next character after spaces; '\0' at the end.
    char Next() {
        SkipSpaces();
        return _rest.empty() ? '\0' : _rest.front();
    }
    void ExpectEnd() {
        if (!AtEnd()) {
            // Shows at most 40 bytes of what is left over, which keeps the message short on a long
            // line.
            Fail("unexpected '" + std::string(_rest.substr(0, 40)) + "'");
        }
    }
    std::string_view Word(const char* what) {
        SkipSpaces();
        // The last word has no space after it: find gives npos, and min turns that into the length
        // of the rest. Only spaces separate words, so a tab is part of one.
        const std::size_t end = std::min(_rest.find(' '), _rest.size());
        if (end == 0) {
            Fail(std::string("missing ") + what);
        }
        const std::string_view word = _rest.substr(0, end);
        _rest.remove_prefix(end);
        return word;
    }
    // The rest of the line, as `press` and `console` take it.
    std::string Rest(const char* what) {
        // Spaces before the text are dropped, while those inside and after it are kept.
        SkipSpaces();
        if (_rest.empty()) {
            Fail(std::string("missing ") + what);
        }
        std::string rest(_rest);
        _rest = {};
        return rest;
    }
    // The number must use up the whole word: "12x" stops from_chars early and fails. So do a value
    // too large for T and a minus sign when T is unsigned.
    template <typename T> T Integer(const char* what) {
        const std::string_view word = Word(what);
        T value{};
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) {
            Fail(std::string(what) + " '" + std::string(word) + "' is not a whole number in range");
        }
        return value;
    }
    float Float(const char* what) {
        const std::string_view word = Word(what);
        float value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars also accepts "inf" and "nan", so being finite needs a check of its own.
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            Fail(std::string(what) + " '" + std::string(word) + "' is not a number");
        }
        return value;
    }
    // Seconds with up to seven decimals, exactly as ticks.
    TimeSpan Seconds(const char* what) {
        const std::string_view word = Word(what);
        const std::size_t dot = word.find('.');
        // Without a dot the position is npos, and substr then takes the whole word.
        const std::string_view whole = word.substr(0, dot);
        const std::string_view fraction =
            dot == std::string_view::npos ? std::string_view{} : word.substr(dot + 1);
        std::int64_t seconds = 0;
        const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), seconds);
        const bool digits = fraction.find_first_not_of("0123456789") == std::string_view::npos;
        // Both "5." and ".5" fail: a dot needs a whole part before it and one to seven digits
        // after it.
        if (whole.empty() || error != std::errc() || end != whole.data() + whole.size() || seconds < 0 ||
            seconds > 3600 || fraction.size() > 7 || !digits ||
            (dot != std::string_view::npos && fraction.empty())) {
            Fail(std::string(what) + " '" + std::string(word) +
                 "' is not seconds from 0 to 3600 with up to 7 decimals");
        }
        std::int64_t ticks = seconds * TimeSpan::TicksPerSecond;
        std::int64_t scale = TimeSpan::TicksPerSecond;
        // Whole-number arithmetic avoids rounding. For "1.25" the ticks start at 10000000, then 2
        // adds 2000000 and 5 adds 500000, which makes 12500000. The seventh digit counts single
        // ticks.
        for (char c : fraction) {
            scale /= 10;
            ticks += (c - '0') * scale;
        }
        return TimeSpan::FromTicks(ticks);
    }
    // Undoes the escapes of Quote and leaves the reader just behind the closing quote. Spaces
    // between the quotes belong to the text.
    std::string Quoted(const char* what) {
        SkipSpaces();
        if (_rest.empty() || _rest.front() != '"') {
            Fail(std::string(what) + " must be a text in double quotes");
        }
        std::string text;
        std::size_t i = 1;
        for (; i < _rest.size() && _rest[i] != '"'; ++i) {
            if (_rest[i] != '\\') {
                text += _rest[i];
                continue;
            }
            // A backslash as the last character leaves i at the end of the line, so the check
            // after the loop reports the missing quote.
            if (++i == _rest.size()) {
                break;
            }
            switch (_rest[i]) {
            case '\\':
            case '"':
                text += _rest[i];
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            case 'x': {
                // Each digit's place is checked against the length before it is read. For \x1f the
                // halves are 1 and 15, giving 31.
                const auto high = i + 1 < _rest.size() ? Hex.find(_rest[i + 1]) : std::string_view::npos;
                const auto low = i + 2 < _rest.size() ? Hex.find(_rest[i + 2]) : std::string_view::npos;
                if (high == std::string_view::npos || low == std::string_view::npos) {
                    Fail(std::string(what) + " has a \\x not followed by two lower-case hex digits");
                }
                text += static_cast<char>(high * 16 + low);
                // Leaves i on the second digit, which the loop's own ++i then passes.
                i += 2;
                break;
            }
            default:
                Fail(std::string(what) + " has an unknown escape \\" + _rest[i]);
            }
        }
        // The loop ends either on a closing quote or at the end of the line; only the first is a
        // complete text.
        if (i >= _rest.size()) {
            Fail(std::string(what) + " has no closing quote");
        }
        _rest.remove_prefix(i + 1);
        return text;
    }

private:
    void SkipSpaces() {
        while (!_rest.empty() && _rest.front() == ' ') {
            _rest.remove_prefix(1);
        }
    }
    std::string_view _rest;
    int _number;
};

// Compares with the names that AnswerLines writes, so the spelling lives in one place. A result
// added to the enum must be added to this list too, or its recorded answers are refused.
std::optional<WebRequestResult> ResultNamed(std::string_view name) {
    for (auto result : {WebRequestResult::Success, WebRequestResult::ConnectionError,
                        WebRequestResult::ProtocolError, WebRequestResult::DataProcessingError}) {
        if (name == WebRequestResultName(result)) {
            return result;
        }
    }
    return std::nullopt;
}

// Takes eight numbers in the order ScreenLine writes them; header and frame screen lines share it.
ScreenMetrics ReadScreen(LineReader& line) {
    ScreenMetrics screen;
    screen.Width = line.Integer<int>("the screen width");
    screen.Height = line.Integer<int>("the screen height");
    // Read in separate statements because C++ does not fix the order in which function arguments
    // are evaluated, and each read moves the line on.
    const float x = line.Float("the safe area's x");
    const float y = line.Float("the safe area's y");
    const float w = line.Float("the safe area's width");
    const float h = line.Float("the safe area's height");
    screen.SafeArea = Rect(x, y, w, h);
    const int orientation = line.Integer<int>("the orientation");
    // Checked before the cast, so a number without an orientation of its own does not get into the
    // enum.
    if (orientation < 1 || orientation > 4) {
        line.Fail("the orientation must be 1 to 4");
    }
    screen.Orientation = static_cast<ScreenOrientation>(orientation);
    screen.Dpi = line.Float("the dpi");
    if (screen.Width <= 0 || screen.Height <= 0 || screen.Width > 16384 || screen.Height > 16384) {
        line.Fail("the screen must be 1 to 16384 pixels each way");
    }
    return screen;
}

} // namespace

// Goes through the text once in three stages: header lines until "begin", frames and their events
// until "end", then nothing but blank and comment lines. A fault throws a RecordingError with the
// line's number, so a caller does not get a half-read recording.
Recording Recording::Parse(std::string_view text) {
    Recording recording;
    int number = 0;
    bool begun = false, ended = false;
    bool seenBuild = false, seenClock = false, seenStep = false, seenScreen = false;
    if (text.empty()) {
        // Empty text does not enter the loop, so the missing first line has to be reported here.
        LineReader(text, 1).Fail(std::string("a recording starts with \"") + FirstLine + "\"");
    }
    // Header lines stand before their answer and wait here until the answer line takes them.
    std::vector<WebRequest::Header> headers;
    // The request the headers read so far belong to.
    std::uint64_t headersOf = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const bool lineEnded = end < text.size();
        std::string_view raw = text.substr(0, end);
        // A last line without a line break has end equal to the size; min keeps end + 1 from going
        // past it.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        // Lines ending in CR LF read the same as lines ending in LF.
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        LineReader line(raw, number);
        // A line without its line break may look valid and still be a fragment: "frame 0.5" could
        // be the start of "frame 0.5166667". Only "end" is accepted that way.
        if (!lineEnded && raw != "end") {
            line.Fail("the recording ends inside this line: it was cut short");
        }
        if (number == 1) {
            // Blank lines and comments are skipped further down, so neither may stand before this
            // line.
            if (raw != FirstLine) {
                line.Fail(std::string("a recording starts with \"") + FirstLine + "\"");
            }
            continue;
        }
        // AtEnd is tested first, so front() is not called on an empty line. A comment needs its #
        // in the first column; after a space it would be read as a command.
        if (line.AtEnd() || raw.front() == '#') {
            continue;
        }
        // Stands after the skip above, so blank lines and comments may still follow "end".
        if (ended) {
            line.Fail("text after the end line");
        }
        const std::string_view command = line.Word("a command");
        if (!begun) {
            if (command == "build") {
                // Takes the rest of the line, not a word, so a build may contain spaces.
                recording.Build = line.Rest("the build");
                seenBuild = true;
            } else if (command == "device") {
                recording.Device = std::string(line.Word("the device identifier"));
            } else if (command == "clock") {
                try {
                    recording.StartUtc = DateTime(line.Integer<std::int64_t>("the clock"), DateTimeKind::Utc);
                } catch (const ArgumentOutOfRangeError&) {
                    // Turns the date's own range error into one that names the line.
                    line.Fail("the clock is outside the calendar");
                }
                seenClock = true;
            } else if (command == "step") {
                recording.Step = line.Seconds("the step");
                seenStep = true;
            } else if (command == "seed") {
                recording.Seed = line.Integer<std::uint32_t>("the seed");
            } else if (command == "screen") {
                recording.Screen = ReadScreen(line);
                seenScreen = true;
            } else if (command == "setting") {
                // The key is taken out before the value, in the order of the line; as two
                // arguments of one call their order would be open.
                std::string key(line.Word("the setting's name"));
                recording.Settings.emplace_back(std::move(key), line.Quoted("the setting's value"));
            } else if (command == "store") {
                std::string key(line.Word("the key"));
                const std::string_view kind = line.Word("the kind of value");
                if (kind == "int") {
                    recording.Store.push_back({std::move(key), line.Integer<std::int64_t>("the value")});
                } else if (kind == "string") {
                    recording.Store.push_back({std::move(key), line.Quoted("the value")});
                } else {
                    line.Fail("a stored value is int or string, not '" + std::string(kind) + "'");
                }
            } else if (command == "scene") {
                recording.Scene = std::string(line.Word("the scene"));
            } else if (command == "requests") {
                recording.FirstRequest = line.Integer<std::uint64_t>("the number of requests");
            } else if (command == "begin") {
                // These four lines are required, and the first one missing in this order is named.
                // The other header lines may be absent and leave the fields of Recording as they
                // were constructed.
                const char* missing = !seenBuild    ? "build"
                                      : !seenClock  ? "clock"
                                      : !seenStep   ? "step"
                                      : !seenScreen ? "screen"
                                                    : nullptr;
                if (missing) {
                    line.Fail(std::string("the header has no ") + missing + " line");
                }
                begun = true;
            } else {
                line.Fail("'" + std::string(command) + "' is not a header line (or 'begin' is missing)");
            }
            // Anything left on a header line is a fault, so an extra word is not silently dropped.
            line.ExpectEnd();
            continue;
        }
        if (command == "end") {
            ended = true;
            line.ExpectEnd();
            continue;
        }
        if (command == "frame") {
            RecordedFrame frame;
            // The recorder writes only changes, so a frame starts with the screen and pointer of
            // the one before. Events, actions, answers and the seed belong to a single frame and
            // are not carried over. The first frame takes the header's screen.
            if (!recording.Frames.empty()) {
                const RecordedFrame& last = recording.Frames.back();
                frame.Screen = last.Screen;
                frame.Pressed = last.Pressed;
                frame.Position = last.Position;
            } else {
                frame.Screen = recording.Screen;
            }
            // A bare "frame" took the header's step.
            frame.Step = line.AtEnd() ? recording.Step : line.Seconds("the frame's step");
            recording.Frames.push_back(std::move(frame));
            line.ExpectEnd();
            continue;
        }
        // The lines below change the latest frame, and back() needs one to exist.
        if (recording.Frames.empty()) {
            line.Fail("'" + std::string(command) + "' before the first frame line");
        }
        RecordedFrame& frame = recording.Frames.back();
        if (command == "down" || command == "move") {
            const float x = line.Float("x");
            frame.Position = {x, line.Float("y")};
            // A move leaves the button as it was. After "down 10 20", a "move 12 20" in the next
            // frame means a held pointer at 12, 20; without the press it only hovers there.
            frame.Pressed = frame.Pressed || command == "down";
        } else if (command == "up") {
            // The position stays where the last down or move put it.
            frame.Pressed = false;
        } else if (command == "pause") {
            frame.Events.FocusLost = true;
        } else if (command == "resume") {
            frame.Events.FocusRegained = true;
        } else if (command == "quit") {
            frame.Events.QuitRequested = true;
        } else if (command == "screen") {
            frame.Screen = ReadScreen(line);
        } else if (command == "seed") {
            frame.Seed = line.Integer<std::uint32_t>("the seed");
        } else if (command == "press") {
            // Presses, console lines and screenshots share one list, which keeps the order they
            // have in the text.
            frame.Actions.push_back({RecordedAction::Kind::Press, line.Rest("the path")});
        } else if (command == "console") {
            frame.Actions.push_back({RecordedAction::Kind::Console, line.Rest("the console line")});
        } else if (command == "screenshot") {
            frame.Actions.push_back({RecordedAction::Kind::Screenshot, line.Rest("the file name")});
        } else if (command == "header") {
            const auto of = line.Integer<std::uint64_t>("the request number");
            // Headers of two requests must not mix. Once an answer has emptied the list, the next
            // header may name another request.
            if (!headers.empty() && headersOf != of) {
                line.Fail("a header of request " + std::to_string(of) + " after headers of request " +
                          std::to_string(headersOf));
            }
            headersOf = of;
            std::string name = line.Quoted("the header's name");
            headers.emplace_back(std::move(name), line.Quoted("the header's value"));
        } else if (command == "answer") {
            RecordedAnswer recorded;
            WebRequestAnswer& answer = recorded.Answer;
            answer.Number = line.Integer<std::uint64_t>("the request number");
            // An answer without headers is fine; waiting headers must carry its own number, or
            // they would end up on the wrong answer.
            if (!headers.empty() && headersOf != answer.Number) {
                line.Fail("the answer to request " + std::to_string(answer.Number) +
                          " follows headers of request " + std::to_string(headersOf));
            }
            const std::string_view result = line.Word("the result");
            const auto named = ResultNamed(result);
            if (!named) {
                line.Fail("'" + std::string(result) + "' is not a request result");
            }
            answer.Result = *named;
            answer.Status = line.Integer<long>("the status");
            // A bare - means there was no error. An error whose text is itself - comes in quotes,
            // so the two stay apart.
            if (line.Next() == '-') {
                line.Word("the error");
            } else {
                answer.Error = line.Quoted("the error");
            }
            answer.Body = line.Quoted("the body");
            // The body may be followed by one word, "cut", which says that only its beginning was
            // kept.
            if (!line.AtEnd()) {
                if (line.Word("cut") != "cut") {
                    line.Fail("an answer ends with its body or \"cut\"");
                }
                recorded.Cut = true;
            }
            answer.Headers = std::move(headers);
            // A moved-from vector is valid but its contents are unspecified, so clear makes sure
            // the checks above find it empty.
            headers.clear();
            frame.Answers.push_back(std::move(recorded));
        } else {
            line.Fail("'" + std::string(command) + "' is not a line of a recording");
        }
        line.ExpectEnd();
    }
    if (!ended) {
        // Names the line after the last one read, which is where more text was expected.
        LineReader(std::string_view{}, number + 1)
            .Fail(begun ? "the recording ends without its end line: it was cut short"
                        : "the recording ends inside its header: it was cut short");
    }
    return recording;
}

Recording Recording::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw RecordingError("recording:0: cannot read " + file.string());
    }
    std::error_code error;
    // The size is tested before the buffer is made, so a file over the limit costs no memory. The
    // error_code overload reports failure without throwing a filesystem error.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MaxFileBytes) {
        throw RecordingError("recording:0: " + file.string() +
                             (error ? " cannot be read" : " is larger than ") +
                             (error ? "" : std::to_string(MaxFileBytes / (1024 * 1024)) + " MiB"));
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the text to the bytes that really arrived, so a short read does not leave zero bytes at
    // its end.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text);
}

// Writes lines that Parse accepts, with the four it requires among them, and closes with "begin"
// so that frame lines can follow directly.
std::string Recording::HeaderText() const {
    std::string text = std::string(FirstLine) + "\n";
    text += "build " + Build + "\n";
    // Parse wants a word after "device", so an empty identifier leaves out the line.
    if (!Device.empty()) {
        text += "device " + Device + "\n";
    }
    text += "clock " + std::to_string(StartUtc.Ticks()) + "\n";
    text += "step " + RecordingText::Seconds(Step) + "\n";
    text += "seed " + std::to_string(Seed) + "\n";
    text += "screen " + RecordingText::ScreenLine(Screen) + "\n";
    // Keys stand bare and are read back as a single word, so they must not contain spaces; values
    // are quoted and may.
    for (const auto& [key, value] : Settings) {
        text += "setting " + key + " " + RecordingText::Quote(value) + "\n";
    }
    for (const auto& entry : Store) {
        if (const auto* number = std::get_if<std::int64_t>(&entry.Value)) {
            text += "store " + entry.Key + " int " + std::to_string(*number) + "\n";
        } else {
            text += "store " + entry.Key + " string " +
                    RecordingText::Quote(std::get<std::string>(entry.Value)) + "\n";
        }
    }
    // The scene is read back as one word too, so its name must be free of spaces.
    if (Scene) {
        text += "scene " + *Scene + "\n";
    }
    if (FirstRequest > 0) {
        text += "requests " + std::to_string(FirstRequest) + "\n";
    }
    text += "begin\n";
    return text;
}

namespace RecordingText {

// Expects a span of zero or more. The remainder is padded to seven digits, because its leading
// zeros count: 166667 ticks become "0.0166667", not "0.166667".
std::string Seconds(TimeSpan span) {
    const std::int64_t ticks = span.Ticks();
    std::string fraction = std::to_string(ticks % TimeSpan::TicksPerSecond);
    return std::to_string(ticks / TimeSpan::TicksPerSecond) + "." + std::string(7 - fraction.size(), '0') +
           fraction;
}

// Whatever bytes come in, the result is printable ASCII on one line. Text beyond ASCII is escaped
// byte by byte, so a UTF-8 character of two bytes becomes two \x escapes.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // char may be signed; without the cast, bytes from 0x80 up would be negative and give a
        // wrong index into Hex.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte >= 0x7F) {
            quoted += "\\x";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Number(float value) {
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return error == std::errc() ? std::string(digits, end) : std::string("0");
}

// The order of the fields is the one ReadScreen expects.
std::string ScreenLine(const ScreenMetrics& screen) {
    const Rect& safe = screen.SafeArea;
    return std::to_string(screen.Width) + " " + std::to_string(screen.Height) + " " + Number(safe.x) + " " +
           Number(safe.y) + " " + Number(safe.width) + " " + Number(safe.height) + " " +
           std::to_string(static_cast<int>(screen.Orientation)) + " " + Number(screen.Dpi);
}

bool SameScreen(const ScreenMetrics& a, const ScreenMetrics& b) {
    // Compares the written form, so two screens differ exactly when their lines would, and a
    // change too small to show in the text does not count.
    return ScreenLine(a) == ScreenLine(b);
}

// Headers go first because Parse collects them until it meets the answer line with the same
// number.
std::string AnswerLines(const WebRequestAnswer& answer, std::size_t maxBody) {
    const std::string number = std::to_string(answer.Number);
    std::string lines;
    for (const auto& [name, value] : answer.Headers) {
        lines += "header " + number + " " + Quote(name) + " " + Quote(value) + "\n";
    }
    // A body of exactly maxBody bytes is whole. The limit counts bytes before quoting, so the
    // written text can be longer: a zero byte takes the four characters \x00.
    const bool cut = answer.Body.size() > maxBody;
    lines += "answer " + number + " " + WebRequestResultName(answer.Result) + " " +
             std::to_string(answer.Status) + " " + (answer.Error ? Quote(*answer.Error) : std::string("-")) +
             " " + Quote(std::string_view(answer.Body).substr(0, maxBody)) + (cut ? " cut" : "") + "\n";
    return lines;
}

} // namespace RecordingText

} // namespace vanta
