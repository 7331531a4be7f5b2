#pragma once
// Runs a body in a forked child and reports how the child ended. The child leaves with _exit, so
// nothing of the test process (its stores, GoogleTest's state) is torn down twice.
#include <cstdio>
#include <exception>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

struct ChildEnd {
    bool Exited = false;
    int Code = -1;  // the exit code when Exited
    int Signal = 0; // the killing signal otherwise
};

inline pid_t StartChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "child failed: %s\n", error.what());
        }
        std::fflush(nullptr);
        _exit(code);
    }
    return pid;
}

inline ChildEnd WaitChild(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    ChildEnd end;
    end.Exited = WIFEXITED(status);
    end.Code = end.Exited ? WEXITSTATUS(status) : -1;
    end.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

inline int RunInChild(const std::function<int()>& body) {
    ChildEnd end = WaitChild(StartChild(body));
    return end.Exited ? end.Code : -end.Signal;
}
