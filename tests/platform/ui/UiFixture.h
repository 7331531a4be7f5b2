#pragma once
// An engine on the null front with the UI components registered and an event system, over a
// scratch assets folder, and helpers to build small canvases in code.
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUiComponents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vanta::ui::testing {

class UiTest : public ::testing::Test {
protected:
    UiTest() : Front(ScreenMetrics::Portrait(1080, 1920)) {
        std::filesystem::create_directories(Assets / "scenes");
        EngineOptions options;
        options.AssetsDirectory = Assets;
        options.Front = &Front;
        engine = std::make_unique<Engine>(options);
        RegisterUiComponents(engine->Components());
        events = std::make_unique<EventSystem>(*engine);
        // The first frame takes the front's screen metrics.
        engine->Frame();
    }
    ~UiTest() override {
        events.reset();
        engine.reset();
    }

    void SetScreen(int width, int height) {
        Front.SetScreen(ScreenMetrics::Portrait(width, height));
        engine->Frame();
    }
    void WriteScene(const std::string& name, const std::string& json) {
        std::ofstream(Assets / "scenes" / (name + ".json")) << json;
    }
    // A canvas scaled from a 1080x1920 reference by width.
    SceneObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        SceneObject& object = engine->CreateObject(name);
        object.AddComponent<RectTransform>();
        object.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        object.AddComponent<CanvasScaler>();
        return object;
    }
    // A child placed by its centre in parent units, anchored at the parent's centre.
    SceneObject& MakeElement(SceneObject& parent, const std::string& name, Vector2 centre, Vector2 size) {
        SceneObject& object = engine->CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        return object;
    }
    Image& MakeImage(SceneObject& parent, const std::string& name, Vector2 centre, Vector2 size) {
        return MakeElement(parent, name, centre, size).AddComponent<Image>();
    }
    Button& MakeButton(SceneObject& parent, const std::string& name, Vector2 centre, Vector2 size) {
        SceneObject& object = MakeElement(parent, name, centre, size);
        object.AddComponent<Image>();
        return object.AddComponent<Button>();
    }

    std::vector<std::string> Logged;
    vanta::testing::LogCapture Log{vanta::testing::LogCapture::Into(Logged)};
    testsupport::ScratchDirectory _scratch{"vanta_ui"};
    const std::filesystem::path& Assets = _scratch.Path();
    NullFront Front;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EventSystem> events;
};

// Screen pixels of a point given in canvas units from the centre of a 1080x1920 canvas.
inline Vector2 AtCanvas(float x, float y) {
    return {540 + x, 960 + y};
}

} // namespace vanta::ui::testing
