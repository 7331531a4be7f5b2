#pragma once
// The built game binary as a child process started without a shell, for the tests that must end
// it from outside (a kill at a chosen moment) or watch it while it runs.
#include "tests/support/RunGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace carvellatest {

class GameProcess {
public:
    // Starts the game with these arguments and environment variables ("NAME=value", ahead of the
    // inherited ones, so they win); standard output and error go to `out` and `err` in dir.
    GameProcess(const std::vector<std::string>& arguments, const std::filesystem::path& dir,
                const std::vector<std::string>& environment = {})
        : _err(dir / "err") {
        const std::string program = Executable();
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const std::string out = (dir / "out").string(), err = _err.string();
        // Everything the child needs is made before the fork: the parent may run threads.
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> variables(environment);
        for (char** variable = environ; *variable; ++variable) {
            variables.emplace_back(*variable);
        }
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        _pid = ::fork();
        if (_pid < 0) {
            throw std::runtime_error("fork failed");
        }
        if (_pid == 0) {
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~GameProcess() {
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Whether it has ended by itself so far.
    bool HasEnded() {
        if (!_status) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _status = status;
            }
        }
        return _status.has_value();
    }
    // SIGKILL, then waits for it; true when it was still running.
    bool Kill() {
        if (HasEnded()) {
            return false;
        }
        ::kill(_pid, SIGKILL);
        Wait();
        return true;
    }
    // Sends a signal; true when it was still running.
    bool Signal(int signal) { return !HasEnded() && ::kill(_pid, signal) == 0; }
    // Waits at most `limit` for it to end by itself, then kills it; its exit code, or -1 when it
    // did not end by itself.
    int WaitFor(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!HasEnded() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!HasEnded()) {
            Kill();
            return -1;
        }
        return WIFEXITED(*_status) ? WEXITSTATUS(*_status) : -1;
    }
    std::string Err() const { return ReadFile(_err); }

private:
    void Wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _status = status;
    }

    std::filesystem::path _err;
    pid_t _pid = -1;
    std::optional<int> _status;
};

} // namespace carvellatest
