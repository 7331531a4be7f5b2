#pragma once
// The local collector (tools/collector) as a child process on a free port, for the tests that
// run the game binary against it.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace carvellatest {

// tools/collector on a free port, stopped with the test.
class CollectorProcess {
public:
    // Records every request to the file, and keeps its store beside it.
    explicit CollectorProcess(const std::filesystem::path& record)
        : CollectorProcess(std::vector<std::string>{"--record", record.string(), "--db",
                                                    (record.parent_path() / "collector.sqlite").string()}) {}

    // With these arguments besides the port; they name the store's file, which defaults to the
    // working folder.
    explicit CollectorProcess(const std::vector<std::string>& arguments) {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe");
        }
        std::vector<char*> argv = {const_cast<char*>(COLLECTOR_EXECUTABLE), const_cast<char*>("--port"),
                                   const_cast<char*>("0")};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        _pid = fork();
        if (_pid == 0) {
            // It goes with a test that dies, rather than keep the test runner waiting on its output.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) {
                _exit(1);
            }
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execv(COLLECTOR_EXECUTABLE, argv.data());
            _exit(127);
        }
        close(out[1]);
        if (_pid < 0) {
            close(out[0]);
            throw std::runtime_error("cannot start the collector");
        }
        // Its first line is the origin it listens on.
        FILE* stream = fdopen(out[0], "r");
        char line[256] = {};
        if (!std::fgets(line, sizeof line, stream)) {
            std::fclose(stream);
            waitpid(_pid, nullptr, 0);
            throw std::runtime_error("the collector printed no origin");
        }
        std::fclose(stream);
        Origin = line;
        Origin.erase(Origin.find_last_not_of("\r\n") + 1);
    }
    ~CollectorProcess() {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    CollectorProcess(const CollectorProcess&) = delete;
    CollectorProcess& operator=(const CollectorProcess&) = delete;

    std::string Origin;

private:
    pid_t _pid = 0;
};

} // namespace carvellatest
