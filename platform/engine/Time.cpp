/*
 * Readings come from whichever engine is current at the moment of the call; nothing is cached
 * here.
 */
#include "Time.h"

#include "Engine.h"

namespace vanta {

float Time::EngineTime() {
    return Engine::Current().EngineTime();
}
float Time::DeltaTime() {
    return Engine::Current().DeltaTime();
}
float Time::RealtimeSinceStartup() {
    return Engine::Current().RealtimeSinceStartup();
}
int Time::FrameCount() {
    return Engine::Current().FrameCount();
}

} // namespace vanta
