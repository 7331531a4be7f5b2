#pragma once
// Requests shaped as the game sends them, for the collector's tests.
#include "tools/collector/HttpRequest.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <string>

namespace collectortest {

inline std::string Encoded(const std::string& text) {
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

// A statistics post of one event, the common parameters the game adds included.
inline collector::HttpRequest Event(const std::string& uid, const std::string& build,
                                    nlohmann::ordered_json event) {
    event["version/pd16"] = build;
    event["uid"] = uid;
    if (!event.contains("last_played_level_id/ui32")) {
        event["last_played_level_id/ui32"] = 0;
    }
    return {
        "POST", "/event", {{"Content-Type", "text/plain"}}, nlohmann::ordered_json::array({event}).dump()};
}

// A remote-log post: the header block, a blank line, the message and its stack.
inline collector::HttpRequest Log(const std::string& uid, const std::string& build,
                                  const std::string& platform, const std::string& logType,
                                  const std::string& title, const std::string& stack) {
    return {"POST",
            "/addlog?v=2&project=Daxcarvella&type=" + Encoded(title) + "&uid=" + uid,
            {{"Content-Type", "text/plain"}},
            "{\"build\": \"" + build + "\",\n\"platform\": \"" + platform + "\",\n\"logtype\": \"" + logType +
                "\"\n}\n\n" + title + "\n" + stack};
}

inline const std::string Recording =
    "recording 1\nbuild 1.0.0\nscene GameLevel_2\nbegin\nframe\nconsole crash segv\nend\n";

// A crash report as the next start sends it, with the recording of its level when given.
inline collector::HttpRequest Crash(const std::string& uid, const std::string& build,
                                    const std::string& platform, int level, const std::string& what,
                                    const std::string& recording = Recording) {
    std::string body = "{\"build\": \"" + build + "\",\n\"platform\": \"" + platform + "\",\n\"level\": \"" +
                       std::to_string(level) + "\",\n\"scene\": \"GameLevel_" + std::to_string(level + 1) +
                       "\"\n}\n\nCrash: " + what +
                       " \ncarvella: vanta::Engine::Run()+0x2a\ncarvella: main+0x51\n\n"
                       "Last log lines:\n[Error] something before\n";
    if (!recording.empty()) {
        body += "\nRecording of the level:\n" + recording;
    }
    return {"POST",
            "/addlog?v=2&project=Daxcarvella&type=crash&uid=" + uid,
            {{"Content-Type", "text/plain"}},
            body};
}

} // namespace collectortest
