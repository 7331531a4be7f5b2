/*
 * Writes one report file when the process dies by a fatal signal or by terminate, or when a caller
 * asks for one about an error. Install fills fixed buffers and hooks the handlers; SetContext,
 * AddLogLine and SetRecording then keep the buffers current while the program runs. All three ways
 * to a report meet in WriteReport, which works from those buffers with direct system calls, not
 * the heap. Install clears context, log and recording, so they must be supplied after it. The
 * atomics let a handler read lengths and counts while normal code is changing them.
 */
#include "CrashHandler.h"

#include "CrashReport.h"
#include "ExecutableImage.h"
#include "platform/core/Errors.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <span>
#include <typeinfo>

namespace vanta {

namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t SignalCount = std::size(FatalSignals);
constexpr std::size_t PathBytes = 4096;
// Includes the terminating zero, so a key has at most 31 letters.
constexpr std::size_t KeyBytes = 32;
constexpr int MaxFrames = 64;

// Everything the handler reads, filled before any crash.
char directory[PathBytes];
// Without the terminating zero, which is stored after it in the directory buffer.
std::size_t directoryLength = 0;
std::atomic<bool> installed{false};
// The first report of a process is the one that matters; a second crash while writing it only dies.
std::atomic<bool> reported{false};
// Outlives WriteReport, so that WriteErrorReport can return the finished file's name.
char reportPath[PathBytes];

// The key is zero-terminated, but the value is not: it is only as long as ValueLength says.
struct ContextLine {
    char Key[KeyBytes];
    char Value[CrashHandler::ContextValueBytes];
    std::atomic<std::size_t> ValueLength{0};
};
ContextLine context[CrashHandler::ContextCount];
std::atomic<std::size_t> contextCount{0};

struct LogLine {
    char Text[CrashHandler::LogLineBytes];
    std::atomic<std::size_t> Length{0};
};
LogLine logLines[CrashHandler::LogLineCount];
// Counts every line since Install and is not capped; line n lies in slot n % LogLineCount.
std::atomic<std::uint64_t> logCount{0};
std::atomic<const CrashRecording*> recording{nullptr};
static_assert(std::atomic<std::size_t>::is_always_lock_free &&
                  std::atomic<std::uint64_t>::is_always_lock_free,
              "the signal handler reads these");

// The program's file and place in memory, copied at install.
struct Executable {
    char Path[PathBytes];
    // An empty identity means the program's file is not known, and the report then leaves out the
    // frame offsets.
    char Identity[128];
    std::uintptr_t Start = 0, End = 0, Bias = 0;
} executable{};

// A stack of its own, so that a stack overflow can still be reported.
alignas(16) char alternateStack[64 * 1024];
struct sigaction previousActions[SignalCount];
std::terminate_handler previousTerminate = nullptr;

// Copies text into a fixed line: control characters become spaces, and a cut never splits a
// UTF-8 sequence. Returns the bytes written.
std::size_t CopyLine(char* target, std::size_t capacity, std::string_view text) {
    // No terminating zero is written; callers must keep the returned length.
    std::size_t length = std::min(text.size(), capacity);
    if (length < text.size()) {
        // text[length] is the first byte left out. While it is a continuation byte (10xxxxxx), the
        // cut lies inside a character and moves back. With "aé" (61 C3 A9) and a capacity of 2, A9
        // moves the cut to 1, C3 stops it, and "a" remains.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A newline in the text would otherwise start a new line of the report. The unsigned
        // comparison keeps UTF-8 bytes from 0x80 up out of the control range.
        target[i] = c < 0x20 || c == 0x7F ? ' ' : text[i];
    }
    return length;
}

// ---- async-signal-safe writing ----

class Out {
public:
    explicit Out(int fd) : _fd(fd) {}
    // write may take only part of the bytes, so the loop goes on with the rest, and an interrupted
    // call is repeated. Any other failure is remembered in _ok, after which each Put does nothing,
    // so callers can check once at the end.
    void Put(const char* text, std::size_t length) {
        while (length > 0 && _ok) {
            const ssize_t written = ::write(_fd, text, length);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                _ok = false;
                return;
            }
            text += written;
            length -= static_cast<std::size_t>(written);
        }
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    void Put(std::uint64_t number) {
        char digits[24];
        std::size_t at = sizeof digits;
        // Fills the buffer from its end, lowest digit first. The loop runs at least once, so 0
        // gives "0"; the largest 64-bit number has 20 digits and fits.
        do {
            digits[--at] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0);
        Put(digits + at, sizeof digits - at);
    }
    bool Ok() const { return _ok; }

private:
    int _fd;
    bool _ok = true;
};

std::size_t Append(char* target, std::size_t at, const char* text) {
    const std::size_t length = std::strlen(text);
    // Text that does not fit with its terminating zero is left out whole, and the position stays
    // as it was.
    if (at + length < PathBytes) {
        std::memcpy(target + at, text, length);
        at += length;
    }
    target[at] = '\0';
    return at;
}

std::size_t AppendNumber(char* target, std::size_t at, std::uint64_t number, int width) {
    char digits[24];
    int count = 0;
    // Collects digits in reverse and pads with zeros up to the width: 42 with width 5 is stored as
    // 2, 4, 0, 0, 0 and written out as "00042". The width must not exceed the 24 bytes of the
    // buffer.
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0 || count < width);
    while (count > 0 && at + 1 < PathBytes) {
        target[at++] = digits[--count];
    }
    target[at] = '\0';
    return at;
}

