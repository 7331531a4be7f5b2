#pragma once
// One engine with the servers that run in its frame: UI events at the input stage, physics,
// tweens, the web requests of the installed driver, and the render assets that scene data names.
// The binary, the tests that play the game and the benchmarks all start from one of these; what
// they add (components, fronts, drivers) comes on top.
#include "platform/core/TimeSpan.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameHook.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderAssets.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"

#include <optional>

namespace vanta {

class PlatformHost {
public:
    explicit PlatformHost(EngineOptions options);
    PlatformHost(const PlatformHost&) = delete;
    PlatformHost& operator=(const PlatformHost&) = delete;

    vanta::Engine& Engine() { return _engine; }
    // Runs the frame loop. An error that escapes it is written as a crash report, when a crash
    // handler is installed, while the game's state is still there; then it goes on to the caller.
    void Run(std::optional<TimeSpan> limit = std::nullopt);
    ui::EventSystem& Events() { return _events; }
    PhysicsWorld& Physics() { return _physics; }
    TweenManager& Tweens() { return _tweens; }
    RenderAssets& Assets() { return _assets; }

private:
    // Declared before the engine, so that they are installed while it builds anything and are
    // still there while it destroys its objects.
    TweenManager _tweens;
    ScopedInstall<TweenManager> _tweenScope{_tweens};
    RenderAssets _assets;
    vanta::Engine _engine;
    PhysicsWorld _physics{_engine};
    ui::EventSystem _events{_engine};
    FrameHook _tweenStep;
    FrameHook _webRequestStep;
};

} // namespace vanta
