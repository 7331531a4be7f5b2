#pragma once
// Pumps a driver the way the frame loop does, with a bounded wait.
#include "platform/net/WebRequestDriver.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace vanta::testing {

struct PollLoop {
    WebRequestDriver& Driver;
    std::chrono::steady_clock::duration LongestPoll{};
    int Polls = 0;

    // Polls until done() holds or the limit passes; returns done().
    bool Until(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Once();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Once() {
        auto start = std::chrono::steady_clock::now();
        Driver.Poll();
        LongestPoll = std::max(LongestPoll, std::chrono::steady_clock::now() - start);
        ++Polls;
    }
};

} // namespace vanta::testing
