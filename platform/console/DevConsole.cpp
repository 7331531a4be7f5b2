/*
 * Turns a line of text into a call of a registered command. Execute raises the executing event,
 * splits the line into words, looks up the first in the command map, converts the others to the
 * parameter types and hands the values to the stored handler; a step that fails logs an error and
 * returns false. Complete uses the same splitter, so both agree on where words begin. Registration
 * ends in Add, which checks the name and stores the command. "help" is never in the map, so
 * lookup, listing and usage treat it separately.
 */
#include "DevConsole.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace vanta {

namespace {

// Add refuses this name, so no registered command can hide the built-in one.
constexpr const char* HelpCommand = "help";

// An open quote counts as a started word, so when Unterminated is set, List is not empty and its
// last entry is the unfinished text.
struct Words {
    std::vector<std::string> List;
    // The line ends inside quotes.
    bool Unterminated = false;
    // The last word is complete (the line ends with a space after it, or is empty).
    bool EndsWithSpace = true;
};

// Makes one pass with two flags: quoted turns spaces into ordinary characters, and inWord says a
// word has begun even if it has no characters yet. Quotes may open and close inside a word, so a"b
// c"d gives the single word ab cd.
Words Split(const std::string& line) {
    Words words;
    std::string current;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Only these two pairs are escapes; before any other character the backslash is kept,
            // so "C:\dir" comes through unchanged.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                current += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Set here so that "" yields an empty argument rather than no argument.
            inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) {
                words.List.push_back(std::move(current));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word starts.
                current.clear();
                inWord = false;
            }
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.List.push_back(std::move(current));
    }
    words.Unterminated = quoted;
    words.EndsWithSpace = !inWord;
    return words;
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The whole text has to convert: "12" is an int, while "12x", "1.5" and a number outside the int
// range give nullopt. The alternative held by the result matches the type asked for, which the
// std::get calls in the handler wrapper depend on.
std::optional<DevConsole::Value> Parse(const std::string& text, ConsoleArgumentType type) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    switch (type) {
    case ConsoleArgumentType::Int: {
        // from_chars accepts a leading minus but not a plus, so the plus is skipped first.
        if (begin != end && *begin == '+') {
            ++begin;
        }
        int value = 0;
        auto [stop, error] = std::from_chars(begin, end, value);
        if (begin == end || error != std::errc() || stop != end) {
            return std::nullopt;
        }
        return value;
    }
    case ConsoleArgumentType::Float: {
        if (begin != end && *begin == '+') {
            ++begin;
        }
        float value = 0;
        auto [stop, error] = std::from_chars(begin, end, value);
        // from_chars also reads "inf" and "nan", which the finiteness check turns away.
        if (begin == end || error != std::errc() || stop != end || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }
    case ConsoleArgumentType::Bool: {
        std::string word = Lower(text);
        if (word == "true" || word == "1") {
            return true;
        }
        if (word == "false" || word == "0") {
            return false;
        }
        return std::nullopt;
    }
    case ConsoleArgumentType::String:
        break;
    }
    return text;
}

// rfind starting at 0 can match only at the front, which makes this a case-sensitive prefix test;
// an empty prefix keeps every candidate.
void KeepPrefixed(std::vector<std::string>& candidates, const std::string& prefix) {
    std::erase_if(candidates, [&](const std::string& candidate) { return candidate.rfind(prefix, 0) != 0; });
}

} // namespace

const char* ConsoleArgumentTypeName(ConsoleArgumentType type) {
    switch (type) {
    case ConsoleArgumentType::Int:
        return "int";
    case ConsoleArgumentType::Float:
        return "float";
    case ConsoleArgumentType::Bool:
        return "bool";
    case ConsoleArgumentType::String:
        break;
    }
    return "string";
}

// Both checks come before the map is touched, so a throw leaves the existing commands as they
// were. The command arrives with one typed entry per handler argument, which is what makes
// indexing up to argumentCount valid.
void DevConsole::Add(const std::string& name, Command command, std::size_t argumentCount,
                     std::vector<ConsoleParameter>& parameters) {
    bool badName =
        name.empty() || name == HelpCommand || std::any_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isspace(c) || c == '"' || std::iscntrl(c);
        });
    if (badName) {
        throw ArgumentError("'" + name + "' cannot name a console command.", "name");
    }
    if (parameters.size() > argumentCount) {
        throw ArgumentError("The command '" + name + "' names " + std::to_string(parameters.size()) +
                                " parameters but its handler takes " + std::to_string(argumentCount) + ".",
                            "parameters");
    }
    for (std::size_t i = 0; i < argumentCount; ++i) {
        Parameter& parameter = command.Parameters[i];
        if (i < parameters.size()) {
            parameter.Name = std::move(parameters[i].Name);
            parameter.Completion = std::move(parameters[i].Completion);
        }
        // Covers parameters left out as well as unnamed ones: one name given for three arguments
        // leaves the others as arg2 and arg3.
        if (parameter.Name.empty()) {
            parameter.Name = "arg" + std::to_string(i + 1);
        }
    }
    _commands.insert_or_assign(name, std::move(command));
}

bool DevConsole::Unregister(const std::string& name) {
    return _commands.erase(name) > 0;
}

bool DevConsole::HasCommand(const std::string& name) const {
    return name == HelpCommand || _commands.contains(name);
}

std::vector<std::string> DevConsole::CommandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : _commands) {
        names.push_back(name);
    }
    names.push_back(HelpCommand);
    // The map is already in order, but "help" was appended after it and has to move to its place.
    std::sort(names.begin(), names.end());
    return names;
}

