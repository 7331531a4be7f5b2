/*
 * Reads the arguments in one pass from left to right, then checks the combinations once every
 * option is known. Each fault leaves through Fail as an ArgumentError, so a caller gets a complete
 * result or none. The loop and the `value` lambda share the index `i`, which is how an option
 * takes the word after it. An option given twice keeps its last value.
 */
#include "CommandLine.h"

#include "platform/core/Errors.h"

#include <charconv>
#include <cmath>

namespace {

[[noreturn]] void Fail(const std::string& message) {
    throw vanta::ArgumentError(message);
}

double ParseSeconds(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "5s" is caught by the end check.
    // It also accepts "inf" and "nan", and a NaN would pass `value < 0`, hence the isfinite test.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
        Fail("--seconds needs a number of seconds of zero or more, not '" + text + "'");
    }
    return value;
}

int ParseDimension(const std::string& text, const std::string& whole) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0 ||
        value > 16384) {
        Fail("--screen needs WIDTHxHEIGHT in pixels, such as 1080x1920, not '" + whole + "'");
    }
    return value;
}

} // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool screenGiven = false;
    std::size_t i = 0;
    // `prefs` is a command only as the first word; anywhere else it ends up as an unknown option.
    if (!arguments.empty() && arguments[0] == "prefs") {
        line.What = Command::Prefs;
        i = 1;
    }
    // Moves `i` onto the value, so the loop's own increment then steps past it. The word is taken
    // as it stands, even with a leading dash, which lets --script take "-". The reference points
    // into `arguments`.
    auto value = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= arguments.size()) {
            Fail(option + " needs a value");
        }
        return arguments[++i];
    };
    for (; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad option later in the line still throws.
            line.What = Command::Help;
        } else if (argument == "--data-dir") {
            line.DataDir = value(argument);
        } else if (line.What == Command::Prefs) {
            // The order of the branches sets what prefs accepts: help and --data-dir are tested
            // above, and whatever gets this far is refused.
            Fail("prefs takes only --data-dir, not '" + argument + "'");
        } else if (argument == "--headless") {
            line.Headless = true;
        } else if (argument == "--settings") {
            line.SettingsFile = value(argument);
        } else if (argument == "--assets") {
            line.AssetsDir = value(argument);
        } else if (argument == "--autoplay") {
            line.Autoplay = true;
        } else if (argument == "--script") {
            line.ScriptFile = value(argument);
        } else if (argument == "--seconds") {
            line.Seconds = ParseSeconds(value(argument));
        } else if (argument == "--screen") {
            const std::string& screen = value(argument);
            // "1080x1920" splits at index 4 into "1080" and "1920". With "1080x1920x2" the second
            // part is "1920x2", which ParseDimension refuses for its trailing text.
            auto x = screen.find('x');
            if (x == std::string::npos) {
                Fail("--screen needs WIDTHxHEIGHT in pixels, such as 1080x1920, not '" + screen + "'");
            }
            line.ScreenWidth = ParseDimension(screen.substr(0, x), screen);
            line.ScreenHeight = ParseDimension(screen.substr(x + 1), screen);
            // The size fields have defaults, so they alone cannot tell whether --screen was given;
            // the replay check below needs to know.
            screenGiven = true;
        } else if (argument == "--record") {
            line.RecordFile = value(argument);
        } else if (argument == "--replay") {
            line.ReplayFile = value(argument);
        } else if (argument == "--audio-out") {
            line.AudioOut = value(argument);
        } else if (argument == "--window") {
            line.Window = true;
        } else if (argument == "--renderer") {
            const std::string& renderer = value(argument);
            if (renderer != "gl" && renderer != "sdl") {
                Fail("--renderer is gl or sdl, not '" + renderer + "'");
            }
            line.Draw = renderer == "gl" ? Renderer::Gl : Renderer::Sdl;
        } else {
            Fail("unknown option '" + argument + "'");
        }
    }
    // Checked after the loop so that the order of the options does not matter.
    if (line.Window && !line.ReplayFile) {
        Fail("--window is for --replay; a run without --headless opens a window anyway");
    }
    // A replay is the recorded run: it takes nothing else that would change it.
    if (line.ReplayFile && (line.ScriptFile || line.Autoplay || line.SettingsFile || line.Seconds ||
                            line.RecordFile || screenGiven)) {
        Fail(
            "--replay takes only --data-dir, --assets, --audio-out, --renderer and --window (or --headless)");
    }
    if (line.ReplayFile && !line.Window) {
        line.Headless = true;
    }
    return line;
}

const char* CommandLine::Usage() {
    return "usage: carvella [--headless] [--data-dir DIR] [--settings FILE] [--script FILE|-] [--seconds S]\n"
           "                [--screen WxH] [--autoplay] [--assets DIR] [--record FILE] [--audio-out FILE]\n"
           "                [--renderer gl|sdl]\n"
           "       carvella --replay FILE [--window] [--data-dir DIR] [--audio-out FILE] [--renderer "
           "gl|sdl]\n"
           "       carvella prefs [--data-dir DIR]\n";
}
