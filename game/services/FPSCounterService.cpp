#include "game/services/FPSCounterService.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <string>

void FPSCounterService::Awake() {
    vanta::Engine::Current().DontDestroyOnLoad(GetSceneObject());
    calculatedFPS = 0;
    ShowFPS = vanta::Application::IsDevelopmentBuild();
    style = vanta::GuiStyle{};
    style.FontSize = 60;
    _periodStart = vanta::Time::RealtimeSinceStartup();
}

void FPSCounterService::Update() {
    ++fpsCount;
    // The measuring period runs on real time, so the game's time scale does not bend the count.
    const float now = vanta::Time::RealtimeSinceStartup();
    if (now - _periodStart >= deltaTime) {
        calculatedFPS = fpsCount;
        fpsCount = 0;
        _periodStart = now;
    }
}

void FPSCounterService::OnGUI() {
    if (!ShowFPS) {
        return;
    }
    const std::string text = "FPS:" + std::to_string(calculatedFPS);
    // The layout size is a minimum: a label squeezed into 10 by 10 pixels wraps into a column of
    // single letters, so the area grows to hold the text on one line.
    const float fontSize = static_cast<float>(style.FontSize);
    const float width = std::max(widgetWidth, fontSize * 0.6f * static_cast<float>(text.size()));
    const float height = std::max(widgetHeight, fontSize * 1.25f);
    vanta::Gui::Label(vanta::Rect(0, 0, width, height), text, style);
}
