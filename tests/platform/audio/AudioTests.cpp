// The mixer, its clock and its files: what a run's sound is made of, checked sample by sample.
#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Errors.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace vanta::audio;

namespace {

// A constant level of the given length, at the mixer's own rate unless told.
std::shared_ptr<const SoundClip> Level(std::int16_t value, std::size_t length, int rate = 1000) {
    return std::make_shared<const SoundClip>(SoundClip{rate, std::vector<std::int16_t>(length, value)});
}

// Each call moves the mixer forward, so a second call continues where the first one ended.
std::vector<std::int16_t> Mix(Mixer& mixer, std::size_t count) {
    std::vector<std::int16_t> out(count);
    mixer.Mix(out);
    return out;
}

bool Silent(const std::vector<std::int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

// Keeps the size of each block beside the joined samples, so a test can check the total and the
// way it was cut up.
class Collect final : public IAudioOutput {
public:
    void Write(std::span<const std::int16_t> samples) override {
        Blocks.push_back(samples.size());
        All.insert(All.end(), samples.begin(), samples.end());
    }
    std::vector<std::size_t> Blocks;
    std::vector<std::int16_t> All;
};

} // namespace

TEST(MixerTest, VoicesAddUpClipAndEndWithTheirClip) {
    Mixer mixer(1000);
    mixer.Play(Level(30000, 4), Channel::Effects);
    mixer.Play(Level(20000, 2), Channel::Effects, {.Volume = 0.5f});
    // Samples 0 and 1 sum to 39000 and are held at 32767. At sample 2 the half-volume voice is
    // over, leaving 30000 - 1000 = 29000, and sample 3 has the first voice alone.
    mixer.Play(Level(-1000, 3), Channel::Music);
    // 30000 + 10000 - 1000 clips at full scale; then the shorter voices end one by one.
    EXPECT_EQ(Mix(mixer, 6), (std::vector<std::int16_t>{32767, 32767, 29000, 30000, 0, 0}));
}

TEST(MixerTest, PitchAndRateSetHowFastAClipPlaysAndALoopWrapsWithoutEnd) {
    Mixer mixer(1000);
    // A clip at twice the mixer's rate lasts half as many samples; pitch 2 halves it again.
    const VoiceId fast = mixer.Play(Level(100, 8, 2000), Channel::Effects, {.Pitch = 2});
    const auto out = Mix(mixer, 4);
    // 8 samples, halved for the rate and halved again for the pitch, leave 2 of the 4 mixed
    // samples at level 100.
    EXPECT_EQ(std::count(out.begin(), out.end(), 100), 2);
    EXPECT_FALSE(mixer.IsPlaying(fast));

    const VoiceId loop = mixer.Play(Level(100, 3), Channel::Effects, {.Loop = true});
    // Ten samples from a clip of three need three full passes and the start of a fourth, and a gap
    // at any seam would show as a value other than 100.
    EXPECT_EQ(Mix(mixer, 10), std::vector<std::int16_t>(10, 100));
    mixer.Stop(loop);
    EXPECT_TRUE(Silent(Mix(mixer, 3)));
}

TEST(MixerTest, SoundOffSilencesEffectsAtOnceAndKeepsLoopsForWhenItComesBack) {
    Mixer mixer(1000);
    const VoiceId shot = mixer.Play(Level(100, 100), Channel::Effects);
    const VoiceId loop = mixer.Play(Level(50, 10), Channel::Effects, {.Loop = true});
    Mix(mixer, 5);
    mixer.SetEnabled(Channel::Effects, false);
    EXPECT_TRUE(Silent(Mix(mixer, 20)));
    // The one-shot had 75 samples or more left, so it ended because the channel was switched off
    // and not because its clip ran out.
    EXPECT_FALSE(mixer.IsPlaying(shot));
    // Zero is the id that stands for no voice. A loop started earlier is kept instead, as the
    // checks below show.
    EXPECT_EQ(mixer.Play(Level(100, 10), Channel::Effects), 0u) << "a one-shot nobody would hear";
    mixer.SetEnabled(Channel::Effects, true);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_EQ(Mix(mixer, 3), std::vector<std::int16_t>(3, 50));
}

TEST(MixerTest, MusicOffFadesOutWithinItsFadeAndBackIn) {
    const int rate = 10000;
    // The fade length in samples, for example 2000 for a fade of 0.2 s at this rate. The high rate
    // keeps the change per sample small, so the first faded sample is still close to full level.
    const auto fade = static_cast<std::size_t>(Mixer::MusicFadeSeconds * rate);
    ASSERT_LE(Mixer::MusicFadeSeconds, 0.2);
    Mixer mixer(rate);
    mixer.Play(Level(1000, 10), Channel::Music, {.Loop = true});
    mixer.SetEnabled(Channel::Music, false);
    const auto out = Mix(mixer, fade + 10);
    EXPECT_GT(out[0], 900);
    // Read backwards the samples must not fall, which means that forwards they never rise. Equal
    // neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend())) << "falls steadily";
    EXPECT_TRUE(Silent(std::vector<std::int16_t>(out.begin() + static_cast<long>(fade), out.end())));
    mixer.SetEnabled(Channel::Music, true);
    const auto back = Mix(mixer, fade + 10);
    // The way back starts near silence instead of jumping to full level, and it has reached 1000
    // by the end of the fade.
    EXPECT_LT(back[0], 100);
    EXPECT_EQ(back.back(), 1000);
}

TEST(MixerTest, AStoppingFadeEndsTheVoice) {
    Mixer mixer(1000);
    const VoiceId voice = mixer.Play(Level(1000, 100), Channel::Music);
    // 0.01 s at 1000 samples a second is a fade of 10 samples, so index 9 is the last audible one.
    // The clip is 100 long, so the silence at index 10 comes from the fade.
    mixer.Stop(voice, 0.01);
    const auto out = Mix(mixer, 12);
    EXPECT_EQ(out[0], 1000);
    EXPECT_LT(out[9], 200);
    EXPECT_EQ(out[10], 0);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioTest, TheClockAloneSaysHowManySamplesAreMixedWhateverTheFrames) {
    Audio audio;
    EXPECT_EQ(Audio::Current(), &audio);
    Collect output;
    EXPECT_FALSE(audio.Active());
    audio.AddOutput(output);
    // Frames of the game's step, a tick more than 1/60 s: no rounding of a frame adds up.
    const auto step = vanta::TimeSpan::FromTicks(vanta::TimeSpan::TicksPerSecond / 60 + 1);
    vanta::TimeSpan clock;
    for (int frame = 0; frame < 3600; ++frame) {
        clock += step;
        // Advance takes the total time on the clock, not the time since the last call.
        audio.Advance(clock);
    }
    // Each step is 166667 ticks. Rounding down to 735 samples in every frame would end at 3600 *
    // 735 = 2646000, while the whole clock, rounded once, gives at least five samples more.
    EXPECT_EQ(output.All.size(), static_cast<std::size_t>(clock.Ticks() * Audio::SampleRate / 10'000'000));
    EXPECT_EQ(output.Blocks.front(), 735u);
    // A long frame arrives in bounded blocks, none of it lost.
    output.All.clear();
    audio.Advance(clock + vanta::TimeSpan::FromSeconds(2));
    // The clock stands at a fraction of a sample here, but two whole seconds add a whole number of
    // samples, so the count is exact.
    EXPECT_EQ(output.All.size(), 2u * Audio::SampleRate);
    // Blocks was not cleared above, so the limit of one second of samples is checked for every
    // block of the run.
    EXPECT_LE(*std::max_element(output.Blocks.begin(), output.Blocks.end()), std::size_t{Audio::SampleRate});
}

TEST(AudioTest, AnOutputThatFailsIsLoggedOnceAndDropped) {
    class Failing final : public IAudioOutput {
    public:
        void Write(std::span<const std::int16_t>) override { throw std::runtime_error("disk full"); }
    } failing;
    std::vector<std::string> logged;
    vanta::testing::LogCapture capture{
        [&](const std::string& message, vanta::LogType) { logged.push_back(message); }};
    Audio audio;
    Collect good;
    // The failing output is added ahead of the good one, so its exception must not keep the same
    // block from reaching the next output.
    audio.AddOutput(failing);
    audio.AddOutput(good);
    audio.Advance(vanta::TimeSpan::FromSeconds(0.1));
    // A second advance would log the message again if the failed output were still attached.
    audio.Advance(vanta::TimeSpan::FromSeconds(0.2));
    EXPECT_EQ(logged, std::vector<std::string>{"The sound output stopped: disk full"});
    EXPECT_EQ(good.All.size(), static_cast<std::size_t>(0.2 * Audio::SampleRate));
}

TEST(WavFileTest, WhatIsWrittenReadsBackAndEveryBlockLeavesAWholeFile) {
    testsupport::ScratchDirectory dir("carvella_wav");
    const auto path = dir.Path() / "out.wav";
    WavFileOutput output(path, 22050);
    const std::vector<std::int16_t> first{1, -2, 32767}, second{-32768, 5};
    output.Write(first);
    EXPECT_EQ(ReadWav(path).Samples, first) << "readable while the run goes on";
    output.Write(second);
    const SoundClip clip = ReadWav(path);
    EXPECT_EQ(clip.SampleRate, 22050);
    EXPECT_EQ(clip.Samples, (std::vector<std::int16_t>{1, -2, 32767, -32768, 5}));
    // A 44 byte header and five samples of two bytes each.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 10u);
}

TEST(WavFileTest, AFileThatIsNoSixteenBitWavIsRefusedByName) {
    testsupport::ScratchDirectory dir("carvella_wav");
    const auto good = dir.Path() / "good.wav";
    // The writer is a temporary, so it is gone at the end of this statement, before the file is
    // read back.
    WavFileOutput(good, 8000).Write(std::vector<std::int16_t>{1, 2, 3});
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Overwrites bytes in place and keeps the length, so each case differs from a good file in one
    // field only.
    auto changed = [&](std::size_t at, std::string with) {
        std::string copy = bytes;
        copy.replace(at, with.size(), with);
        return copy;
    };
    // The strings with zero bytes are given an explicit length, since a plain literal would end at
    // the first zero. In the fourth case the header claims 65535 bytes of data where only 6
    // follow.
    const std::pair<const char*, std::string> cases[] = {
        {"not RIFF", changed(0, "RIFX")},
        {"8-bit", changed(34, std::string("\x08\x00", 2))},
        {"floating point", changed(20, std::string("\x03\x00", 2))},
        {"data past the end", changed(40, std::string("\xff\xff\x00\x00", 4))},
        {"cut in its header", bytes.substr(0, 30)},
    };
    for (const auto& [what, content] : cases) {
        const auto path = dir.Path() / "bad.wav";
        // The temporary stream closes at the end of the statement, so ReadWav sees the complete
        // content.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        try {
            ReadWav(path);
            ADD_FAILURE() << what << " was read";
        } catch (const vanta::FormatError& error) {
            // The message must name the file, so that a bad sound can be found among many.
            EXPECT_NE(std::string(error.what()).find("bad.wav"), std::string::npos) << what;
        }
    }
    // A file that cannot be opened is a different error from one with the wrong content.
    EXPECT_THROW(ReadWav(dir.Path() / "missing.wav"), vanta::IOError);
}
