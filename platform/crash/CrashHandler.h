#pragma once
// Leaves a crash report in a directory when the process dies: by std::terminate, by one of the
// fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL), or by an error its owner caught at
// the end of the frame loop. A report holds what happened, the stack, the context lines set by
// the game (version, level) and the last log lines handed in; the format is CrashReport's.
//
// A dying process cannot be trusted to allocate, so everything a report needs is kept in fixed
// buffers ahead of time and the signal handler uses only async-signal-safe calls: open, write,
// rename and backtrace_symbols_fd (warmed up at install, so it loads nothing while dying).
#include <atomic>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <string_view>

namespace vanta {

// A text a report carries as its "recording" section, kept by its owner: the first Length bytes
// of Text are whole lines, and Whole says whether they are the whole text (then an "end" line
// follows them in the report). Both are read atomically while a report is written.
struct CrashRecording {
    const char* Text = nullptr;
    std::atomic<std::size_t> Length{0};
    std::atomic<bool> Whole{true};
};

class CrashHandler {
public:
    // Log lines a report keeps, and the bytes kept of each.
    static constexpr std::size_t LogLineCount = 20;
    static constexpr std::size_t LogLineBytes = 512;
    // Context lines a report can hold, and the bytes kept of a value.
    static constexpr std::size_t ContextCount = 8;
    static constexpr std::size_t ContextValueBytes = 256;
    // Bytes kept of the description of an error.
    static constexpr std::size_t WhatBytes = 4096;

    // Hooks std::terminate and the fatal signals; reports go to `directory`, made when missing.
    // Installing again moves the reports elsewhere and forgets the context and the log lines.
    static void Install(const std::filesystem::path& directory);
    // Puts back the handlers that were there before Install.
    static void Uninstall();
    static bool IsInstalled();

    // A "key: value" line of every report written from now on; setting a key again replaces its
    // value. Keys are lower-case letters; ArgumentError for another key or when all slots are taken.
    static void SetContext(std::string_view key, std::string_view value);
    // Keeps one log line for the reports; only the last LogLineCount stay.
    static void AddLogLine(std::string_view line);
    // The recording every report written from now on carries (not owned); nullptr for none.
    static void SetRecording(const CrashRecording* recording);

    // Writes the report of an error that ended the frame loop, with the stack where it was made
    // (an error of another hierarchy has only the writer's); returns its file, or an empty path
    // when nothing is installed or this process already wrote its report.
    static std::filesystem::path WriteErrorReport(const std::exception_ptr& error);

    // "FatalError: boom": the error's type without namespaces, and its message.
    static std::string Describe(const std::exception_ptr& error);
};

} // namespace vanta
