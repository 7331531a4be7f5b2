#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Gui.h"

#include <cstdint>

// Counts frames per period of real time and, when ShowFPS is set, draws the last count on top of
// the screen. It keeps its object across scene loads itself.
class FPSCounterService : public vanta::Component {
public:
    bool ShowFPS = false;
    // Seconds of real time per measuring period.
    float deltaTime = 1;
    float widgetHeight = 10;
    float widgetWidth = 10;
    vanta::GuiStyle style;
    std::int32_t fpsCount = 0;
    std::int32_t calculatedFPS = 0;

    // Frames of the last full period; 0 until the first period ends.
    std::int32_t FPS() const { return calculatedFPS; }

    void Awake() override;
    void Update() override;
    void OnGUI() override;

private:
    float _periodStart = 0;
};
