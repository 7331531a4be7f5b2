/*
 * Gives animation tests an engine with the render and animation components registered, which a
 * derived test fills through Load and then steps frame by frame. The engine is built in the
 * constructor body, when the log capture, the tween manager and the render assets already exist.
 */
#pragma once
// An engine on the null front whose tween step advances its own tween manager.
#include "platform/animation/AnimationComponents.h"
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"
#include "platform/tween/TweenManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vanta::testing {

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        EngineOptions options;
        options.AssetsDirectory = ANIMATION_TEST_DATA;
        options.Front = &Front;
        engine = std::make_unique<Engine>(options);
        RegisterRenderComponents(engine->Components());
        RegisterAnimationComponents(engine->Components());
        _tweenStep = engine->AddFrameHook(FrameStage::Tweens, [this] { Tweens.Update(Time::DeltaTime()); });
    }
    // The engine goes first, while the front, the tween manager and the hook it was given still
    // exist.
    ~AnimationTest() override { engine.reset(); }
    void Load(const std::string& name) {
        engine->LoadScene(name);
        engine->Frame();
        // Any message logged since the fixture was built fails the load, including one from the
        // constructor. The assertion leaves only Load, so the calling test body goes on.
        ASSERT_TRUE(Logged.empty()) << Logged.front();
    }
    // Frames of the engine's step, a hair under 1/60 s each.
    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    std::vector<std::string> Logged;
    LogCapture Log{LogCapture::Into(Logged)};
    NullFront Front;
    TweenManager Tweens;
    ScopedInstall<TweenManager> TweenScope{Tweens};
    RenderAssets Assets;
    std::unique_ptr<Engine> engine;

private:
    FrameHook _tweenStep;
};

} // namespace vanta::testing
