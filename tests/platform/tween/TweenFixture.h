#pragma once
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace vanta::testing {

// An explicit manager installed as the current one, stepped frame by frame.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void Step(int frames, float deltaTime = Frame) {
        for (int i = 0; i < frames; ++i) {
            _manager.Update(deltaTime);
        }
    }

    TweenManager _manager;
    ScopedInstall<TweenManager> _scope{_manager};
};

} // namespace vanta::testing
