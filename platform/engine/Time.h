#pragma once
// Frame timing of the current engine, all derived from the installed clock. In seconds.
namespace vanta {

class Time {
public:
    // Time since the engine started, at the start of this frame.
    static float EngineTime();
    // The duration of the last frame.
    static float DeltaTime();
    static float RealtimeSinceStartup();
    // Frames begun so far; 1 during the first frame.
    static int FrameCount();
};

} // namespace vanta
