/*
 * Drives the simulated advertisement provider through a real engine on a null front, with no
 * window and no network. The fixture builds the engine and an event system, and tests then step
 * frames by hand and read the screen back as one string. Answers arrive through callbacks that
 * append to a local vector, so both their order and their number can be checked. The last test
 * needs no engine and covers only how settings turn into options.
 */
#include "platform/ads/SimulatedAdsProvider.h"
#include "platform/backends/null/NullFront.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace vanta::ads {
namespace {

using ::testing::ElementsAre;

class AdsTest : public ::testing::Test {
protected:
    AdsTest() : Front(ScreenMetrics::Portrait(1080, 1920)) {
        ConsoleLog::SetOutput(nullptr);
        // The directory carries the running test's name, so two tests of this fixture do not share
        // scene files.
        Assets =
            std::filesystem::temp_directory_path() /
            ("vanta_ads_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(Assets / "scenes");
        std::ofstream(Assets / "scenes" / "Other.json") << R"({"objects":[]})";
        EngineOptions options;
        options.AssetsDirectory = Assets;
        options.Front = &Front;
        engine = std::make_unique<Engine>(options);
        events = std::make_unique<ui::EventSystem>(*engine);
        // One frame runs before the test body, so each test starts on an engine that has already
        // stepped.
        engine->Frame();
    }
    ~AdsTest() override {
        // The event system was built on the engine and the engine holds a pointer to Front, so
        // they go in that order. Log output comes back only after both are gone, and the files are
        // removed last.
        events.reset();
        engine.reset();
        ConsoleLog::SetOutput(&std::cerr);
        std::filesystem::remove_all(Assets);
    }
    void RunSeconds(double seconds) {
        // The cast drops any part of a frame: 1.9 s gives 114 frames and 0.2 s gives 12.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            engine->Frame();
        }
    }
    std::string Shown() {
        // This is the middle of the 1080 by 1920 screen, so a full-screen backdrop is what a press
        // there would hit.
        ui::Graphic* hit = events->Raycast({540, 960});
        std::string shown = hit ? hit->Name() : "none";
        for (const ui::Text* text : FindObjectsOfType<ui::Text>()) {
            shown += " | " + text->GetText();
        }
        return shown;
    }

    NullFront Front;
    std::filesystem::path Assets;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ui::EventSystem> events;
};

TEST_F(AdsTest, PlaceholderTakesThePressesThenRewardsOnce) {
    SimulatedAdsProvider provider(*engine, {TimeSpan::FromSeconds(3), true});
    std::vector<AdResult> answers;
    provider.ShowRewarded([&](AdResult result) { answers.push_back(result); });
    EXPECT_TRUE(provider.IsShowing());
    // A second request while one is on screen gets no second advertisement.
    provider.ShowRewarded([&](AdResult result) { answers.push_back(result); });
    EXPECT_THAT(answers, ElementsAre(AdResult::NotAvailable));

    // It outlives a scene change and counts down in game time.
    engine->LoadScene("Other");
    RunSeconds(1);
    EXPECT_EQ(Shown(), "Backdrop | Advertisement | Reward in 2 s");
    // 60 + 114 frames make about 2.9 s, just short of the 3 s duration, so no reward is due yet.
    // The 12 frames after that carry it past the end.
    RunSeconds(1.9);
    EXPECT_THAT(answers, ElementsAre(AdResult::NotAvailable));
    RunSeconds(0.2);
    EXPECT_THAT(answers, ElementsAre(AdResult::NotAvailable, AdResult::Rewarded));
    EXPECT_FALSE(provider.IsShowing());
    engine->Frame();
    EXPECT_EQ(Shown(), "none");
    // Running well beyond the end shows that the reward is not given a second time.
    RunSeconds(5);
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(AdsTest, SwitchedOffOrNoneInstalledAnswersAtOnce) {
    SimulatedAdsProvider off(*engine, {TimeSpan::FromSeconds(3), false});
    std::vector<AdResult> answers;
    off.ShowRewarded([&](AdResult result) { answers.push_back(result); });
    Ads::Current().ShowRewarded([&](AdResult result) { answers.push_back(result); });
    {
        ScopedInstall<IAdsProvider> installed(off);
        EXPECT_EQ(&Ads::Current(), &off);
    }
    EXPECT_THAT(answers, ElementsAre(AdResult::NotAvailable, AdResult::NotAvailable));
    engine->Frame();
    EXPECT_EQ(Shown(), "none");
}

TEST_F(AdsTest, DestroyedProviderTakesThePlaceholderDownWithoutAnswer) {
    // Declared outside the block, so a late callback would still write to a live variable and be
    // noticed.
    bool answered = false;
    {
        SimulatedAdsProvider provider(*engine, {});
        provider.ShowRewarded([&](AdResult) { answered = true; });
        engine->Frame();
    }
    RunSeconds(4);
    EXPECT_FALSE(answered);
    EXPECT_EQ(Shown(), "none");
}

TEST(SimulatedAdsSettings, AreReadStrictly) {
    struct Case {
        const char* json;
        bool available;
        double seconds;
    };
    // Missing keys fall back to available and 3 s, and the string "1" counts as true.
    for (const Case& c : {Case{"{}", true, 3}, Case{R"({"ads_available":false})", false, 3},
                          Case{R"({"ads_available":"1","ads_seconds":0.5})", true, 0.5}}) {
        auto options = SimulatedAdsProvider::OptionsFromSettings(Settings(c.json, ""));
        EXPECT_EQ(options.Available, c.available) << c.json;
        EXPECT_EQ(options.Duration, TimeSpan::FromSeconds(c.seconds)) << c.json;
    }
    for (const char* bad : {R"({"ads_available":"maybe"})", R"({"ads_seconds":"3s"})",
                            R"({"ads_seconds":-1})", R"({"ads_seconds":1000})"}) {
        EXPECT_THROW(SimulatedAdsProvider::OptionsFromSettings(Settings(bad, "")), FormatError) << bad;
    }
}

} // namespace
} // namespace vanta::ads
