/*
 * Reads PCM WAV files into clips and writes a mix out as one. ReadWav loads the whole file, walks
 * its chunks and returns at the first data chunk, which has to follow the format chunk.
 * WavFileOutput writes a fixed header at construction, then appends each block and patches the two
 * size fields, so its write position must be back at the end of the file after every patch.
 */
#include "WavFile.h"

#include "platform/core/Errors.h"

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vanta::audio {

namespace {
// 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header; the samples follow
// directly.
constexpr std::uint32_t HeaderBytes = 44;

// WAV numbers are little-endian, and building them byte by byte works on any host: 44 AC 00 00 in
// hex reads as 44100. The top byte is made unsigned first, since shifting it as an int could reach
// the sign bit.
std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void PutLe32(unsigned char* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}
void PutLe16(unsigned char* p, std::uint16_t value) {
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

[[noreturn]] void Bad(const std::filesystem::path& path, const std::string& why) {
    throw FormatError(path.string() + " is not a 16-bit PCM WAV file: " + why + ".");
}
} // namespace

SoundClip ReadWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw IOError("Cannot read " + path.string() + ".");
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Bad(path, "no RIFF WAVE header");
    }
    int channels = 0;
    int rate = 0;
    bool format = false;
    // Chunks are walked by their sizes, each bounded by what is left of the file.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t size = Le32(chunk + 4);
        // The loop condition guarantees at + 8 fits, so the subtraction can't wrap below zero.
        if (size > bytes.size() - at - 8) {
            Bad(path, "a chunk runs past the end of the file");
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the chunk's content, so a shorter one could
            // be read past its end.
            if (size < 16) {
                Bad(path, "the format chunk is too short");
            }
            if (Le16(chunk + 8) != 1 || Le16(chunk + 22) != 16) {
                Bad(path, "its samples are not 16-bit PCM");
            }
            channels = Le16(chunk + 10);
            rate = static_cast<int>(Le32(chunk + 12));
            // A rate too large for an int turns negative in the cast and is refused here as well.
            if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
                Bad(path,
                    "it has " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz");
            }
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format the channel count is still 0, and the frame count below would
            // divide by it.
            if (!format) {
                Bad(path, "its data comes before its format");
            }
            SoundClip clip;
            clip.SampleRate = rate;
            // Whole frames only: 10 bytes of stereo give 2 frames, and the last 2 bytes are
            // ignored.
            const std::size_t frames = size / (2 * channels);
            clip.Samples.resize(frames);
            const unsigned char* data = chunk + 8;
            for (std::size_t i = 0; i < frames; ++i) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    sum += static_cast<std::int16_t>(Le16(data + 2 * (i * channels + c)));
                }
                // Two 16-bit samples are summed as int, so loud channels don't overflow before the
                // division: 30000 and 20000 give 25000.
                clip.Samples[i] = static_cast<std::int16_t>(sum / channels);
            }
            return clip;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 14 bytes, header included.
        at += 8 + size + (size & 1);
    }
    Bad(path, "it has no data chunk");
}

WavFileOutput::WavFileOutput(const std::filesystem::path& path, int sampleRate)
    : _path(path), _file(path, std::ios::binary | std::ios::trunc) {
    if (!_file) {
        throw IOError("Cannot write the sound to " + path.string() + ".");
    }
    std::array<unsigned char, HeaderBytes> header{};
    std::memcpy(header.data(), "RIFF", 4);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, one channel, the sample rate, bytes per second, bytes per frame
    // and bits per sample. The sizes at offsets 4 and 40 stay 0 until WriteSizes fills them in.
    PutLe32(header.data() + 16, 16);
    PutLe16(header.data() + 20, 1);
    PutLe16(header.data() + 22, 1);
    PutLe32(header.data() + 24, static_cast<std::uint32_t>(sampleRate));
    PutLe32(header.data() + 28, static_cast<std::uint32_t>(sampleRate) * 2);
    PutLe16(header.data() + 32, 2);
    PutLe16(header.data() + 34, 16);
    std::memcpy(header.data() + 36, "data", 4);
    _file.write(reinterpret_cast<const char*>(header.data()), header.size());
    WriteSizes();
}

void WavFileOutput::Write(std::span<const std::int16_t> samples) {
    // The sizes are 32-bit: a run of more than thirteen hours keeps its first thirteen.
    const std::uint64_t room = std::numeric_limits<std::uint32_t>::max() - HeaderBytes - _dataBytes;
    // Halving the room keeps whole samples and stops _dataBytes from wrapping. Once the file is
    // full, further blocks are dropped without an error.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(samples.size(), room / 2));
    if (count == 0) {
        return;
    }
    std::vector<unsigned char> bytes(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        PutLe16(bytes.data() + 2 * i, static_cast<std::uint16_t>(samples[i]));
    }
    _file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    _dataBytes += static_cast<std::uint32_t>(bytes.size());
    WriteSizes();
}

// The size at offset 4 counts everything after the first 8 bytes, the one at 40 the samples alone:
// 1000 samples give 2036 and 2000.
void WavFileOutput::WriteSizes() {
    std::array<unsigned char, 4> size{};
    _file.seekp(4);
    PutLe32(size.data(), HeaderBytes - 8 + _dataBytes);
    _file.write(reinterpret_cast<const char*>(size.data()), 4);
    _file.seekp(40);
    PutLe32(size.data(), _dataBytes);
    _file.write(reinterpret_cast<const char*>(size.data()), 4);
    // The next block is written at the current position, so without this it would overwrite the
    // samples from offset 44.
    _file.seekp(0, std::ios::end);
    _file.flush();
    // A failed stream stays failed, so one check here also catches errors from the header or
    // sample writes before it.
    if (!_file) {
        throw IOError("Cannot write the sound to " + _path.string() + ".");
    }
}

} // namespace vanta::audio
