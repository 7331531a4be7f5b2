/*
 * Turns the bodies and queries of the game's posts into events, log entries and crash reports.
 * Statistics are a JSON array read item by item. Log and crash posts share one path: SplitLogBody
 * separates an optional JSON header from the text, BuildOf and Member take fields from the header,
 * and the rest is cut by line breaks. Fields that are absent or of an unusable kind become
 * nullopt, whereas a malformed statistics post is rejected whole.
 */
#include "tools/collector/Received.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace collector {

namespace {

// The leading line break makes the heading match only at the start of a line, and not on the
// text's very first line.
const std::string RecordingHeading = "\nRecording of the level:\n";

// Fractions are cut toward zero, so 59.9 gives 59. Text must be a number from end to end: "12" is
// read, while "12a", " 12" and "" give nullopt.
std::optional<std::int64_t> Integer(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        return static_cast<std::int64_t>(value.get<double>());
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return number;
        }
    }
    return std::nullopt;
}

// A number becomes its JSON spelling, so an id sent as 123 and one sent as "123" read the same.
std::optional<std::string> Text(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number()) {
        return value.dump();
    }
    return std::nullopt;
}

std::optional<std::string> Member(const nlohmann::json& object, const std::string& name) {
    const auto found = object.find(name);
    return found == object.end() ? std::nullopt : Text(*found);
}

// The header block of a remote-log body (a JSON object, a blank line after it) and the text after
// it; a body without one is all text.
struct LogBody {
    nlohmann::json Header = nlohmann::json::object();
    std::string Text;
};

LogBody SplitLogBody(const std::string& body) {
    LogBody split;
    split.Text = body;
    if (body.empty() || body[0] != '{') {
        return split;
    }
    // A JSON string holds no raw line break, so the first "}" before a blank line ends the block.
    const std::size_t end = body.find("}\n\n");
    if (end == std::string::npos) {
        return split;
    }
    // With exceptions turned off, bad JSON yields a discarded value, which is not an object; the
    // whole body then stays as text.
    auto header = nlohmann::json::parse(body.substr(0, end + 1), nullptr, false);
    if (!header.is_object()) {
        return split;
    }
    split.Header = std::move(header);
    // Skips the brace and the two line breaks, three characters in all.
    split.Text = body.substr(end + 3);
    return split;
}

std::string WithoutTrailingLineBreaks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// The header's "build" wins over its "version", and the query's "version" is the last resort.
std::optional<std::string> BuildOf(const HttpRequest& request, const nlohmann::json& header) {
    if (auto build = Member(header, "build")) {
        return build;
    }
    if (auto version = Member(header, "version")) {
        return version;
    }
    return request.Query("version");
}

} // namespace

// One item that is no object or lacks a textual "type" discards the whole post, while an empty
// array gives an empty list.
std::optional<std::vector<StatisticsEvent>> ReadStatisticsEvents(const std::string& body) {
    const auto posted = nlohmann::json::parse(body, nullptr, false);
    if (!posted.is_array()) {
        return std::nullopt;
    }
    std::vector<StatisticsEvent> events;
    for (const auto& item : posted) {
        if (!item.is_object()) {
            return std::nullopt;
        }
        StatisticsEvent event;
        bool typed = false;
        for (const auto& [key, value] : item.items()) {
            // Without a '/', find gives npos and the whole key is the name.
            const std::string name = key.substr(0, key.find('/'));
            if (name == "type" && value.is_string()) {
                event.Type = value.get<std::string>();
                typed = true;
            } else if (name == "uid") {
                event.Uid = Text(value);
            } else if (name == "version") {
                event.Build = Text(value);
            } else if (name == "reason") {
                event.Reason = Text(value);
            } else if (name == "session_id") {
                event.SessionId = Integer(value);
            } else if (name == "session_duration") {
                event.Duration = Integer(value);
            } else if (name == "fps") {
                event.Fps = Integer(value);
            } else if (name == "last_played_level_id") {
                event.Level = Integer(value);
            }
        }
        if (!typed) {
            return std::nullopt;
        }
        events.push_back(std::move(event));
    }
    return events;
}

bool IsCrashReport(const HttpRequest& request) {
    // A request without a "type" compares unequal, so it is no crash.
    return request.Query("type") == "crash";
}

RemoteLogEntry ReadRemoteLogEntry(const HttpRequest& request) {
    const LogBody body = SplitLogBody(request.Body);
    RemoteLogEntry entry;
    entry.Title = request.Query("type").value_or("");
    entry.Uid = request.Query("uid");
    entry.Build = BuildOf(request, body.Header);
    entry.Platform = Member(body.Header, "platform");
    entry.LogType = Member(body.Header, "logtype");
    const std::size_t lineEnd = body.Text.find('\n');
    entry.Message = body.Text.substr(0, lineEnd);
    // A text of a single line is all message and leaves the stack empty.
    if (lineEnd != std::string::npos) {
        entry.Stack = WithoutTrailingLineBreaks(body.Text.substr(lineEnd + 1));
    }
    return entry;
}

CrashReport ReadCrashReport(const HttpRequest& request) {
    const LogBody body = SplitLogBody(request.Body);
    CrashReport report;
    report.Uid = request.Query("uid");
    report.Build = BuildOf(request, body.Header);
    report.Platform = Member(body.Header, "platform");
    report.Scene = Member(body.Header, "scene");
    if (const auto level = body.Header.find("level"); level != body.Header.end()) {
        report.Level = Integer(*level);
    }
    const std::string& text = body.Text;
    std::size_t lineEnd = text.find('\n');
    std::string what = text.substr(0, lineEnd);
    if (what.starts_with("Crash: ")) {
        what.erase(0, 7);
    }
    while (!what.empty() && what.back() == ' ') {
        what.pop_back();
    }
    report.What = std::move(what);
    // The stack runs to the first blank line, after which come the log lines and the recording.
    if (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 1;
        // The search starts at the break that ends the first line, so a blank line right after it
        // means an empty stack: in "Crash: X\n\nlog", start is 9 and blank is 8, giving a length
        // of 8 + 1 - 9 = 0.
        const std::size_t blank = text.find("\n\n", start > 0 ? start - 1 : 0);
        report.Stack = WithoutTrailingLineBreaks(
            text.substr(start, blank == std::string::npos ? std::string::npos : blank + 1 - start));
    }
    report.HasRecording = text.find(RecordingHeading) != std::string::npos;
    return report;
}

std::optional<std::string> CrashRecording(const std::string& body) {
    const std::size_t start = body.find(RecordingHeading);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    std::string recording = body.substr(start + RecordingHeading.size());
    for (std::size_t at = 0; at < recording.size();) {
        const std::size_t end = recording.find('\n', at);
        // The whole line must be "end"; one that merely begins with it is part of the recording.
        if (recording.compare(at, end == std::string::npos ? std::string::npos : end - at, "end") == 0) {
            // Keeps "end" and one line break, dropping what follows. If the body stops right after
            // "end", this lengthens the text by one character, which the next line fills.
            recording.resize(at + 4);
            recording[at + 3] = '\n';
            break;
        }
        at = end == std::string::npos ? recording.size() : end + 1;
    }
    return recording;
}

} // namespace collector
