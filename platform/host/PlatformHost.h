#pragma once
// One engine with the servers that run in its frame: UI events at the input stage, physics,
// tweens, the web requests of the installed driver, the render assets that scene data names, and
// the sound, mixed up to each frame's moment for the outputs that are attached.
// The binary, the tests that play the game and the benchmarks all start from one of these; what
// they add (components, fronts, drivers) comes on top.
#include "platform/audio/Audio.h"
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
    audio::Audio& Sound() { return _audio; }

private:
    // Declared before the engine, so that they are installed while it builds anything and are
    // still there while it destroys its objects.
    TweenManager _tweens;
    ScopedInstall<TweenManager> _tweenScope{_tweens};
    RenderAssets _assets;
    audio::Audio _audio;
    vanta::Engine _engine;
    // First of the frame, before the UI's clicks and every update: what they play starts at the
    // moment of their frame.
    FrameHook _soundStep;
    PhysicsWorld _physics{_engine};
    ui::EventSystem _events{_engine};
    FrameHook _tweenStep;
    FrameHook _webRequestStep;
};

} // namespace vanta
