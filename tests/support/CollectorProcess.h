#pragma once
// The local collector (tools/collector) as a child process on a free port, for the tests that
// run the game binary against it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

extern char** environ;

namespace carvellatest {

// tools/collector on a free port, stopped with the test.
class CollectorProcess {
public:
    CollectorProcess(const std::filesystem::path& record) {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string recordPath = record.string();
        const char* argv[] = {COLLECTOR_EXECUTABLE, "--port", "0", "--record", recordPath.c_str(), nullptr};
        const int spawned = posix_spawn(&_pid, COLLECTOR_EXECUTABLE, &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            throw std::runtime_error("cannot start the collector");
        }
        // Its first line is the origin it listens on.
        FILE* stream = fdopen(out[0], "r");
        char line[256] = {};
        if (!std::fgets(line, sizeof line, stream)) {
            std::fclose(stream);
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

    std::string Origin;

private:
    pid_t _pid = 0;
};

} // namespace carvellatest
