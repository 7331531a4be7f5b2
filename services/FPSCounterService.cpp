#include "services/FPSCounterService.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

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
    if (ShowFPS) {
        vanta::Gui::Label(vanta::Rect(0, 0, widgetWidth, widgetHeight),
                          "FPS:" + std::to_string(calculatedFPS), style);
    }
}
