#pragma once
// Debian's chromium, headless, for the tests that look at a page as a browser shows it. Each run
// gets a fresh profile and a home of its own in the test's folder, and reaches nothing beyond
// this machine: every address but loopback goes to a proxy that is not there.
#include "tests/support/RunGame.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace carvellatest {

class HeadlessChromium {
public:
    // The chromium on PATH; nullopt when there is none.
    static std::optional<std::filesystem::path> Find() {
        const char* path = std::getenv("PATH");
        std::stringstream folders(path ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / "chromium";
            if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        return std::nullopt;
    }

    HeadlessChromium(std::filesystem::path executable, std::filesystem::path folder)
        : _executable(std::move(executable)), _folder(std::move(folder)) {
        std::filesystem::create_directories(_folder / "home");
    }

    // The page's document once its scripts ran and its requests were answered.
    Outcome DumpDom(const std::string& url) { return Run("--dump-dom '" + url + "'"); }

    Outcome Screenshot(const std::string& url, const std::filesystem::path& file, int width, int height) {
        return Run("--hide-scrollbars --window-size=" + std::to_string(width) + "," + std::to_string(height) +
                   " --screenshot='" + file.string() + "' '" + url + "'");
    }

private:
    Outcome Run(const std::string& arguments) {
        const std::filesystem::path profile = _folder / ("profile-" + std::to_string(++_runs));
        const std::string home = (_folder / "home").string();
        // Root may not use the sandbox; anyone else keeps it.
        const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
        const std::string command =
            "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/.config' XDG_CACHE_HOME='" + home +
            "/.cache' timeout 60 '" + _executable.string() + "'" + sandbox +
            " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
            " --disable-component-update --disable-sync --proxy-server=127.0.0.1:9 --user-data-dir='" +
            profile.string() + "' --virtual-time-budget=10000 " + arguments + " >'" +
            (_folder / "out").string() + "' 2>'" + (_folder / "err").string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(_folder / "out"),
                ReadFile(_folder / "err")};
    }

    std::filesystem::path _executable;
    std::filesystem::path _folder;
    int _runs = 0;
};

} // namespace carvellatest