// Writes the whole report, or nothing when one was written already. `what` is one line; the
// stack is `frames` when given, else the writer's own.
bool WriteReport(const char* kind, const char* what, std::size_t whatLength,
                 std::span<void* const> frames = {}) {
    // The installed check comes first, so a call without a handler does not use up the single
    // report. The exchange lets just one of several crashing threads through, and an attempt that
    // fails later still counts.
    if (!installed.load() || reported.exchange(true)) {
        return false;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto seconds = static_cast<std::uint64_t>(now.tv_sec);
    const auto pid = static_cast<std::uint64_t>(::getpid());

    char partial[PathBytes];
    std::memcpy(partial, directory, directoryLength + 1);
    std::size_t at = Append(partial, directoryLength, "/crash-");
    // Twelve digits make the names sort by time as plain text: 1700000000 becomes 001700000000.
    at = AppendNumber(partial, at, seconds, 12);
    at = Append(partial, at, "-");
    at = AppendNumber(partial, at, pid, 1);
    // Both names share the stem and differ in the extension; the file is written under the
    // unfinished one and renamed at the end.
    std::memcpy(reportPath, partial, at + 1);
    Append(reportPath, at, CrashReport::FileExtension);
    Append(partial, at, CrashReport::UnfinishedExtension);

    // O_EXCL refuses a file that exists already, so no earlier report is overwritten. Mode 0600
    // leaves it readable to its owner only.
    const int fd = ::open(partial, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    Out out(fd);
    out.Put(CrashReport::FirstLine);
    out.Put("\nkind: ");
    out.Put(kind);
    out.Put("\nwhat: ");
    out.Put(what, whatLength);
    out.Put("\ntime: ");
    out.Put(seconds);
    out.Put("\n");
    const std::size_t contextLines = std::min(contextCount.load(), CrashHandler::ContextCount);
    for (std::size_t i = 0; i < contextLines; ++i) {
        out.Put(context[i].Key);
        out.Put(": ");
        out.Put(context[i].Value, std::min(context[i].ValueLength.load(), CrashHandler::ContextValueBytes));
        out.Put("\n");
    }
    out.Put("stack:\n");
    void* own[MaxFrames];
    if (frames.empty()) {
        frames = {own, static_cast<std::size_t>(std::max(backtrace(own, MaxFrames), 0))};
    }
    for (std::size_t i = 0; i < frames.size() && out.Ok(); ++i) {
        out.Put(CrashReport::Indent);
        // Writes straight to the descriptor, where backtrace_symbols would allocate. Taking one
        // frame at a time lets each line get its indent.
        backtrace_symbols_fd(frames.data() + i, 1, fd);
    }
    // Where each frame lies in the program's file, for a reader running the same file to name it
    // from its debug information: naming it here would read that information while dying.
    if (executable.Identity[0] != '\0') {
        out.Put(CrashReport::BinaryField);
        out.Put(": ");
        out.Put(executable.Identity);
        out.Put(" ");
        out.Put(executable.Path);
        out.Put("\n");
        out.Put(CrashReport::FramesSection);
        out.Put(":\n");
        for (std::size_t i = 0; i < frames.size() && out.Ok(); ++i) {
            const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
            out.Put(CrashReport::Indent);
            // A frame outside the program, as in a shared library, still gets a line, so this
            // section matches the stack section frame by frame. The offset is decimal: address
            // 0x555555556234 with bias 0x555555554000 gives 0x2234, written as "+8756".
            if (address >= executable.Start && address < executable.End) {
                out.Put("+");
                out.Put(static_cast<std::uint64_t>(address - executable.Bias));
                out.Put("\n");
            } else {
                out.Put("-\n");
            }
        }
    }
    out.Put("log:\n");
    const std::uint64_t total = logCount.load();
    const std::uint64_t first = total > CrashHandler::LogLineCount ? total - CrashHandler::LogLineCount : 0;
    for (std::uint64_t n = first; n < total; ++n) {
        const LogLine& line = logLines[n % CrashHandler::LogLineCount];
        out.Put(CrashReport::Indent);
        out.Put(line.Text, std::min(line.Length.load(), CrashHandler::LogLineBytes));
        out.Put("\n");
    }
    if (const CrashRecording* carried = recording.load()) {
        out.Put("recording:\n");
        // Read before the length: if the writer sets Whole after its last change of Length, a
        // recording seen as whole is also seen at full length.
        const bool whole = carried->Whole.load();
        const std::size_t length = carried->Length.load();
        std::size_t start = 0;
        for (std::size_t i = 0; i < length && out.Ok(); ++i) {
            // Only lines that end in a newline are copied, so a half-written last one is left out:
            // "a\nbc" gives just "a". The closing "end" tells a reader that the recording was
            // whole.
            if (carried->Text[i] == '\n') {
                out.Put(CrashReport::Indent);
                out.Put(carried->Text + start, i + 1 - start);
                start = i + 1;
            }
        }
        if (whole) {
            out.Put(CrashReport::Indent);
            out.Put("end\n");
        }
    }
    out.Put(CrashReport::LastLine);
    out.Put("\n");
    // The data must reach the disk before the rename, or a finished name could stand for a file
    // with missing contents.
    const bool complete = out.Ok() && ::fsync(fd) == 0;
    ::close(fd);
    // A report cut short keeps its unfinished name, and the next start sets it aside.
    return complete && ::rename(partial, reportPath) == 0;
}

// Returns literals only, so a signal handler can call it without allocating.
const char* SignalDescription(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGABRT:
        return "SIGABRT (abort)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    }
    return "fatal signal";
}

// Goes on to the default action even when WriteReport refuses, so a second crash during a report
// still ends the process.
void OnSignal(int signal, siginfo_t*, void*) {
    const char* what = SignalDescription(signal);
    WriteReport("signal", what, std::strlen(what));
    // The default action then ends the process by the same signal, as if nothing had been here:
    // raised now it waits for the handler to return; a fault raises itself again on return.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

[[noreturn]] void OnTerminate() {
    // Null when terminate was called with no exception being handled. This is not a signal
    // handler, so building a string here is allowed.
    const std::exception_ptr error = std::current_exception();
    const std::string what = error ? "terminate after " + CrashHandler::Describe(error)
                                   : std::string("terminate without an error");
    char line[CrashHandler::WhatBytes];
    // CopyLine is an argument, so the line is filled before WriteReport starts. The report flag
    // set there is what turns away the SIGABRT handler afterwards.
    WriteReport("terminate", line, CopyLine(line, sizeof line, what));
    // The abort that follows must not write a second report.
    std::abort();
}

} // namespace

void CrashHandler::Install(const std::filesystem::path& target) {
    const std::string text = target.string();
    // The 64 bytes kept free are for the file name: "/crash-001700000000-12345" takes 25 before
    // its extension.
    if (text.empty() || text.size() + 64 >= PathBytes) {
        throw ArgumentError("The crash report directory must be a path of 1 to " +
                                std::to_string(PathBytes - 64) + " bytes.",
                            "directory");
    }
    // Done before Uninstall, so that a failure here leaves an earlier installation working.
    std::filesystem::create_directories(target);
    // Without this, a second Install would save OnSignal itself as the previous action, and
    // Uninstall could never restore the real one. It also clears the installed flag, so no report
    // is written while the buffers change.
    Uninstall();
    std::memcpy(directory, text.c_str(), text.size() + 1);
    directoryLength = text.size();
    contextCount = 0;
    logCount = 0;
    recording = nullptr;
    reported = false;

    const ExecutableImage& image = ExecutableImage::Running();
    executable = {};
    // If either text is too long, the record stays empty as reset above, rather than holding a cut
    // path.
    if (image.Path.size() < sizeof executable.Path && image.Identity.size() < sizeof executable.Identity) {
        std::memcpy(executable.Path, image.Path.c_str(), image.Path.size() + 1);
        std::memcpy(executable.Identity, image.Identity.c_str(), image.Identity.size() + 1);
        executable.Start = image.Start;
        executable.End = image.End;
        executable.Bias = image.Bias;
    }

    // Loads the unwinder now rather than inside the first signal handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    // Sets the stack for the calling thread alone; SA_ONSTACK below makes the handler run on it.
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // No further signals are blocked during the handler. The one being handled is blocked anyway,
    // which is why the raise in OnSignal waits.
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < SignalCount; ++i) {
        sigaction(FatalSignals[i], &action, &previousActions[i]);
    }
    previousTerminate = std::set_terminate(OnTerminate);
    // Set last, when all that WriteReport reads is in place.
    installed = true;
}

void CrashHandler::Uninstall() {
    // The exchange makes a repeated call do nothing, so the saved actions are restored once for
    // each Install.
    if (!installed.exchange(false)) {
        return;
    }
    for (std::size_t i = 0; i < SignalCount; ++i) {
        sigaction(FatalSignals[i], &previousActions[i], nullptr);
    }
    std::set_terminate(previousTerminate);
}

bool CrashHandler::IsInstalled() {
    return installed.load();
}

// Replaces the value when the key is known, else adds a line. The search ends with slot equal to
// count for a new key, so replacing still works when all slots are taken and only a further key is
// refused.
void CrashHandler::SetContext(std::string_view key, std::string_view value) {
    const bool letters = !key.empty() && key.size() < KeyBytes &&
                         std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!letters || !CrashReport::IsContextKey(key)) {
        throw ArgumentError("A crash report context key is 1 to " + std::to_string(KeyBytes - 1) +
                                " lower-case letters and not one the report uses itself.",
                            "key");
    }
    std::size_t slot = 0;
    const std::size_t count = contextCount.load();
    while (slot < count && key != context[slot].Key) {
        ++slot;
    }
    if (slot == ContextCount) {
        throw ArgumentError(
            "A crash report holds at most " + std::to_string(ContextCount) + " context lines.", "key");
    }
    ContextLine& line = context[slot];
    // A handler that runs in between sees an empty value, never a torn one.
    line.ValueLength = 0;
    line.ValueLength = CopyLine(line.Value, sizeof line.Value, value);
    // The count goes up only after key and value are stored, so a handler never reads a slot
    // without its key.
    if (slot == count) {
        std::memcpy(line.Key, key.data(), key.size());
        line.Key[key.size()] = '\0';
        contextCount = count + 1;
    }
}

