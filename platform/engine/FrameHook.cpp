/*
 * Moves a hook's registration between handles and takes it out on reset; the engine pointer is
 * followed only while the engine's life token has not expired.
 */
#include "FrameHook.h"

#include "Engine.h"

#include <utility>

namespace vanta {

FrameHook& FrameHook::operator=(FrameHook&& other) noexcept {
    if (this != &other) {
        Reset();
        _engine = std::exchange(other._engine, nullptr);
        _engineLife = std::move(other._engineLife);
        _stage = other._stage;
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void FrameHook::Reset() {
    if (_engine && !_engineLife.expired()) {
        _engine->HooksOf(_stage).Remove(_id);
    }
    _engine = nullptr;
    _engineLife.reset();
}

} // namespace vanta
