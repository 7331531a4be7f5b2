#pragma once
// The sound of a run: one mixer, rendered frame by frame on the engine's clock to the outputs
// attached (a device, a file). Each frame first mixes the samples up to its moment, so what the
// frame plays starts at that moment, and the mix depends only on the clock and what was played,
// never on how fast the frames ran. Without
// an output nothing is mixed: callers ask Active() and spare loading what no one would hear.
#include "AudioOutput.h"
#include "Mixer.h"
#include "platform/core/Installed.h"
#include "platform/core/TimeSpan.h"

#include <cstdint>
#include <vector>

namespace vanta::audio {
class Audio;
}
// Said before the class, whose own member installs it.
template <> inline constexpr bool vanta::IsInstalledService<vanta::audio::Audio> = true;

namespace vanta::audio {

class Audio {
public:
    static constexpr int SampleRate = 44100;

    // Installs itself as the current one until destroyed.
    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The installed one, or nullptr.
    static Audio* Current();

    vanta::audio::Mixer& Mixer() { return _mixer; }
    // Not owned; an output joins at the current moment of the clock.
    void AddOutput(IAudioOutput& output);
    void RemoveOutput(IAudioOutput& output);
    bool Active() const { return !_outputs.empty(); }

    // Mixes the samples from the last call up to this moment of the clock and writes them to every
    // output. An output that fails is logged once and dropped; the run goes on.
    void Advance(TimeSpan clock);
    // The samples mixed so far.
    std::int64_t SamplesWritten() const { return _written; }

private:
    static std::int64_t SampleAt(TimeSpan clock);
    void WriteBlock();

    vanta::audio::Mixer _mixer{SampleRate};
    std::vector<IAudioOutput*> _outputs;
    std::vector<std::int16_t> _block;
    std::int64_t _written = 0;
    TimeSpan _clock;
    ScopedInstall<Audio> _installation{*this};
};

} // namespace vanta::audio
