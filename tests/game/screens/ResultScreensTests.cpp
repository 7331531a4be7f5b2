// The result screens and the settings screen, pressed through the event system as a tap would.
#include "tests/game/ui/UiBaseFixture.h"

#include "game/models/GameSettingsModel.h"
#include "game/screens/GameOverUI.h"
#include "game/screens/ResultScreensComponents.h"
#include "game/screens/RewardMultiplyerUI.h"
#include "game/screens/SettingsUI.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/ObjectPath.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

using korvane::tessel::zelotasks::ZeloTaskStatus;

// Fixture over the loaded "ResultScreens" scene. Its constructor runs before that of
// SettingsScreenTest, so the derived fixture can already look up components in the scene. Tests
// name objects by path, and At resolves every one of those paths for Comp, TextOf and the tests
// themselves.
class ResultScreensTest : public UiBaseTest {
protected:
    ResultScreensTest() {
        RegisterResultScreensComponents(Engine->Components());
        Load("ResultScreens");
    }
    // Like Object, but also reaches inactive objects under an active root.
    vanta::SceneObject& At(const std::string& path) {
        // Splits at the first slash: "Canvas/Win/PlayAgain" looks up the root "Canvas" through
        // Object and then "Win/PlayAgain" among its children. A path without a slash, such as
        // "Opener", is the root itself.
        const auto slash = path.find('/');
        vanta::SceneObject* at = &Object(path.substr(0, slash));
        if (slash != std::string::npos) {
            at = vanta::FindAtPath(at->Children(), std::string_view(path).substr(slash + 1),
                                   vanta::Reach::NotDestroyed);
        }
        // Only the search below the root can leave a null here; the exception then names the full
        // path instead of letting a caller dereference null.
        if (!at) {
            throw vanta::KeyNotFoundError("no object " + path);
        }
        return *at;
    }
    // The result of GetComponent is dereferenced unchecked, so the object at the path must carry a
    // T.
    template <typename T> T& Comp(const std::string& path) { return *At(path).GetComponent<T>(); }
    std::string TextOf(const std::string& path) { return Comp<vanta::ui::Text>(path).GetText(); }
    // Runs one frame after the press, so work the press leaves for the next frame is done before
    // the test checks anything.
    void Press(const std::string& path) {
        Events->Press(path);
        Engine->Frame();
    }
};

TEST_F(ResultScreensTest, PlayAgainHidesTheScreenBeforeTheTaskCompletes) {
    auto& screen = Comp<GameOverUI>("Canvas/Win");
    auto task = screen.ShowAsync();
    EXPECT_TRUE(At("Canvas/Win").ActiveSelf());
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);

    bool hiddenWhenCompleted = false;
    // Samples the screen's state at the moment of completion. A check after Press alone could not
    // tell whether hiding came before or after the task resolved.
    task->Then([&] { hiddenWhenCompleted = !At("Canvas/Win").ActiveSelf(); });
    Press("Canvas/Win/PlayAgain");
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved);
    EXPECT_TRUE(hiddenWhenCompleted);
    // The press also releases the listener, so repeated showings do not pile up handlers on the
    // button.
    EXPECT_EQ(screen.PlayAgainButton()->OnClick.ListenerCount(), 0u);
}

TEST_F(ResultScreensTest, HidingOtherwiseLeavesTheTaskPending) {
    auto& screen = Comp<GameOverUI>("Canvas/Win");
    auto task = screen.ShowAsync();
    // Hiding without the button is not an answer from the player, so it must not resolve the task.
    screen.Hide();
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);
    // A new showing gets a fresh task; the old one stays as it was.
    auto again = screen.ShowAsync();
    Press("Canvas/Win/PlayAgain");
    EXPECT_EQ(again->Status(), ZeloTaskStatus::Resolved);
    EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);
}

TEST_F(ResultScreensTest, RewardTextsAndChoicesReportTheirAmounts) {
    auto& screen = Comp<RewardMultiplyerUI>("Canvas/Reward");
    std::vector<std::string> claims;
    // The first callback receives the multiplied amount, 2500 * 3 = 7500, the second the plain
    // 2500. The texts group thousands with a space, while the callbacks get the bare number.
    screen.Show(
        2500, 3, [&](int amount) { claims.push_back("multiplied " + std::to_string(amount)); },
        [&](int amount) { claims.push_back("plain " + std::to_string(amount)); });
    EXPECT_EQ(TextOf("Canvas/Reward/Multiplied"), "+ 7 500");
    EXPECT_EQ(TextOf("Canvas/Reward/Plain"), "Claim 2 500");
    EXPECT_EQ(TextOf("Canvas/Reward/Multiplier"), "x3");

    Press("Canvas/Reward/ClaimMultiplied");
    Press("Canvas/Reward/Claim");
    EXPECT_EQ(claims, (std::vector<std::string>{"multiplied 7500", "plain 2500"}));
    // Neither choice hides the screen; hiding drops both callbacks.
    EXPECT_TRUE(At("Canvas/Reward").ActiveSelf());
    screen.Hide();
    screen.Show(
        1, 2, [&](int) { claims.push_back("second"); }, [&](int) { claims.push_back("second"); });
    Press("Canvas/Reward/Claim");
    // Two claims from the first showing plus one from the second; a callback left over from before
    // Hide would make it four.
    EXPECT_EQ(claims.size(), 3u);
}