void CrashHandler::AddLogLine(std::string_view text) {
    const std::uint64_t n = logCount.load();
    LogLine& line = logLines[n % LogLineCount];
    // The slot may hold the oldest line of a full ring. While it is overwritten, a handler sees it
    // as empty, and the new line becomes part of the log once the count goes up. Calls must not
    // overlap, since the count is read and stored in separate steps.
    line.Length = 0;
    line.Length = CopyLine(line.Text, sizeof line.Text, text);
    logCount = n + 1;
}

void CrashHandler::SetRecording(const CrashRecording* carried) {
    // Only the pointer is kept, so the recording must stay alive until another call or Install
    // replaces it; null leaves the section out of the report.
    recording = carried;
}

// Uses up the process's single report: after a success, a later crash writes none until the next
// Install. The path is empty when nothing was written.
std::filesystem::path CrashHandler::WriteErrorReport(const std::exception_ptr& error) {
    std::span<void* const> frames;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const Error& made) {
            // Only Error carries the stack of where it was made. For anything else the frames stay
            // empty and WriteReport records the stack of this call.
            frames = made.Trace().Frames();
        } catch (...) {
        }
    }
    char line[WhatBytes];
    if (!WriteReport("error", line, CopyLine(line, sizeof line, Describe(error)), frames)) {
        return {};
    }
    return reportPath;
}

std::string CrashHandler::Describe(const std::exception_ptr& error) {
    if (!error) {
        return "no error";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        int status = 0;
        // __cxa_demangle returns memory from malloc, so it is released with free. If it fails, the
        // raw type name is used.
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(e).name();
        // Template arguments go first, because they may contain "::" themselves: "a::Box<b::Item>"
        // becomes "a::Box" and then "Box", while the other order would leave "Item>".
        if (auto open = name.find('<'); open != std::string::npos) {
            name.erase(open);
        }
        if (auto separator = name.rfind("::"); separator != std::string::npos) {
            name.erase(0, separator + 2);
        }
        return name + ": " + e.what();
    } catch (...) {
        // Something was thrown that does not derive from std::exception, so there is no message to
        // read.
        return "unknown error";
    }
}

} // namespace vanta
