/*
 * Reads the text of a recording into a Recording and writes the header and the answer lines back
 * out. Parse takes the text line by line and looks up the first word of a line in one of two
 * tables: header lines until "begin", then lines that fill the latest frame. The reader found
 * there takes its words off the line in order, and Parse then refuses a line with words left over.
 * Response headers gather in Reading until an answer line takes them, so they must stand before
 * that answer. The writers must keep the word order of the readers, or a recording no longer reads
 * back.
 */
#include "Recording.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace vanta {

namespace {

constexpr std::string_view Name = "recording";

// Seconds with up to seven decimals, exactly as ticks.
TimeSpan ReadSeconds(LineWords& line, const char* what) {
    // Works on integers throughout, since a float would round the ticks. "0.0166668" splits into 0
    // and "0166668"; the digits add 0, 100000, 60000, 6000, 600, 60 and 8, which makes 166668
    // ticks.
    const std::string_view word = line.Word(what);
    const std::size_t dot = word.find('.');
    const std::string_view whole = word.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : word.substr(dot + 1);
    const auto seconds = ReadInteger<std::int64_t>(whole);
    const bool digits = fraction.find_first_not_of("0123456789") == std::string_view::npos;
    // "5" is accepted and "5." is not. The lines below read *seconds, so they rely on Fail not
    // returning. The upper bound keeps the multiplication far from overflow, at about
    // 36,000,000,000 ticks.
    if (!seconds || *seconds < 0 || *seconds > 3600 || fraction.size() > 7 || !digits ||
        (dot != std::string_view::npos && fraction.empty())) {
        line.Fail(std::string(what) + " '" + std::string(word) +
                  "' is not seconds from 0 to 3600 with up to 7 decimals");
    }
    std::int64_t ticks = *seconds * TimeSpan::TicksPerSecond;
    std::int64_t scale = TimeSpan::TicksPerSecond;
    // After the seventh digit the scale is 1, a single tick; an eighth digit would be multiplied
    // by 0 and lost, which is why longer fractions are refused above.
    for (char c : fraction) {
        scale /= 10;
        ticks += (c - '0') * scale;
    }
    return TimeSpan::FromTicks(ticks);
}

// Compares with the names the writer uses, so the two directions cannot drift apart. A result
// added to the enum must join this list too, or its answers can be written but not read.
std::optional<WebRequestResult> ResultNamed(std::string_view name) {
    for (auto result : {WebRequestResult::Success, WebRequestResult::ConnectionError,
                        WebRequestResult::ProtocolError, WebRequestResult::DataProcessingError}) {
        if (name == WebRequestResultName(result)) {
            return result;
        }
    }
    return std::nullopt;
}

ScreenMetrics ReadScreen(LineWords& line) {
    ScreenMetrics screen;
    screen.Width = line.Integer<int>("the screen width");
    screen.Height = line.Integer<int>("the screen height");
    // Each number is read in a statement of its own: the order in which function arguments are
    // evaluated is unspecified, and reading them inside the Rect call could swap them.
    const float x = line.Float("the safe area's x");
    const float y = line.Float("the safe area's y");
    const float w = line.Float("the safe area's width");
    const float h = line.Float("the safe area's height");
    screen.SafeArea = Rect(x, y, w, h);
    const int orientation = line.Integer<int>("the orientation");
    // Checked while still an int, so that the cast below yields only the values 1 to 4.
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

Vector2 ReadPoint(LineWords& line) {
    const float x = line.Float("x");
    return {x, line.Float("y")};
}

void ReadClock(Recording& recording, LineWords& line) {
    const auto ticks = line.Integer<std::int64_t>("the clock");
    // The DateTime constructor throws for ticks outside its range; turning that into a line error
    // tells the reader which line is bad.
    try {
        recording.StartUtc = DateTime(ticks, DateTimeKind::Utc);
    } catch (const ArgumentOutOfRangeError&) {
        line.Fail("the clock is outside the calendar");
    }
}

void ReadStored(Recording& recording, LineWords& line) {
    std::string key(line.Word("the key"));
    const std::string_view kind = line.Word("the kind of value");
    // The kind picks the type held in the entry's value, a 64-bit integer or a string, and
    // HeaderText picks the word back from that type.
    if (kind == "int") {
        recording.Store.push_back({std::move(key), line.Integer<std::int64_t>("the value")});
    } else if (kind == "string") {
        recording.Store.push_back({std::move(key), line.Quoted("the value")});
    } else {
        line.Fail("a stored value is int or string, not '" + std::string(kind) + "'");
    }
}

// What the lines read so far make.
struct Reading {
    Recording Out;
    // The headers of the next answer, and the request they belong to.
    std::vector<WebRequest::Header> Headers;
    // Means something only while Headers is not empty. 0 is a real request number, so the number
    // alone cannot say that no headers are waiting.
    std::uint64_t HeadersOf = 0;
};

void ReadHeader(Reading& reading, RecordedFrame&, LineWords& line) {
    const auto of = line.Integer<std::uint64_t>("the request number");
    // Headers of two requests cannot be mixed: after "header 0 ..." a "header 1 ..." fails until
    // an answer to request 0 has taken the first ones.
    if (!reading.Headers.empty() && reading.HeadersOf != of) {
        line.Fail("a header of request " + std::to_string(of) + " after headers of request " +
                  std::to_string(reading.HeadersOf));
    }
    reading.HeadersOf = of;
    std::string name = line.Quoted("the header's name");
    reading.Headers.emplace_back(std::move(name), line.Quoted("the header's value"));
}

void ReadAnswer(Reading& reading, RecordedFrame& frame, LineWords& line) {
    RecordedAnswer recorded;
    WebRequestAnswer& answer = recorded.Answer;
    answer.Number = line.Integer<std::uint64_t>("the request number");
    if (!reading.Headers.empty() && reading.HeadersOf != answer.Number) {
        line.Fail("the answer to request " + std::to_string(answer.Number) + " follows headers of request " +
                  std::to_string(reading.HeadersOf));
    }
    const std::string_view result = line.Word("the result");
    const auto named = ResultNamed(result);
    if (!named) {
        line.Fail("'" + std::string(result) + "' is not a request result");
    }
    answer.Result = *named;
    answer.Status = line.Integer<long>("the status");
    // An error text is always in quotes, so a bare dash can only mean that there was none. An
    // empty error, written as two quotes, stays distinct from no error, and an error that is
    // itself a dash is quoted.
    if (line.Next() == '-') {
        line.Word("the error");
    } else {
        answer.Error = line.Quoted("the error");
    }
    answer.Body = line.Quoted("the body");
    if (!line.AtEnd()) {
        if (line.Word("cut") != "cut") {
            line.Fail("an answer ends with its body or \"cut\"");
        }
        recorded.Cut = true;
    }
    answer.Headers = std::move(reading.Headers);
    // A vector that was moved from has unspecified contents, and the checks on waiting headers
    // depend on it being empty.
    reading.Headers.clear();
    frame.Answers.push_back(std::move(recorded));
}

// A frame line: the frame keeps the screen and the pointer of the one before.
void StartFrame(Recording& recording, LineWords& line) {
    RecordedFrame frame;
    if (!recording.Frames.empty()) {
        // The reference into Frames is used only before the push_back below, which may move the
        // frames elsewhere.
        const RecordedFrame& last = recording.Frames.back();
        // Only the screen and pointer carry over; seed, events, actions and answers start empty.
        // After "down 540 300" in one frame, a next frame without pointer lines is still pressed
        // at 540, 300.
        frame.Screen = last.Screen;
        frame.Pressed = last.Pressed;
        frame.Position = last.Position;
    } else {
        frame.Screen = recording.Screen;
    }
    // A bare "frame" can count on the header's step, since "begin" is refused without a step line.
    frame.Step = line.AtEnd() ? recording.Step : ReadSeconds(line, "the frame's step");
    recording.Frames.push_back(std::move(frame));
}

// The lines of the header by their first word; "begin" needs those marked required before it.
struct HeaderLine {
    std::string_view Name;
    bool Required;
    // A plain function pointer: the lambdas in the table capture nothing, so they convert to it
    // and the table can be constexpr.
    void (*Read)(Recording&, LineWords&);
};

// A repeated "setting" or "store" line adds an entry, while any other repeated line replaces the
// earlier value. A new kind of line also needs its place in HeaderText.
constexpr HeaderLine HeaderLines[] = {
    {"build", true, [](Recording& r, LineWords& line) { r.Build = line.Rest("the build"); }},
    {"device", false,
     [](Recording& r, LineWords& line) { r.Device = std::string(line.Word("the device identifier")); }},
    {"clock", true, ReadClock},
    {"step", true, [](Recording& r, LineWords& line) { r.Step = ReadSeconds(line, "the step"); }},
    {"seed", false, [](Recording& r, LineWords& line) { r.Seed = line.Integer<std::uint32_t>("the seed"); }},
    {"screen", true, [](Recording& r, LineWords& line) { r.Screen = ReadScreen(line); }},
    {"setting", false,
     [](Recording& r, LineWords& line) {
         std::string key(line.Word("the setting's name"));
         r.Settings.emplace_back(std::move(key), line.Quoted("the setting's value"));
     }},
    {"store", false, ReadStored},
    {"scene", false, [](Recording& r, LineWords& line) { r.Scene = std::string(line.Word("the scene")); }},
    {"requests", false,
     [](Recording& r, LineWords& line) {
         r.FirstRequest = line.Integer<std::uint64_t>("the number of requests");
     }},
};

// The lines that belong to the frame line before them, by their first word.
struct FrameLine {
    std::string_view Name;
    void (*Read)(Reading&, RecordedFrame&, LineWords&);
};

// Lines apply in the order they stand, so "down" and then "up" in one frame leaves it not pressed,
// at the point of the "down". Presses, console lines and screenshots share one list, which keeps
// their order among each other.
constexpr FrameLine FrameLines[] = {
    {"down",
     [](Reading&, RecordedFrame& f, LineWords& line) {
         f.Position = ReadPoint(line);
         f.Pressed = true;
     }},
    {"move", [](Reading&, RecordedFrame& f, LineWords& line) { f.Position = ReadPoint(line); }},
    {"up", [](Reading&, RecordedFrame& f, LineWords&) { f.Pressed = false; }},
    {"pause", [](Reading&, RecordedFrame& f, LineWords&) { f.Events.FocusLost = true; }},
    {"resume", [](Reading&, RecordedFrame& f, LineWords&) { f.Events.FocusRegained = true; }},
    {"quit", [](Reading&, RecordedFrame& f, LineWords&) { f.Events.QuitRequested = true; }},
    {"screen", [](Reading&, RecordedFrame& f, LineWords& line) { f.Screen = ReadScreen(line); }},
    {"seed",
     [](Reading&, RecordedFrame& f, LineWords& line) { f.Seed = line.Integer<std::uint32_t>("the seed"); }},
    {"press",
     [](Reading&, RecordedFrame& f, LineWords& line) {
         f.Actions.push_back({RecordedAction::Kind::Press, line.Rest("the path")});
     }},
    {"console",
     [](Reading&, RecordedFrame& f, LineWords& line) {
         f.Actions.push_back({RecordedAction::Kind::Console, line.Rest("the console line")});
     }},
    {"screenshot",
     [](Reading&, RecordedFrame& f, LineWords& line) {
         f.Actions.push_back({RecordedAction::Kind::Screenshot, line.Rest("the file name")});
     }},
    {"header", ReadHeader},
    {"answer", ReadAnswer},
};

// Returns a pointer into the table itself, not a copy, so that Parse can work out the entry's
// index from it; nullptr when no entry has the name.
template <typename Kind, std::size_t N> const Kind* Find(const Kind (&table)[N], std::string_view name) {
    for (const Kind& kind : table) {
        if (kind.Name == name) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace

Recording Recording::Parse(std::string_view text) {
    // No bound on a line: a stored value or an answer's body fills one; the file's bound holds.
    LineReader lines(Name, text);
    if (text.empty()) {
        throw LineError(Name, 1, std::string("a recording starts with \"") + FirstLine + "\"");
    }
    Reading reading;
    Recording& recording = reading.Out;
    // Runs parallel to HeaderLines: seen[i] belongs to HeaderLines[i].
    bool seen[std::size(HeaderLines)] = {};
    bool begun = false, ended = false;
    while (lines.Next()) {
        // A line without its line break may have lost its tail and still look valid: "frame
        // 0.0171234" cut to "frame 0.01" would give a wrong step. "end" is let through because it
        // is complete as it stands.
        if (!lines.Ended() && lines.Line() != "end") {
            lines.Fail("the recording ends inside this line: it was cut short");
        }
        // Comes before comments are skipped, so not even a comment may precede the first line.
        if (lines.Number() == 1) {
            if (lines.Line() != FirstLine) {
                lines.Fail(std::string("a recording starts with \"") + FirstLine + "\"");
            }
            continue;
        }
        LineWords line = lines.Words();
        // AtEnd is asked first, so front() is not called on an empty line. Standing before the
        // check on ended, this also allows blank lines and comments after "end".
        if (line.AtEnd() || lines.Line().front() == '#') {
            continue;
        }
        if (ended) {
            line.Fail("text after the end line");
        }
        const std::string_view command = line.Word("a command");
        if (!begun) {
            if (command == "begin") {
                for (std::size_t i = 0; i < std::size(HeaderLines); ++i) {
                    if (HeaderLines[i].Required && !seen[i]) {
                        line.Fail("the header has no " + std::string(HeaderLines[i].Name) + " line");
                    }
                }
                begun = true;
            } else {
                const HeaderLine* kind = Find(HeaderLines, command);
                if (!kind) {
                    line.Fail("'" + std::string(command) + "' is not a header line (or 'begin' is missing)");
                }
                kind->Read(recording, line);
                // The distance from the start of the table is the index of the entry.
                seen[kind - HeaderLines] = true;
            }
        } else if (command == "end") {
            ended = true;
        } else if (command == "frame") {
            StartFrame(recording, line);
        } else {
            // Guards the Frames.back() below, which is undefined on an empty vector.
            if (recording.Frames.empty()) {
                line.Fail("'" + std::string(command) + "' before the first frame line");
            }
            const FrameLine* kind = Find(FrameLines, command);
            if (!kind) {
                line.Fail("'" + std::string(command) + "' is not a line of a recording");
            }
            kind->Read(reading, recording.Frames.back(), line);
        }
        line.ExpectEnd();
    }
    // Catches a text cut exactly between two lines, where every line left is whole and the check
    // for an unfinished line finds nothing.
    if (!ended) {
        lines.Fail(begun ? "the recording ends without its end line: it was cut short"
                         : "the recording ends inside its header: it was cut short");
    }
    // The move is spelled out because Out is a member of a local, which a return statement would
    // otherwise copy, frames and all.
    return std::move(reading.Out);
}

Recording Recording::Load(const std::filesystem::path& file) {
    // Binary mode keeps line breaks untranslated, so the bytes read agree with the file size asked
    // for below.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw LineError(Name, 0, "cannot read " + file.string());
    }
    std::error_code error;
    // The overload with an error code does not throw for a failed query, so the failure can be
    // reported as a LineError like the others.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MaxFileBytes) {
        throw LineError(Name, 0,
                        file.string() + (error ? " cannot be read"
                                               : " is larger than " +
                                                     std::to_string(MaxFileBytes / (1024 * 1024)) + " MiB"));
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Keeps only what was really read, should the file have become shorter since its size was
    // taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text);
}

std::string Recording::HeaderText() const {
    std::string text = std::string(FirstLine) + "\n";
    text += "build " + Build + "\n";
    // Left out when empty, as are a missing scene and a request count of 0 below: Parse leaves
    // those fields at the same defaults.
    if (!Device.empty()) {
        text += "device " + Device + "\n";
    }
    text += "clock " + std::to_string(StartUtc.Ticks()) + "\n";
    text += "step " + RecordingText::Seconds(Step) + "\n";
    text += "seed " + std::to_string(Seed) + "\n";
    text += "screen " + RecordingText::ScreenLine(Screen) + "\n";
    for (const auto& [key, value] : Settings) {
        // Only the value is quoted. The key is read back as a single word, so it must not contain
        // blanks.
        text += "setting " + key + " " + QuoteText(value) + "\n";
    }
    for (const auto& entry : Store) {
        if (const auto* number = std::get_if<std::int64_t>(&entry.Value)) {
            text += "store " + entry.Key + " int " + std::to_string(*number) + "\n";
        } else {
            text += "store " + entry.Key + " string " + QuoteText(std::get<std::string>(entry.Value)) + "\n";
        }
    }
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

std::string Seconds(TimeSpan span) {
    const std::int64_t ticks = span.Ticks();
    // The remainder loses its leading zeros and gets them back below: 166668 ticks give "166668",
    // six digits, so one zero is added for "0.0166668". The span must not be negative, or a minus
    // sign would end up in the fraction.
    std::string fraction = std::to_string(ticks % TimeSpan::TicksPerSecond);
    return std::to_string(ticks / TimeSpan::TicksPerSecond) + "." + std::string(7 - fraction.size(), '0') +
           fraction;
}

std::string Number(float value) {
    char digits[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale: 0.1f becomes "0.1".
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return error == std::errc() ? std::string(digits, end) : std::string("0");
}

std::string ScreenLine(const ScreenMetrics& screen) {
    const Rect& safe = screen.SafeArea;
    return std::to_string(screen.Width) + " " + std::to_string(screen.Height) + " " + Number(safe.x) + " " +
           Number(safe.y) + " " + Number(safe.width) + " " + Number(safe.height) + " " +
           std::to_string(static_cast<int>(screen.Orientation)) + " " + Number(screen.Dpi);
}

bool SameScreen(const ScreenMetrics& a, const ScreenMetrics& b) {
    // Comparing the written form means that two screens differ exactly when their recorded lines
    // would.
    return ScreenLine(a) == ScreenLine(b);
}

std::string AnswerLines(const WebRequestAnswer& answer, std::size_t maxBody) {
    const std::string number = std::to_string(answer.Number);
    std::string lines;
    // Headers go first because ReadAnswer takes those already waiting when it meets the answer
    // line.
    for (const auto& [name, value] : answer.Headers) {
        lines += "header " + number + " " + QuoteText(name) + " " + QuoteText(value) + "\n";
    }
    // The bound counts bytes before quoting, so escapes can make the line longer. With maxBody 4,
    // "abcdef" is written as "abcd" and marked cut, while "abcd" is whole and gets no mark.
    const bool cut = answer.Body.size() > maxBody;
    lines += "answer " + number + " " + WebRequestResultName(answer.Result) + " " +
             std::to_string(answer.Status) + " " +
             (answer.Error ? QuoteText(*answer.Error) : std::string("-")) + " " +
             QuoteText(std::string_view(answer.Body).substr(0, maxBody)) + (cut ? " cut" : "") + "\n";
    return lines;
}

} // namespace RecordingText

} // namespace vanta
