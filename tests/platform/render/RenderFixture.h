/*
 * Gives render tests an engine with the render components registered and a list of what was
 * logged. RenderSettings is shared beyond a single engine, so it is reset before the engine is
 * built and again after it is gone, which keeps one test's look out of the next.
 */
#pragma once
// An engine on the null front over the render test assets, with the console log captured.
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vanta::testing {

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        RenderSettings::Reset();
        EngineOptions options;
        options.AssetsDirectory = RENDER_TEST_DATA;
        options.Front = &Front;
        engine = std::make_unique<Engine>(options);
        RegisterRenderComponents(engine->Components());
    }
    ~RenderTest() override {
        engine.reset();
        RenderSettings::Reset();
    }
    void Load(const std::string& name) {
        engine->LoadScene(name);
        engine->Frame();
    }

    // Declared before Log, which is built on it, so the list exists first and is destroyed last.
    std::vector<std::string> Logged;
    LogCapture Log{LogCapture::Into(Logged)};
    NullFront Front;
    RenderAssets Assets;
    std::unique_ptr<Engine> engine;
};

} // namespace vanta::testing
