#pragma once
// One engine with the servers that run in its frame: UI events at the input stage, physics,
// tweens, the web requests of the installed driver, and the render assets that scene data names.
// The binary, the tests that play the game and the benchmarks all start from one of these; what
// they add (components, fronts, drivers) comes on top.
#include "platform/engine/Engine.h"
#include "platform/engine/FrameHook.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderAssets.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"

namespace vanta {

class PlatformHost {
public:
    explicit PlatformHost(EngineOptions options);
    PlatformHost(const PlatformHost&) = delete;
    PlatformHost& operator=(const PlatformHost&) = delete;

    vanta::Engine& Engine() { return _engine; }
    ui::EventSystem& Events() { return _events; }
    PhysicsWorld& Physics() { return _physics; }
    TweenManager& Tweens() { return _tweens; }
    RenderAssets& Assets() { return _assets; }

private:
    // Declared before the engine, so that they are installed while it builds anything and are
    // still there while it destroys its objects.
    TweenManager _tweens;
    ScopedTweenManager _tweenScope{_tweens};
    RenderAssets _assets;
    vanta::Engine _engine;
    PhysicsWorld _physics{_engine};
    ui::EventSystem _events{_engine};
    FrameHook _tweenStep;
    FrameHook _webRequestStep;
};

} // namespace vanta
