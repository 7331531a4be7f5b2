#pragma once
// The WAV files of the game's sounds and of a run's recorded mix: 16-bit PCM only.
#include "AudioOutput.h"
#include "SoundClip.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace vanta::audio {

// Reads a mono or stereo 16-bit PCM file (stereo is averaged to mono). Throws IOError when it
// cannot be read, FormatError naming the file when it is no such WAV file.
SoundClip ReadWav(const std::filesystem::path& path);

// Writes mono 16-bit samples as they come; the header's sizes are right after every block, so
// a run that dies leaves a file that plays up to its last frame.
class WavFileOutput final : public IAudioOutput {
public:
    // Throws IOError when the file cannot be made.
    WavFileOutput(const std::filesystem::path& path, int sampleRate);
    void Write(std::span<const std::int16_t> samples) override;

private:
    void WriteSizes();

    std::filesystem::path _path;
    std::ofstream _file;
    std::uint32_t _dataBytes = 0;
};

} // namespace vanta::audio
