#pragma once
// The sound device of a window run, fed from the frame loop through SDL's queue: no callback
// thread, so the mix stays on the main thread and on the virtual clock. Opened when a window
// run starts, never in a headless one.
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <memory>

namespace vanta {

class SdlAudioOutput final : public audio::IAudioOutput {
public:
    // The default device, playing mono 16-bit at sampleRate; nullptr, said in one log line,
    // when there is none or it cannot be opened (the game then plays on silent).
    static std::unique_ptr<SdlAudioOutput> Open(int sampleRate);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Frames come at the pace of real time: a block that finds the queue empty is preceded by a
    // little silence to ride out the next frame's jitter, and one that finds it too full is
    // dropped, so the sound never drifts behind the picture.
    void Write(std::span<const std::int16_t> samples) override;

private:
    SdlAudioOutput(SDL_AudioDeviceID device, int sampleRate) : _device(device), _sampleRate(sampleRate) {}

    SDL_AudioDeviceID _device;
    int _sampleRate;
};

} // namespace vanta
