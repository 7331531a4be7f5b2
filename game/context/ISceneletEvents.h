#pragma once
#include "platform/core/Event.h"

// The application's pause and resume, for plain classes that are not components.
class ISceneletEvents {
public:
    virtual ~ISceneletEvents() = default;
    virtual vanta::Event<>& OnApplicationPauseEvent() = 0;
    virtual vanta::Event<>& OnApplicationResumeEvent() = 0;
};
