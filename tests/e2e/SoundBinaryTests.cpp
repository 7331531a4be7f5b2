// What a player hears, from the built game's --audio-out files: the switches, the same run twice,
// a replay, and a window whose sound device cannot open.
#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/RunGame.h"
#include "tests/support/ScratchDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using carvellatest::Outcome;
constexpr int Rate = vanta::audio::Audio::SampleRate;

// The root mean square of the samples from one second to another.
double Rms(const std::vector<std::int16_t>& samples, double from, double to) {
    const auto begin = std::min(samples.size(), static_cast<std::size_t>(from * Rate));
    const auto end = std::min(samples.size(), static_cast<std::size_t>(to * Rate));
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

class SoundBinaryTest : public ::testing::Test {
protected:
    // The switches stored as the settings screen stores them, in a data directory of their own.
    std::string DataWith(const std::string& name, bool sound, bool music) {
        const auto dir = _dir.Path() / name;
        auto store = vanta::KeyValueStore::Open(dir);
        store->SetString("GameSettingsModel", std::string("{\"SoundEnabled\":") + (sound ? "true" : "false") +
                                                  ",\"MusicEnabled\":" + (music ? "true" : "false") +
                                                  ",\"VibroEnabled\":true}");
        store->Flush();
        return dir.string();
    }
    Outcome Run(const std::string& arguments, const std::string& environment = "") {
        return carvellatest::RunGame(arguments, _dir.Path(), 120, environment);
    }
    // A headless autoplay of the first level's start, race and finish, its sound in name.wav.
    std::vector<std::int16_t> Autoplay(const std::string& name, bool sound, bool music, double seconds,
                                       const std::string& more = "") {
        const Outcome outcome =
            Run("--headless --autoplay --seconds " + std::to_string(seconds) + " --data-dir '" +
                DataWith(name, sound, music) + "' --audio-out '" + Wav(name) + "' " + more);
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Err;
        return vanta::audio::ReadWav(Wav(name)).Samples;
    }
    std::string Wav(const std::string& name) const { return (_dir.Path() / (name + ".wav")).string(); }
    std::string Bytes(const std::string& name) const { return carvellatest::ReadFile(Wav(name)); }

    testsupport::ScratchDirectory _dir{"carvella_sound"};
};

TEST_F(SoundBinaryTest, BothSwitchesOffGiveSilenceAndOnTheWholeRunIsHeard) {
    const auto silent = Autoplay("off", false, false, 12);
    // The file spans the run's clock: 720 frames of a tick more than 1/60 s.
    ASSERT_EQ(silent.size(), static_cast<std::size_t>(720LL * (10'000'000 / 60 + 1) * Rate / 10'000'000));
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::int16_t s) { return s == 0; }));

    const auto heard = Autoplay("on", true, true, 12);
    ASSERT_EQ(heard.size(), silent.size());
    // The start screen's music, then the race's with the engine: every second holds sound.
    for (int second = 0; second < 12; ++second) {
        EXPECT_GT(Rms(heard, second, second + 1), 300) << "second " << second;
    }
}

TEST_F(SoundBinaryTest, MusicWithoutSoundHoldsTheMusicAndNoEffect) {
    // The mix adds its channels: with no clipping, music alone plus effects alone is the whole
    // mix, to a step of rounding. Music that let an effect through would not add up.
    const auto music = Autoplay("music", false, true, 15);
    const auto effects = Autoplay("effects", true, false, 15);
    const auto both = Autoplay("both", true, true, 15);
    ASSERT_EQ(music.size(), both.size());
    ASSERT_EQ(effects.size(), both.size());
    EXPECT_GT(Rms(music, 1, 15), 300);
    EXPECT_GT(Rms(effects, 3, 15), 300) << "the race has its engine and its items";
    std::size_t apart = 0;
    for (std::size_t i = 0; i < both.size(); ++i) {
        if (std::abs(both[i] - music[i] - effects[i]) > 1 && std::abs(both[i]) < 32767) {
            ++apart;
        }
    }
    EXPECT_EQ(apart, 0u);
}

TEST_F(SoundBinaryTest, ASwitchTurnedOffMidRunSilencesFromThatFrameAndStaysOffAtTheNextStart) {
    const std::string data = DataWith("mid", false, true);
    std::ofstream(_dir.Path() / "script.txt") << "wait 2\npress OpenSettings\nwait 1\n"
                                                 "press UI/Settings/Panel/Music/Switch\nwait 2\nquit\n";
    const Outcome outcome = Run("--headless --data-dir '" + data + "' --audio-out '" + Wav("mid") +
                                "' --script '" + (_dir.Path() / "script.txt").string() + "'");
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Err;
    const auto samples = vanta::audio::ReadWav(Wav("mid")).Samples;
    // The press comes a little after 3 s of the clock; the fade takes at most 0.2 s.
    EXPECT_GT(Rms(samples, 0.5, 3.0), 300);
    const auto quiet = static_cast<std::size_t>(3.3 * Rate);
    ASSERT_GT(samples.size(), quiet + Rate);
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<long>(quiet), samples.end(),
                            [](std::int16_t s) { return s == 0; }));

    const Outcome next =
        Run("--headless --seconds 2 --data-dir '" + data + "' --audio-out '" + Wav("next") + "'");
    ASSERT_EQ(next.ExitCode, 0) << next.Err;
    const auto again = vanta::audio::ReadWav(Wav("next")).Samples;
    EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](std::int16_t s) { return s == 0; }));
}

TEST_F(SoundBinaryTest, TheSameRunGivesTheSameBytesAndItsReplayTheRecordedSound) {
    const std::string record = (_dir.Path() / "run.rec").string();
    Autoplay("first", true, true, 10, "--record '" + record + "'");
    Autoplay("second", true, true, 10);
    EXPECT_EQ(Bytes("first"), Bytes("second"));
    const Outcome replay = Run("--replay '" + record + "' --data-dir '" +
                               (_dir.Path() / "replayed").string() + "' --audio-out '" + Wav("replay") + "'");
    ASSERT_EQ(replay.ExitCode, 0) << replay.Err;
    EXPECT_EQ(Bytes("replay"), Bytes("first"));
}

TEST_F(SoundBinaryTest, AWindowWhoseDeviceCannotOpenPlaysOnSilentWithOneLine) {
    const Outcome outcome = Run("--seconds 3 --data-dir '" + DataWith("window", true, true) +
                                    "' --audio-out '" + Wav("window") + "'",
                                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=nosuchdriver");
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Err;
    const std::regex line(R"(\[Log\] No sound: [^\n]*; the game plays on silent\.)");
    const auto lines = std::distance(std::sregex_iterator(outcome.Err.begin(), outcome.Err.end(), line),
                                     std::sregex_iterator());
    EXPECT_EQ(lines, 1) << outcome.Err;
    EXPECT_THAT(outcome.Err, ::testing::Not(::testing::HasSubstr("[Error]")));
    // The file still takes the mix, on the window's real-time clock.
    EXPECT_GT(Rms(vanta::audio::ReadWav(Wav("window")).Samples, 0.5, 2.5), 300);
}

} // namespace