std::string DevConsole::UsageOf(const std::string& name, const Command& command) {
    std::string usage = name;
    for (const Parameter& parameter : command.Parameters) {
        usage += " <" + parameter.Name + ":" + ConsoleArgumentTypeName(parameter.Type) + ">";
    }
    return usage;
}

std::string DevConsole::Usage(const std::string& name) const {
    if (name == HelpCommand) {
        return "help [command]";
    }
    auto found = _commands.find(name);
    if (found == _commands.end()) {
        throw KeyNotFoundError("There is no console command '" + name + "'.");
    }
    return UsageOf(name, found->second);
}

std::string DevConsole::HelpText() const {
    std::string text;
    for (const std::string& name : CommandNames()) {
        text += Usage(name);
        // Mixing a literal with a string makes the conditional yield a temporary string, which
        // this reference keeps alive for the rest of the loop body.
        const std::string& description = name == HelpCommand ? "Lists the commands, or shows how to use one."
                                                             : _commands.at(name).Description;
        if (!description.empty()) {
            text += " - " + description;
        }
        text += '\n';
    }
    return text;
}

void DevConsole::Help(const std::vector<std::string>& words) const {
    if (words.size() < 2) {
        std::string text = HelpText();
        // Drops the final newline. The text is never empty, because "help" itself is always
        // listed.
        text.pop_back();
        ConsoleLog::Log(text);
        return;
    }
    // An unknown name is logged and skipped, so the remaining names still get their help.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (!HasCommand(words[i])) {
            ConsoleLog::LogError("help: there is no console command '" + words[i] + "'.");
            continue;
        }
        std::string line = Usage(words[i]);
        if (words[i] != HelpCommand && !_commands.at(words[i]).Description.empty()) {
            line += " - " + _commands.at(words[i]).Description;
        }
        ConsoleLog::Log(line);
    }
}

bool DevConsole::Execute(const std::string& line) {
    // Comes before splitting, so listeners also receive blank, malformed and unknown lines.
    _executing.Invoke(line);
    Words words = Split(line);
    if (words.Unterminated) {
        ConsoleLog::LogError("The console line has a quote that is not closed: " + line);
        return false;
    }
    if (words.List.empty()) {
        return true;
    }
    const std::string& name = words.List.front();
    if (name == HelpCommand) {
        Help(words.List);
        // Help returns nothing, so the names are checked again for the result. Plain "help" has no
        // further words, and all_of is true for an empty range.
        return std::all_of(words.List.begin() + 1, words.List.end(),
                           [this](const std::string& word) { return HasCommand(word); });
    }
    auto found = _commands.find(name);
    if (found == _commands.end()) {
        ConsoleLog::LogError("Unknown console command '" + name + "'; 'help' lists the commands.");
        return false;
    }
    // A copy, so that a handler may register or unregister commands, itself included.
    Command command = found->second;
    std::size_t given = words.List.size() - 1;
    if (given != command.Parameters.size()) {
        ConsoleLog::LogError(name + ": takes " + std::to_string(command.Parameters.size()) + " argument" +
                             (command.Parameters.size() == 1 ? "" : "s") + ", not " + std::to_string(given) +
                             ". Usage: " + UsageOf(name, command));
        return false;
    }
    // All arguments are converted before the handler is called, so a bad last argument cannot
    // leave a command half done. The values keep parameter order, since the wrapper reads them by
    // index.
    std::vector<Value> values;
    for (std::size_t i = 0; i < given; ++i) {
        const Parameter& parameter = command.Parameters[i];
        std::optional<Value> value = Parse(words.List[i + 1], parameter.Type);
        if (!value) {
            const std::string type = ConsoleArgumentTypeName(parameter.Type);
            // Gives "an int" but "a float" and "a bool".
            const char* article =
                std::string_view("aeiou").find(type.front()) == std::string_view::npos ? "a " : "an ";
            ConsoleLog::LogError(name + ": '" + words.List[i + 1] + "' is not " + article + type + " for <" +
                                 parameter.Name + ">. Usage: " + UsageOf(name, command));
            return false;
        }
        values.push_back(std::move(*value));
    }
    try {
        command.Invoke(values);
    } catch (const std::exception& error) {
        ConsoleLog::LogError(name + " failed: " + error.what());
        return false;
    }
    return true;
}

std::vector<std::string> DevConsole::Complete(const std::string& partialLine) const {
    Words words = Split(partialLine);
    bool typingNew = words.EndsWithSpace && !words.Unterminated;
    // For "MtlSet " the typed text is empty and the position is 1; for "MtlSet 2" the typed text
    // is "2" and the position is still 1. An empty line counts as typing a new word, so the
    // subtraction below never starts from zero.
    std::string typed = typingNew || words.List.empty() ? std::string() : words.List.back();
    // Index of the word being typed: 0 is the command name.
    std::size_t position = typingNew ? words.List.size() : words.List.size() - 1;
    std::vector<std::string> candidates;
    // Each argument of "help" is a command name, so the same candidates serve at every position.
    if (position == 0 || words.List.front() == HelpCommand) {
        candidates = CommandNames();
    } else if (auto found = _commands.find(words.List.front()); found != _commands.end()) {
        const auto& parameters = found->second.Parameters;
        // Position 1 is the first parameter, hence the index one lower; past the last parameter
        // nothing is offered.
        if (position <= parameters.size()) {
            const Parameter& parameter = parameters[position - 1];
            if (parameter.Completion) {
                candidates = parameter.Completion();
            } else if (parameter.Type == ConsoleArgumentType::Bool) {
                candidates = {"false", "true"};
            }
        }
    }
    KeepPrefixed(candidates, typed);
    return candidates;
}

DevConsole& DevConsole::Current() {
    return Installed<DevConsole>::Require("No developer console is installed.");
}

} // namespace vanta
