// The autopilot over the real lobby and levels: it must get through every level by input alone.
#include "GameFixture.h"

#include "app/drivers/Autopilot.h"

#include <algorithm>
#include <regex>

class AutopilotTest : public GameTest {
protected:
    void Play(float seconds) {
        Autopilot autopilot(Front);
        const auto hook = Engine->AddFrameHook(vanta::FrameStage::Render, [&] { autopilot.Update(); });
        const float end = Now() + seconds;
        while (Now() < end) {
            Engine->Frame();
            if (ActiveScene() != Scenes.back()) {
                Scenes.push_back(ActiveScene());
            }
        }
    }
    // "Possible: P, Collected: C, ..." lines of the finished races, in order.
    std::vector<std::pair<int, int>> Finals() {
        std::vector<std::pair<int, int>> finals;
        const std::regex line("Possible: (-?\\d+), Collected: (-?\\d+), .*");
        for (const std::string& message : Logged) {
            if (std::smatch match; std::regex_match(message, match, line)) {
                finals.emplace_back(std::stoi(match[1]), std::stoi(match[2]));
            }
        }
        return finals;
    }
    std::vector<std::string> Scenes{"LobbyScene"};
};

TEST_F(AutopilotTest, PlaysEveryLevelWithoutCrashingAndCyclesBackToTheFirst) {
    Start(std::filesystem::path(CARVELLA_ASSETS) / "scenes");
    // Three levels of about 30 s of racing each, plus the intros, endings and result screens.
    Play(150);
    ASSERT_GE(Scenes.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(Scenes.begin(), Scenes.begin() + 5),
        (std::vector<std::string>{"LobbyScene", "GameLevel_1", "GameLevel_2", "GameLevel_3", "GameLevel_1"}));
    EXPECT_GE(StoredLevelIndex(), 3);

    const auto finals = Finals();
    ASSERT_GE(finals.size(), 3u);
    for (std::size_t level = 0; level < 3; ++level) {
        const auto [possible, collected] = finals[level];
        // Within the points tolerance of 15, so each ending is the winning one.
        EXPECT_LT(possible - collected, 15)
            << "level " << level + 1 << ": " << collected << " of " << possible;
    }
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}
