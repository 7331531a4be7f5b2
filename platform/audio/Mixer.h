#pragma once
// Mixes the voices of two channels, effects and music, into mono 16-bit samples. Each channel has
// its switch: effects go silent at once (a one-shot is dropped, a loop keeps its place unheard);
// music that plays fades out and in over MusicFadeSeconds, its loops going on under the fade. Everything is
// computed from the sample count alone, so the same calls give the same samples.
#include "SoundClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vanta::audio {

enum class Channel { Effects, Music };

struct VoiceOptions {
    float Volume = 1;
    // Playback speed: 2 plays an octave higher and twice as fast.
    float Pitch = 1;
    bool Loop = false;
};

// 0 is no voice; ids are never reused.
using VoiceId = std::uint64_t;

class Mixer {
public:
    static constexpr double MusicFadeSeconds = 0.15;

    explicit Mixer(int sampleRate);

    int SampleRate() const { return _sampleRate; }
    // Starts a voice from the next sample mixed; 0 when nothing plays it (an empty clip, a
    // one-shot on a switched-off channel).
    VoiceId Play(std::shared_ptr<const SoundClip> clip, Channel channel, VoiceOptions options = {});
    // Unknown or finished voices are ignored.
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    // Ends the voice after a linear fade of the given length (0: at once).
    void Stop(VoiceId voice, double fadeSeconds = 0);
    bool IsPlaying(VoiceId voice) const;

    void SetEnabled(Channel channel, bool enabled);
    bool Enabled(Channel channel) const;

    // Fills out with the next samples of the mix.
    void Mix(std::span<std::int16_t> out);

private:
    struct Voice {
        VoiceId Id;
        std::shared_ptr<const SoundClip> Clip;
        Channel On;
        float Volume;
        bool Loop;
        // Position and step in the clip's samples, 32.32 fixed point.
        std::uint64_t Position = 0;
        std::uint64_t Step = 0;
        // Samples left of a stopping fade, and the fade's length; 0 when not stopping.
        std::uint32_t FadeLeft = 0;
        std::uint32_t FadeLength = 0;
    };
    struct ChannelState {
        bool Enabled = true;
        float Gain = 1;
    };

    std::uint64_t StepFor(const SoundClip& clip, float pitch) const;
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // Adds the voice to the accumulator; false once it has ended.
    bool MixVoice(Voice& voice, std::span<float> into);
    ChannelState& State(Channel channel) { return _channels[static_cast<int>(channel)]; }
    const ChannelState& State(Channel channel) const { return _channels[static_cast<int>(channel)]; }

    int _sampleRate;
    float _musicGainStep;
    std::vector<Voice> _voices;
    ChannelState _channels[2];
    VoiceId _lastId = 0;
    std::vector<float> _accumulator;
    std::vector<float> _channelGain;
};

} // namespace vanta::audio
