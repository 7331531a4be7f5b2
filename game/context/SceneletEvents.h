#pragma once
#include "game/context/ISceneletEvents.h"
#include "platform/engine/Component.h"

// Re-raises the engine's application pause and resume; lives on the composition root's object.
class SceneletEvents final : public vanta::Component, public ISceneletEvents {
public:
    vanta::Event<>& OnApplicationPauseEvent() override { return _onApplicationPauseEvent; }
    vanta::Event<>& OnApplicationResumeEvent() override { return _onApplicationResumeEvent; }

    void OnApplicationPause(bool paused) override;

private:
    vanta::Event<> _onApplicationPauseEvent;
    vanta::Event<> _onApplicationResumeEvent;
};
