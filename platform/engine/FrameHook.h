#pragma once
// How a server joins the frame: Engine::AddFrameHook runs a call at one stage of every frame for
// as long as the returned FrameHook lives. Dropping the hook (or Reset) takes the call out; a hook
// that outlives its engine is simply inert.
#include "platform/core/Event.h"

#include <memory>

namespace vanta {

class Engine;

// Input runs once this frame's input is polled and a requested scene is loaded, before the
// start steps, so that what it delivers is seen by Start and Update of the same frame.
enum class FrameStage { Input, Physics, Tweens, WebRequests, Render };

class [[nodiscard]] FrameHook {
public:
    FrameHook() = default;
    ~FrameHook() { Reset(); }
    FrameHook(FrameHook&& other) noexcept { *this = std::move(other); }
    FrameHook& operator=(FrameHook&& other) noexcept;
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    void Reset();

private:
    friend class Engine;
    FrameHook(Engine& engine, std::weak_ptr<const void> engineLife, FrameStage stage, SubscriptionId id)
        : _engine(&engine), _engineLife(std::move(engineLife)), _stage(stage), _id(id) {}

    Engine* _engine = nullptr;
    std::weak_ptr<const void> _engineLife;
    FrameStage _stage = FrameStage::Input;
    SubscriptionId _id = 0;
};

} // namespace vanta
