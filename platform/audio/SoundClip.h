#pragma once
// A sound as the mixer plays it: mono 16-bit samples at their own rate.
#include <cstdint>
#include <vector>

namespace vanta::audio {

struct SoundClip {
    int SampleRate = 0;
    std::vector<std::int16_t> Samples;
};

} // namespace vanta::audio
