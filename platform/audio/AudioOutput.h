#pragma once
// Where the mixed sound goes: a device, a file. Blocks arrive in order, mono 16-bit at the
// mixer's rate, one block a frame.
#include <cstdint>
#include <span>

namespace vanta::audio {

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual void Write(std::span<const std::int16_t> samples) = 0;
};

} // namespace vanta::audio
