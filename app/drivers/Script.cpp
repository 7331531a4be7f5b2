#include "app/drivers/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

using Kind = ScriptCommand::Kind;

struct Syntax {
    Kind What;
    // Usage shown in errors; the number of words after the command for numeric ones.
    const char* Usage;
    int Numbers;
    // Takes the rest of the line as one text.
    bool Text;
};

const std::map<std::string, Syntax>& Commands() {
    static const std::map<std::string, Syntax> commands{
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

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

[[noreturn]] void Fail(int line, const std::string& message) {
    throw ScriptError("script:" + std::to_string(line) + ": " + message);
}

float Number(const std::string& word, int line, const Syntax& syntax) {
    float value = 0;
    const char* begin = word.data();
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        Fail(line, "'" + word + "' is not a number (" + syntax.Usage + ")");
    }
    return value;
}

} // namespace

std::vector<ScriptCommand> Script::Parse(std::istream& in) {
    std::vector<ScriptCommand> commands;
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::size_t space = text.find_first_of(" \t");
        std::string name = text.substr(0, space);
        std::string rest = space == std::string::npos ? std::string() : Trim(text.substr(space));
        auto found = Commands().find(name);
        if (found == Commands().end()) {
            Fail(line, "unknown command '" + name + "'");
        }
        const Syntax& syntax = found->second;
        ScriptCommand command{syntax.What, line, {}, {}};
        if (syntax.Text) {
            if (rest.empty()) {
                Fail(line, name + " needs an argument (" + syntax.Usage + ")");
            }
            command.Text = rest;
        } else {
            std::istringstream words(rest);
            std::vector<std::string> list;
            for (std::string word; words >> word;) {
                list.push_back(word);
            }
            if (static_cast<int>(list.size()) != syntax.Numbers) {
                Fail(line, name + " takes " + std::to_string(syntax.Numbers) + " argument" +
                               (syntax.Numbers == 1 ? "" : "s") + ", not " + std::to_string(list.size()) +
                               " (" + syntax.Usage + ")");
            }
            for (const std::string& word : list) {
                command.Numbers.push_back(Number(word, line, syntax));
            }
            bool timed = syntax.What == Kind::Wait || syntax.What == Kind::Drag;
            if (timed && command.Numbers.back() < 0) {
                Fail(line, name + " needs seconds of zero or more, not '" + list.back() + "'");
            }
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

std::vector<ScriptCommand> Script::Load(const std::string& file) {
    if (file == "-") {
        return Parse(std::cin);
    }
    std::ifstream in(file);
    if (!in) {
        throw ScriptError("Cannot read the script '" + file + "'.");
    }
    return Parse(in);
}
