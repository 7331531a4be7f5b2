/*
 * Turns the text of a crash report into fields and sections that can be looked up by name, and
 * makes raw stack frames readable. Parse walks the text once, line by line, remembering the open
 * section so that indented lines land in it, and throws at the first line that breaks the format.
 * Field and Section then search what it collected.
 */
#include "CrashReport.h"

#include "platform/core/LineReader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vanta {

namespace {

// Field returns the first match, so a context line named kind or what could stand in for the
// report's own.
constexpr std::string_view ReservedKeys[] = {"kind", "what", "time", "stack", "log", "end"};

constexpr std::string_view Name = "crash report";

} // namespace

// With a repeated key the first one in file order wins.
std::optional<std::string> CrashReport::Field(std::string_view key) const {
    for (const auto& [name, value] : Fields) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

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
    // No bound on a line: a recording's line stands whole in its section; the read is bounded.
    LineReader lines(Name, text);
    if (!lines.Next()) {
        lines.Fail("it is empty");
    }
    if (lines.Line() != FirstLine) {
        lines.Fail("it does not start with \"" + std::string(FirstLine) + "\"");
    }
    const std::string_view indent = Indent;
    std::vector<std::string>* section = nullptr;
    // Zero until the end line is seen, then its number, which also places the error for a missing
    // kind or what.
    int endLine = 0;
    while (true) {
        // Checks the line read last, before moving on, so a file cut off inside its final "end"
        // line is refused too.
        if (!lines.Ended()) {
            lines.Fail("the line has no line end");
        }
        if (!lines.Next()) {
            break;
        }
        const std::string_view line = lines.Line();
        if (endLine > 0) {
            lines.Fail("text after the end line");
        }
        if (line == LastLine) {
            endLine = lines.Number();
            continue;
        }
        // Tested before the colon, so a log line such as "  [Error] a: b" stays section text.
        if (line.substr(0, indent.size()) == indent) {
            if (!section) {
                lines.Fail("the line is indented outside a section");
            }
            section->emplace_back(line.substr(indent.size()));
            continue;
        }
        // "stack:" has nothing after the colon and opens a section; "kind: signal" has its colon
        // at 4 and its value from 6; "a:b" is neither.
        const std::size_t colon = line.find(':');
        const bool named = colon != 0 && colon != std::string_view::npos;
        if (named && colon + 1 == line.size()) {
            section = &report.Sections.emplace_back(line.substr(0, colon), std::vector<std::string>{}).second;
        } else if (named && line[colon + 1] == ' ') {
            // A field closes the open section, so an indented line right after it is an error.
            section = nullptr;
            report.Fields.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        } else {
            lines.Fail("the line is neither a field nor a section");
        }
    }
    if (endLine == 0) {
        lines.Fail("it has no end line");
    }
    for (const char* required : {"kind", "what"}) {
        if (!report.Field(required)) {
            throw LineError(Name, endLine, std::string("it has no ") + required);
        }
    }
    return report;
}

// "/lib/libc.so.6(+0x29d90) [0x7f]" has no symbol and becomes "libc.so.6: ?+0x29d90 [0x7f]".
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
    if (const std::size_t plus = symbol.rfind('+'); plus != std::string_view::npos) {
        offset = symbol.substr(plus);
        symbol = symbol.substr(0, plus);
    }
    std::string name(symbol);
    if (!name.empty()) {
        int status = 0;
        // The demangler allocates its result with malloc, hence std::free. A plain C name such as
        // main fails to demangle and is kept as it stands.
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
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