TEST_F(ResultScreensTest, RewardPastTheRangeOffersTheMostThereIsNotANegativeOne) {
    auto& screen = Comp<RewardMultiplyerUI>("Canvas/Reward");
    int claimed = 0;
    // 1 500 000 000 * 3 is 4 500 000 000, more than a 32-bit int holds, so the amount stops at 2
    // 147 483 647 in both the text and the callback.
    screen.Show(
        1'500'000'000, 3, [&](int amount) { claimed = amount; }, [](int) {});
    EXPECT_EQ(TextOf("Canvas/Reward/Multiplied"), "+ 2 147 483 647");
    Press("Canvas/Reward/ClaimMultiplied");
    EXPECT_EQ(claimed, 2147483647);
}

// Adds a settings model to the scene of the base fixture. Screen and test share one instance, so a
// press shows up in Model and a change made through Model shows up on the labels.
class SettingsScreenTest : public ResultScreensTest {
protected:
    SettingsScreenTest() {
        Model = std::make_shared<GameSettingsModel>();
        Model->Load(); // nothing stored yet: every switch on
        auto scope = vanta::DiContainer::CreateRoot();
        scope->Configure([&](vanta::ContainerBuilder& builder) { builder.RegisterInstance(Model); });
        // Injected by hand, and before any test presses "Opener", because the screen takes its
        // labels from the model when shown.
        Comp<SettingsUI>("Canvas/Settings").Inject(scope, nullptr);
    }
    // Parsing throws on text that is not JSON, so call this only after a switch has been pressed
    // and the model has been stored.
    nlohmann::json Stored() { return nlohmann::json::parse(vanta::Prefs::GetString("GameSettingsModel")); }

    std::shared_ptr<GameSettingsModel> Model;
};

TEST_F(SettingsScreenTest, SwitchFlipsStoresAndShowsTheNewState) {
    // Switched off before the screen opens, so the "OFF" label proves that showing reads the model
    // and not a default.
    Model->ChangeMusic(false);
    Press("Opener");
    ASSERT_TRUE(At("Canvas/Settings").ActiveSelf());
    EXPECT_EQ(TextOf("Canvas/Settings/Sound/Label"), "ON");
    EXPECT_EQ(TextOf("Canvas/Settings/Music/Label"), "OFF");

    Press("Canvas/Settings/Sound");
    EXPECT_EQ(TextOf("Canvas/Settings/Sound/Label"), "OFF");
    EXPECT_FALSE(Stored()["SoundEnabled"].get<bool>());
    Press("Canvas/Settings/Sound");
    EXPECT_EQ(TextOf("Canvas/Settings/Sound/Label"), "ON");
    EXPECT_TRUE(Stored()["SoundEnabled"].get<bool>());

    // Music was off and turns on, vibro was on and turns off: each press inverts the current value
    // of its own switch.
    Press("Canvas/Settings/Music");
    Press("Canvas/Settings/Vibro");
    EXPECT_TRUE(Model->MusicEnabled);
    EXPECT_FALSE(Model->VibroEnabled);
}

TEST_F(SettingsScreenTest, ShowingTwiceBindsOnceAndCloseUnbinds) {
    Press("Opener");
    // If the second showing bound the buttons again, one press of Sound would flip the switch
    // twice and leave it on.
    Press("Opener");
    Press("Canvas/Settings/Sound");
    EXPECT_FALSE(Model->SoundEnabled);

    Press("Canvas/Settings/Close");
    EXPECT_FALSE(At("Canvas/Settings").ActiveSelf());
    // The buttons sit under the screen that was just closed; they can still be inspected because
    // At also finds inactive objects.
    EXPECT_EQ(Comp<vanta::ui::Button>("Canvas/Settings/Sound").OnClick.ListenerCount(), 0u);
    EXPECT_EQ(Comp<vanta::ui::Button>("Canvas/Settings/Eula").OnClick.ListenerCount(), 0u);
}

TEST_F(SettingsScreenTest, EulaButtonMarksTheAgreementOpened) {
    Press("Opener");
    Press("Canvas/Settings/Eula");
    EXPECT_EQ(vanta::Prefs::GetInt("IsEulaOpened"), 1);
}
