#pragma once
// Installs a frame queue and a virtual clock; RunFrames advances one frame step per frame.
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/core/WorkQueue.h"
#include "tests/support/RejectedWith.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

// The error the task tests reject with.
inline std::exception_ptr MakeError(const std::string& message) {
    return std::make_exception_ptr(vanta::InvalidOperationError(message));
}

class TaskTestFixture : public ::testing::Test {
protected:
    void RunFrames(int count, vanta::TimeSpan step = vanta::TimeSpan::FromMilliseconds(1000.0 / 60)) {
        for (int i = 0; i < count; ++i) {
            Clock.Advance(step);
            Queue.Drain();
        }
    }
    void RunFor(vanta::TimeSpan span) {
        const vanta::DateTime end = Clock.UtcNow() + span;
        // Only whole frames run, so the end may be overshot by less than one frame.
        while (Clock.UtcNow() < end) {
            RunFrames(1);
        }
    }

    vanta::VirtualClock Clock;
    vanta::FrameWorkQueue Queue;

private:
    vanta::ScopedInstall<vanta::IClock> _clock{Clock};
    vanta::ScopedInstall<vanta::IWorkQueue> _queue{Queue};
};

using korvane::tessel::testing::IsKind;
