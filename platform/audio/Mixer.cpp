/*
 * Sums the playing voices into blocks of 16-bit samples, resampling each clip by linear
 * interpolation. Play adds a voice whose step sets how far it moves through its clip per output
 * sample. Mix first works out the music gain for each sample, then runs MixVoice over the voices,
 * drops those that report their end, and finally rounds the sum. Voices lie by value in one
 * vector, so a pointer from Find holds until a voice is next added or removed.
 */
#include "Mixer.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cmath>

namespace vanta::audio {

namespace {
constexpr double FixedOne = 4294967296.0;
} // namespace

Mixer::Mixer(int sampleRate)
    : _sampleRate(sampleRate), _musicGainStep(static_cast<float>(1.0 / (MusicFadeSeconds * sampleRate))) {
    if (sampleRate <= 0) {
        throw ArgumentOutOfRangeError("A mixer needs a positive sample rate.", "sampleRate");
    }
}

// Clip samples to advance per output sample, as 32.32 fixed point. A 22050 Hz clip in a 44100 Hz
// mixer at pitch 1 gives 0.5, stored as 2147483648. The clamp keeps an extreme pitch from stalling
// the voice or racing through it.
std::uint64_t Mixer::StepFor(const SoundClip& clip, float pitch) const {
    const double step = static_cast<double>(clip.SampleRate) / _sampleRate * std::clamp(pitch, 0.05f, 8.0f);
    return static_cast<std::uint64_t>(step * FixedOne);
}

VoiceId Mixer::Play(std::shared_ptr<const SoundClip> clip, Channel channel, VoiceOptions options) {
    if (!clip || clip->Samples.empty() || clip->SampleRate <= 0) {
        return 0;
    }
    // Music and looping effects are accepted even while switched off, so that they are already
    // running when the switch comes back on.
    if (channel == Channel::Effects && !options.Loop && !State(channel).Enabled) {
        return 0;
    }
    // The increment comes first, so ids start at 1 and 0 stays free to mean no voice. The voice
    // shares ownership of the clip, which keeps the samples alive while it plays.
    Voice voice{++_lastId, clip, channel, options.Volume, options.Loop};
    voice.Step = StepFor(*clip, options.Pitch);
    _voices.push_back(std::move(voice));
    return _lastId;
}

Mixer::Voice* Mixer::Find(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.Id == voice; });
    return it == _voices.end() ? nullptr : &*it;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->Find(voice);
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->Volume = volume;
    }
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        v->Step = StepFor(*v->Clip, pitch);
    }
}

void Mixer::Stop(VoiceId voice, double fadeSeconds) {
    Voice* v = Find(voice);
    if (!v) {
        return;
    }
    // Rounded down to whole samples: a fade shorter than one sample counts as none.
    const auto length = static_cast<std::uint32_t>(std::max(0.0, fadeSeconds) * _sampleRate);
    if (length == 0) {
        _voices.erase(_voices.begin() + (v - _voices.data()));
        return;
    }
    // A voice already fading keeps the shorter of the two fades.
    if (v->FadeLength == 0 || length < v->FadeLeft) {
        v->FadeLeft = length;
        v->FadeLength = length;
    }
}

bool Mixer::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

// While music voices exist, just the switch changes here, and Mix then moves the gain towards it
// sample by sample.
void Mixer::SetEnabled(Channel channel, bool enabled) {
    State(channel).Enabled = enabled;
    if (channel == Channel::Effects) {
        State(channel).Gain = enabled ? 1.0f : 0.0f;
        if (!enabled) {
            std::erase_if(_voices, [](const Voice& v) { return v.On == Channel::Effects && !v.Loop; });
        }
    } else if (std::none_of(_voices.begin(), _voices.end(),
                            [](const Voice& v) { return v.On == Channel::Music; })) {
        // Nothing to fade: music that starts later starts at the switch's level.
        State(channel).Gain = enabled ? 1.0f : 0.0f;
    }
}

bool Mixer::Enabled(Channel channel) const {
    return State(channel).Enabled;
}

bool Mixer::MixVoice(Voice& voice, std::span<float> into) {
    const std::vector<std::int16_t>& samples = voice.Clip->Samples;
    const std::uint64_t size = samples.size();
    const std::uint64_t end = size << 32;
    const bool music = voice.On == Channel::Music;
    const float channelGain = State(voice.On).Gain;
    for (std::size_t i = 0; i < into.size(); ++i) {
        if (voice.Position >= end) {
            if (!voice.Loop) {
                return false;
            }
            // The remainder, not 0, keeps the part of the step that ran past the end, so a loop
            // doesn't drift.
            voice.Position %= end;
        }
        // The high half picks the sample and the low half the way to the next: position 1.5 gives
        // index 1 and fraction 0.5, halfway between samples 1 and 2.
        const std::uint64_t index = voice.Position >> 32;
        const float fraction =
            static_cast<float>(voice.Position & 0xffffffffu) * static_cast<float>(1.0 / FixedOne);
        const float a = samples[index];
        // Past the last sample a loop blends into its first, a one-shot into silence.
        const float b = index + 1 < size ? samples[index + 1] : (voice.Loop ? samples[0] : 0.0f);
        float gain = voice.Volume * (music ? _channelGain[i] : channelGain);
        if (voice.FadeLength) {
            // With a length of 4 the gains are 1, 3/4 and 1/2, and the voice ends on the fourth
            // sample.
            gain *= static_cast<float>(voice.FadeLeft) / static_cast<float>(voice.FadeLength);
            if (--voice.FadeLeft == 0) {
                return false;
            }
        }
        into[i] += (a + (b - a) * fraction) * gain;
        voice.Position += voice.Step;
    }
    return true;
}

void Mixer::Mix(std::span<std::int16_t> out) {
    _accumulator.assign(out.size(), 0.0f);
    _channelGain.resize(out.size());
    ChannelState& music = State(Channel::Music);
    const float target = music.Enabled ? 1.0f : 0.0f;
    // Worked out once per block, so that all music voices follow the same ramp however many there
    // are. At 44100 Hz a full fade takes about 6615 samples; min and max stop it exactly at the
    // target.
    for (float& gain : _channelGain) {
        if (music.Gain < target) {
            music.Gain = std::min(target, music.Gain + _musicGainStep);
        } else if (music.Gain > target) {
            music.Gain = std::max(target, music.Gain - _musicGainStep);
        }
        gain = music.Gain;
    }
    std::erase_if(_voices, [this](Voice& voice) { return !MixVoice(voice, _accumulator); });
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The float sum can exceed 16 bits when voices add up; clamping flattens the peaks where a
        // plain cast would wrap them round.
        out[i] = static_cast<std::int16_t>(std::clamp(std::lrint(_accumulator[i]), -32768L, 32767L));
    }
}

} // namespace vanta::audio
