#pragma once
// The frame steps of a window: each frame waits for its turn at the target frame rate, and its
// step is the real time since the last one. The engine's virtual clock moves by them, so every
// reader of time within a frame sees the same moment, and a recording of the steps replays it.
#include "platform/core/TimeSpan.h"
#include "platform/engine/Application.h"

#include <chrono>
#include <thread>

class RealTimeSteps {
public:
    vanta::TimeSpan operator()() {
        const int target = vanta::Application::TargetFrameRate();
        if (target > 0) {
            std::this_thread::sleep_until(_last + std::chrono::microseconds(1'000'000 / target));
        }
        const auto now = std::chrono::steady_clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - _last);
        _last = now;
        return vanta::TimeSpan::FromTicks(elapsed.count() * 10);
    }

private:
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};
