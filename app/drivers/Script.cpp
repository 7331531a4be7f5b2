/*
 * Turns script text into a list of commands, with the syntax of the whole script checked before
 * any command runs. Load fetches the text, Parse cuts it into lines, and Read matches each line
 * against the table in Commands, which also drives the argument checks and the usage shown in
 * errors. The first bad line throws, so no partial list is returned.
 */
#include "app/drivers/Script.h"

#include "platform/core/Errors.h"
#include "platform/core/FileContents.h"
#include "platform/core/LineReader.h"

#include <iostream>
#include <iterator>
#include <map>

namespace {

using Kind = ScriptCommand::Kind;

// A command has one of two shapes: with Text set it takes the rest of the line and Numbers is not
// looked at, otherwise it takes exactly Numbers numeric words.
struct Syntax {
    Kind What;
    // Usage shown in errors; the number of words after the command for numeric ones.
    const char* Usage;
    int Numbers;
    // Takes the rest of the line as one text.
    bool Text;
};

const std::map<std::string, Syntax, std::less<>>& Commands() {
    static const std::map<std::string, Syntax, std::less<>> commands{
        {"wait", {Kind::Wait, "wait SECONDS", 1, false}},
        {"tap", {Kind::Tap, "tap X Y", 2, false}},
        {"down", {Kind::Down, "down X Y", 2, false}},
        {"move", {Kind::Move, "move X Y", 2, false}},
        {"up", {Kind::Up, "up", 0, false}},
        {"drag", {Kind::Drag, "drag X1 Y1 X2 Y2 SECONDS", 5, false}},
        {"press", {Kind::Press, "press PATH", 0, true}},
        {"pause", {Kind::Pause, "pause", 0, false}},
        {"resume", {Kind::Resume, "resume", 0, false}},
        {"console", {Kind::Console, "console COMMAND ARGS...", 0, true}},
        {"screenshot", {Kind::Screenshot, "screenshot FILE", 0, true}},
        {"quit", {Kind::Quit, "quit", 0, false}},
    };
    return commands;
}

// Returns a view into `text`, empty when there are only blanks. For "  tap 1 2\r" the first kept
// index is 2 and the last is 8, so 8 - 2 + 1 = 7 characters remain and the CR of a CRLF line is
// gone.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n\f\v";
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

ScriptCommand Read(vanta::LineWords& words, int line) {
    const std::string name(words.Word("a command"));
    const auto found = Commands().find(name);
    if (found == Commands().end()) {
        // The code counts on Fail not returning, since `found` is dereferenced next.
        words.Fail("unknown command '" + name + "'");
    }
    const Syntax& syntax = found->second;
    ScriptCommand command{syntax.What, line, {}, {}};
    if (syntax.Text) {
        if (words.AtEnd()) {
            words.Fail(name + " needs an argument (" + syntax.Usage + ")");
        }
        command.Text = words.Rest(syntax.Usage);
        return command;
    }
    // The words are counted before they are converted, so "tap 1 x 3" is told about its three
    // arguments rather than about the "x".
    std::vector<std::string_view> list;
    while (!words.AtEnd()) {
        list.push_back(words.Word(syntax.Usage));
    }
    if (static_cast<int>(list.size()) != syntax.Numbers) {
        words.Fail(name + " takes " + std::to_string(syntax.Numbers) + " argument" +
                   (syntax.Numbers == 1 ? "" : "s") + ", not " + std::to_string(list.size()) + " (" +
                   syntax.Usage + ")");
    }
    for (const std::string_view word : list) {
        const auto number = vanta::ReadFloat(word);
        if (!number) {
            words.Fail("'" + std::string(word) + "' is not a number (" + syntax.Usage + ")");
        }
        command.Numbers.push_back(*number);
    }
    // In both timed commands the seconds come last. `timed` has to be tested first, because a
    // command such as `up` has no numbers and back() on an empty vector is undefined.
    const bool timed = syntax.What == Kind::Wait || syntax.What == Kind::Drag;
    if (timed && command.Numbers.back() < 0) {
        words.Fail(name + " needs seconds of zero or more, not '" + std::string(list.back()) + "'");
    }
    return command;
}

} // namespace

std::vector<ScriptCommand> Script::Parse(std::string_view text) {
    std::vector<ScriptCommand> commands;
    for (vanta::LineReader lines(Name, text, MaxLineBytes); lines.Next();) {
        const std::string_view line = Trim(lines.Line());
        // Only a '#' that starts the line makes a comment; one further on, as in "screenshot
        // a#1.png", belongs to the command.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        vanta::LineWords words(line, Name, lines.Number());
        commands.push_back(Read(words, lines.Number()));
    }
    return commands;
}

std::vector<ScriptCommand> Script::Load(const std::string& file) {
    if (file == "-") {
        // The temporary string lives until Parse returns, which is enough because the commands
        // hold their own strings and floats.
        return Parse(std::string(std::istreambuf_iterator<char>(std::cin), {}));
    }
    const auto text = vanta::ReadFileContents(file);
    if (!text) {
        throw vanta::IOError("Cannot read the script '" + file + "'.");
    }
    return Parse(*text);
}
