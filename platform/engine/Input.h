#pragma once
// This frame's pointer and touch state and the screen metrics, written by the front at the
// start of each frame and read by the game through Input and Screen. Screen coordinates are
// pixels with the origin at the bottom-left corner, y up.
#include "platform/core/Math.h"

#include <vector>

namespace vanta {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int FingerId = 0;
    Vector2 Position;
    Vector2 DeltaPosition;
    TouchPhase Phase = TouchPhase::Began;
};

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

struct ScreenMetrics {
    int Width = 1080;
    int Height = 1920;
    Rect SafeArea{0, 0, 1080, 1920};
    ScreenOrientation Orientation = ScreenOrientation::Portrait;
    float Dpi = 440;

    // A portrait screen of the given size whose safe area is the whole screen.
    static ScreenMetrics Portrait(int width, int height) {
        ScreenMetrics metrics;
        metrics.Width = width;
        metrics.Height = height;
        metrics.SafeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
        return metrics;
    }
};

class InputState {
public:
    // Starts a frame: clears this frame's down and up edges and settles the touch phases.
    void BeginFrame();
    // The primary pointer (left mouse button or first finger) as the front sees it now.
    void SetPointer(bool pressed, Vector2 position);

    bool PointerDown() const { return _down; }
    bool PointerHeld() const { return _held; }
    bool PointerUp() const { return _up; }
    Vector2 PointerPosition() const { return _position; }
    // The primary pointer as a touch while it is pressed, and in the frame it lifts.
    const std::vector<Touch>& Touches() const { return _touches; }

    ScreenMetrics Screen;

private:
    bool _down = false, _held = false, _up = false;
    Vector2 _position;
    std::vector<Touch> _touches;
};

// The current engine's input. Mouse button 0 is the primary pointer; other buttons never press.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static int TouchCount();
    // Throws IndexOutOfRangeError for an index outside [0, TouchCount()).
    static Touch GetTouch(int index);
};

class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
    static ScreenOrientation Orientation();
    static float Dpi();
};

} // namespace vanta
