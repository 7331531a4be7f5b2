#include "Audio.h"

#include "platform/core/ConsoleLog.h"

#include <algorithm>
#include <exception>

namespace vanta::audio {

namespace {
// A long frame (a stalled window) is mixed in blocks of at most this, so the buffer stays small.
constexpr std::int64_t MaxBlockSamples = Audio::SampleRate / 4;
} // namespace

Audio* Audio::Current() {
    return Installed<Audio>::Get();
}

std::int64_t Audio::SampleAt(TimeSpan clock) {
    // Exact in 128 bits: ticks times the rate overflows 64 bits after a few days of clock.
    return static_cast<std::int64_t>(static_cast<__int128>(clock.Ticks()) * SampleRate /
                                     TimeSpan::TicksPerSecond);
}

void Audio::AddOutput(IAudioOutput& output) {
    if (_outputs.empty()) {
        _written = SampleAt(_clock);
    }
    _outputs.push_back(&output);
}

void Audio::RemoveOutput(IAudioOutput& output) {
    std::erase(_outputs, &output);
}

void Audio::Advance(TimeSpan clock) {
    _clock = clock;
    const std::int64_t due = SampleAt(clock);
    while (_written < due && !_outputs.empty()) {
        const std::int64_t count = std::min(due - _written, MaxBlockSamples);
        _written += count;
        _block.resize(static_cast<std::size_t>(count));
        _mixer.Mix(_block);
        WriteBlock();
    }
}

void Audio::WriteBlock() {
    for (std::size_t i = 0; i < _outputs.size();) {
        try {
            _outputs[i]->Write(_block);
            ++i;
        } catch (const std::exception& error) {
            ConsoleLog::LogError(std::string("The sound output stopped: ") + error.what());
            _outputs.erase(_outputs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace vanta::audio
