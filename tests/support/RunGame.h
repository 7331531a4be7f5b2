#pragma once
// Runs the built game binary as a user would, for the tests that drive it from outside.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace carvellatest {

struct Outcome {
    int ExitCode;
    std::string Out, Err;
};

// Set when the tests run against the build with the statistics resend option on, at this path.
inline const char* ResendExecutable() {
    return std::getenv("CARVELLA_RESEND_EXECUTABLE");
}

// The build's binary: the resend build's when it is under test; CARVELLA_BINARY_DIR points at
// another build tree when set.
inline std::string Executable() {
    if (const char* resend = ResendExecutable()) {
        return resend;
    }
    const char* dir = std::getenv("CARVELLA_BINARY_DIR");
    return dir ? std::string(dir) + "/app/carvella" : std::string(CARVELLA_EXECUTABLE);
}

// Whether the binary under test stores its statistics events and resends them.
inline bool ResendsOfflineEvents() {
#ifdef CARVELLA_RESEND_OFFLINE_EVENTS
    return CARVELLA_RESEND_OFFLINE_EVENTS || ResendExecutable();
#else
    return ResendExecutable() != nullptr;
#endif
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The environment for a run that may crash on purpose: the address sanitizer, when built in,
// leaves the fatal signals to the game's own crash handler.
inline std::string LetCrashesThrough() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS='" + std::string(options ? std::string(options) + ":" : "") +
           "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0'";
}

// Runs the game with the arguments (kept free of shell characters by the tests) under a time
// limit, so a hung run fails its test; its output streams are kept as files in `dir`.
inline Outcome RunGame(const std::string& arguments, const std::filesystem::path& dir, int timeoutSeconds,
                       const std::string& environment = "") {
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    const std::string command = environment + " timeout " + std::to_string(timeoutSeconds) + " '" +
                                Executable() + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

} // namespace carvellatest
