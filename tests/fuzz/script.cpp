// An input script: any text either parses into commands that carry what their kind needs, or
// fails with a script error naming a line.
#include "app/drivers/Script.h"

#include "platform/core/LineReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The count each kind must carry exactly: a Drag with four numbers or a Tap with three makes the
// entry point below abort.
std::size_t NumbersOf(ScriptCommand::Kind kind) {
    switch (kind) {
    case ScriptCommand::Kind::Wait:
        return 1;
    case ScriptCommand::Kind::Tap:
    case ScriptCommand::Kind::Down:
    case ScriptCommand::Kind::Move:
        return 2;
    case ScriptCommand::Kind::Drag:
        return 5;
    // Kinds not named above must carry no numbers, so a new kind that takes some needs its own
    // case here.
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        int lastLine = 0;
        for (const ScriptCommand& command : Script::Parse(text)) {
            // Lines must strictly rise from 1, so two commands sharing a line abort too.
            if (command.Numbers.size() != NumbersOf(command.What) || command.Line <= lastLine) {
                std::abort();
            }
            for (float number : command.Numbers) {
                if (!std::isfinite(number)) {
                    std::abort();
                }
            }
            lastLine = command.Line;
        }
    } catch (const vanta::LineError& error) {
        // Searching back from position 0 matches only a prefix. Other exception types are not
        // caught and end the run.
        if (std::string(error.what()).rfind("script:", 0) != 0) {
            std::abort();
        }
    }
    return 0;
}
