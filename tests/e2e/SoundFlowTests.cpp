// The game's sound as it plays: an item taken and a crash are heard within 50 ms, in the file a
// run writes of its mix.
#include "GameFixture.h"

#include "app/drivers/Autopilot.h"
#include "game/race/CollectableItem.h"
#include "game/race/ItemsCollector.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"

#include <cmath>
#include <optional>

namespace {

constexpr int Rate = vanta::audio::Audio::SampleRate;

double Rms(const std::vector<std::int16_t>& samples, double from, double to) {
    const auto begin = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, from) * Rate));
    const auto end = std::min(samples.size(), static_cast<std::size_t>(to * Rate));
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

} // namespace

class SoundFlowTest : public GameTest {
protected:
    // Sound on and music off, so that what stands out of the engine's hum is an effect.
    void StartLevel(const std::filesystem::path& scenes, int level) {
        vanta::Prefs::SetString("GameSettingsModel",
                                R"({"SoundEnabled":true,"MusicEnabled":false,"VibroEnabled":true})");
        StoreLevelIndex(level);
        Start(scenes);
        Host->Sound().AddOutput(_file.emplace(_scratch.Path() / "run.wav", Rate));
        _joined = Now();
        ASSERT_TRUE(RunUntil([&] { return Find<ItemsCollector>() != nullptr; }, 2));
        Find<ItemsCollector>()->ItemCollected += [this](CollectableItem& item) {
            // The file begins where its output joined the mix.
            Taken.push_back({Now() - _joined, item.UpgradeType() == UpgradeType::Crash});
        };
    }
    std::vector<std::int16_t> Recorded() {
        return vanta::audio::ReadWav(_scratch.Path() / "run.wav").Samples;
    }
    void DoubleTap() {
        TapAt(Now() + 1);
        TapAt(Now() + 0.1f);
    }
    // An effect is heard when the 50 ms after the moment of the frame that took the item hold
    // clearly more than the 50 ms before.
    static bool HeardAt(const std::vector<std::int16_t>& samples, float at) {
        return Rms(samples, at, at + 0.05) > 1.5 * Rms(samples, at - 0.05, at) + 100;
    }

    struct Take {
        float At;
        bool Crash;
    };
    std::vector<Take> Taken;

private:
    testsupport::ScratchDirectory _scratch{"carvella_sound_flow"};
    std::optional<vanta::audio::WavFileOutput> _file;
    float _joined = 0;
};

TEST_F(SoundFlowTest, EveryItemTakenIsHeardWithinFiftyMilliseconds) {
    StartLevel(std::filesystem::path(CARVELLA_ASSETS) / "scenes", 0);
    Autopilot autopilot(Front);
    const auto hook = Engine->AddFrameHook(vanta::FrameStage::Render, [&] { autopilot.Update(); });
    RunUntil([&] { return ActiveScene() != "GameLevel_1"; }, 60);
    const auto samples = Recorded();
    ASSERT_GE(Taken.size(), 5u);
    for (std::size_t i = 0; i < Taken.size(); ++i) {
        // Items taken close together share their sound; the first of each is the one to hear.
        if (i == 0 || Taken[i].At - Taken[i - 1].At > 0.3f) {
            EXPECT_TRUE(HeardAt(samples, Taken[i].At)) << "item " << i << " at " << Taken[i].At << " s";
        }
    }
}

TEST_F(SoundFlowTest, TheCrashIsHeardWithinFiftyMilliseconds) {
    // The second test level has a barrel in the way.
    StartLevel(FLOW_TEST_SCENES, 1);
    DoubleTap();
    ASSERT_TRUE(RunUntil([&] { return !Taken.empty(); }, 10));
    RunSeconds(1);
    ASSERT_TRUE(Taken.front().Crash);
    EXPECT_TRUE(HeardAt(Recorded(), Taken.front().At));
}
