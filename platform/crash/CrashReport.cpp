/*
 * Reads a crash report back into fields and sections and makes its stack frames readable. Parse
 * goes through the text once, line by line, and throws FormatError at the first thing that does
 * not fit; Field and Section then search the result. IsContextKey serves the writing side, where
 * CrashHandler::SetContext uses it to refuse keys that would collide with the report's own.
 */
#include "CrashReport.h"

#include "platform/core/Errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vanta {

namespace {

constexpr std::string_view ReservedKeys[] = {"kind", "what", "time", "stack", "log", "end"};

std::string_view StripLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

// Returns a copy of the first match, so a repeated key yields its earliest value.
std::optional<std::string> CrashReport::Field(std::string_view key) const {
    for (const auto& [name, value] : Fields) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

// An empty result can also mean a section that is present but has no lines.
std::vector<std::string> CrashReport::Section(std::string_view name) const {
    for (const auto& [section, lines] : Sections) {
        if (section == name) {
            return lines;
        }
    }
    return {};
}

bool CrashReport::IsContextKey(std::string_view key) {
    for (std::string_view reserved : ReservedKeys) {
        if (key == reserved) {
            return false;
        }
    }
    return true;
}

CrashReport CrashReport::Parse(std::string_view text) {
    CrashReport report;
    std::size_t lineNumber = 0;
    bool ended = false;
    // The section that takes indented lines, or null when the last unindented line was a field.
    std::vector<std::string>* section = nullptr;
    const std::string_view indent = Indent;
    if (text.empty()) {
        throw FormatError("it is empty");
    }
    if (text.substr(0, text.find('\n')) != FirstLine) {
        throw FormatError("it does not start with \"" + std::string(FirstLine) + "\"");
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            throw FormatError("line " + std::to_string(lineNumber + 1) + " has no line end");
        }
        const std::string_view line = StripLineEnd(text.substr(0, end));
        text.remove_prefix(end + 1);
        ++lineNumber;
        // Checked before anything else, so even a blank line after the end is an error.
        if (ended) {
            throw FormatError("text after the end line");
        }
        if (lineNumber == 1) {
            continue;
        }
        if (line == LastLine) {
            ended = true;
            continue;
        }
        // Tested before the colon, so a log line such as "[Error] a: b" stays section text and is
        // not split into a field.
        if (line.substr(0, indent.size()) == indent) {
            if (!section) {
                throw FormatError("line " + std::to_string(lineNumber) + " is indented outside a section");
            }
            section->emplace_back(line.substr(indent.size()));
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos) {
            throw FormatError("line " + std::to_string(lineNumber) + " is neither a field nor a section");
        }
        const std::string key(line.substr(0, colon));
        // "log:" has its colon at 3 and size 4, so it opens a section. "kind: signal" has a space
        // at 5, so its value starts at 6. An empty value still has that space and stays a field.
        // Testing the size first also keeps line[colon + 1] in range.
        if (colon + 1 == line.size()) {
            // Growing Sections may move its elements, but the pointer is replaced at each
            // insertion, so it does not dangle.
            section = &report.Sections.emplace_back(key, std::vector<std::string>{}).second;
        } else if (line[colon + 1] == ' ') {
            section = nullptr;
            report.Fields.emplace_back(key, std::string(line.substr(colon + 2)));
        } else {
            throw FormatError("line " + std::to_string(lineNumber) + " is neither a field nor a section");
        }
    }
    if (!ended) {
        throw FormatError("it has no end line");
    }
    // Only presence is required; an empty value passes.
    for (const char* required : {"kind", "what"}) {
        if (!report.Field(required)) {
            throw FormatError(std::string("it has no ") + required);
        }
    }
    return report;
}

// Turns "/dir/app(_ZN5vanta6Engine3RunEv+0x2a) [0x5555]" into "app: vanta::Engine::Run()+0x2a
// [0x5555]". Without a symbol, "app(+0x1a) [0x5555]" becomes "app: ?+0x1a [0x5555]".
std::string CrashReport::SymboliseFrame(std::string_view frame) {
    const std::size_t open = frame.find('(');
    const std::size_t close = frame.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return std::string(frame);
    }
    std::string_view module = frame.substr(0, open);
    if (const std::size_t slash = module.rfind('/'); slash != std::string_view::npos) {
        module.remove_prefix(slash + 1);
    }
    std::string_view symbol = frame.substr(open + 1, close - open - 1);
    std::string_view offset;
    // The offset has to come off first, because the demangler accepts only a bare symbol.
    if (const std::size_t plus = symbol.rfind('+'); plus != std::string_view::npos) {
        offset = symbol.substr(plus);
        symbol = symbol.substr(0, plus);
    }
    std::string name(symbol);
    if (!name.empty()) {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
        // A name that is not mangled, such as main, fails to demangle and is kept as it is.
        if (status == 0 && demangled) {
            name = demangled.get();
        }
    }
    std::string readable(module);
    readable += ": ";
    readable += name.empty() ? "?" : name;
    readable += offset;
    readable += frame.substr(close + 1);
    return readable;
}

} // namespace vanta
