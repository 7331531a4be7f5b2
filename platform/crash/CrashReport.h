#pragma once
// One crash report as CrashHandler writes it: a text file of lines,
//
//   crash report 1
//   kind: signal                       (signal, terminate or error)
//   what: SIGSEGV (invalid memory access)
//   time: 1766622908                   (Unix seconds)
//   version: 1.0.0                     (context lines set by the game, any number)
//   stack:                             (a section: its lines follow, indented by two spaces)
//     ./carvella(_ZN5vanta6Engine3RunEv+0x2a) [0x55d0c2a1b2c4]
//   log:
//     [Error] ...
//   end
//
// Fields are "key: value" lines, sections a "name:" line followed by indented lines. A report
// without its first line, its "end" line, a kind or a what is damaged. Readers keep the fields
// and sections they do not know, so more can be added without breaking older readers.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanta {

struct CrashReport {
    static constexpr const char* FirstLine = "crash report 1";
    static constexpr const char* LastLine = "end";
    static constexpr const char* Indent = "  ";
    static constexpr const char* FileExtension = ".crash";
    // What a report is called while it is written; one left behind was cut short.
    static constexpr const char* UnfinishedExtension = ".partial";

    // In file order.
    std::vector<std::pair<std::string, std::string>> Fields;
    std::vector<std::pair<std::string, std::vector<std::string>>> Sections;

    std::optional<std::string> Field(std::string_view key) const;
    // Empty when the report has no such section.
    std::vector<std::string> Section(std::string_view name) const;

    // A LineError "crash report:LINE: ..." naming what is wrong for a damaged report. A line may
    // end in CRLF as well as LF.
    static CrashReport Parse(std::string_view text);

    // Whether the game may use the key for a context line: not a field the report writes itself.
    static bool IsContextKey(std::string_view key);

    // A frame as the C library prints it, "/dir/module(mangled+0x1a) [0x5555]", made readable:
    // "module: demangled+0x1a [0x5555]", without the directory. Other lines stay as they are.
    static std::string SymboliseFrame(std::string_view frame);
};

} // namespace vanta
