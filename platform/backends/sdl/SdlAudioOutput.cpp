/*
 * Plays mono 16-bit blocks by pushing them into SDL's audio queue on the caller's thread. Open
 * starts the audio subsystem, opens a device and sets it running; Write then steers the queue's
 * length by padding or dropping; the destructor closes the device before it gives the subsystem
 * back.
 */
#include "SdlAudioOutput.h"

#include "SdlLibrary.h"

#include "platform/core/ConsoleLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

namespace {
// At 44100 samples a second the lead is 2205 samples and the limit 6615.
constexpr int LeadMilliseconds = 50;
constexpr int MaxQueuedMilliseconds = 150;

void SaySilent(const std::string& why) {
    ConsoleLog::Log("No sound: " + why + "; the game plays on silent.");
}

// The sound libraries under SDL (ALSA's among them) write their own complaints to standard error
// while SDL tries its drivers; the game says what came of it in one line of its own.
class QuietStandardError {
public:
    // Redirects the descriptor for the whole process, so output from other threads is lost too
    // while this lives. If either descriptor cannot be had, standard error stays as it was.
    QuietStandardError() : _saved(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            ::close(null);
        }
    }
    ~QuietStandardError() {
        if (_saved >= 0) {
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved;
};
} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int sampleRate) {
    try {
        const SdlLibrary& sdl = Sdl();
        // Held in an optional so the redirection can end before a log line is written; an
        // exception ends it as well.
        std::optional<QuietStandardError> quiet(std::in_place);
        if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
            quiet.reset();
            SaySilent(std::string("no audio driver could start (") + sdl.GetError() + ")");
            return nullptr;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = sampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        // The device converts whatever it plays natively; our queue stays mono 16-bit.
        const SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        quiet.reset();
        if (device == 0) {
            SaySilent(std::string("the audio device of driver ") + sdl.GetCurrentAudioDriver() +
                      " could not be opened (" + sdl.GetError() + ")");
            // Comes after the message, since the driver's name is gone once the subsystem stops.
            sdl.QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        // SDL opens devices paused; without this the queue would never drain.
        sdl.PauseAudioDevice(device, 0);
        return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, sampleRate));
    } catch (const std::exception& error) {
        SaySilent(error.what());
        return nullptr;
    }
}

SdlAudioOutput::~SdlAudioOutput() {
    Sdl().CloseAudioDevice(_device);
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Write(std::span<const std::int16_t> samples) {
    const SdlLibrary& sdl = Sdl();
    const std::uint32_t queued = sdl.GetQueuedAudioSize(_device) / sizeof(std::int16_t);
    // Measured before adding, so the queue may exceed the limit by one block.
    if (queued > static_cast<std::uint32_t>(_sampleRate * MaxQueuedMilliseconds / 1000)) {
        return;
    }
    if (queued == 0) {
        const std::vector<std::int16_t> lead(static_cast<std::size_t>(_sampleRate * LeadMilliseconds / 1000));
        sdl.QueueAudio(_device, lead.data(), static_cast<std::uint32_t>(lead.size() * sizeof(std::int16_t)));
    }
    sdl.QueueAudio(_device, samples.data(), static_cast<std::uint32_t>(samples.size_bytes()));
}

} // namespace vanta
