// The coins and keys widgets over their models, on the frames of the virtual clock.
#include "game/services/SoundService.h"
#include "tests/game/ui/UiBaseFixture.h"

#include "game/meta/ChestsModel.h"
#include "game/models/CoinsModel.h"
#include "game/screens/CoinsCounterUI.h"
#include "game/screens/MetaScreensComponents.h"
#include "game/screens/ThreeKeysTopUI.h"
#include "platform/engine/ObjectPath.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

// Fixture with both widgets over models that the tests change directly. A change is made between
// frames, and RunSeconds then advances the clock so the animation can be checked at chosen
// moments.
class WidgetsTest : public UiBaseTest {
protected:
    WidgetsTest() {
        RegisterMetaScreensComponents(Engine->Components());
        Load("Widgets");
        // The key widget only counts keys; the chests' collaborators are not needed for that.
        auto scope = vanta::DiContainer::CreateRoot();
        scope->Configure([this](vanta::ContainerBuilder& builder) {
            // The widgets receive the same model instances the fixture holds, so AddCoins or
            // AddKey in a test reaches them.
            builder.RegisterInstance(Coins);
            builder.RegisterInstance(Chests);
            builder.RegisterInstance(std::make_shared<SoundService>(std::make_shared<GameSettingsModel>()));
        });
        // Both widgets must have their models before a test calls Show.
        Counter().Inject(scope, nullptr);
        KeysWidget().Inject(scope, nullptr);
    }
    CoinsCounterUI& Counter() { return *Find("Canvas/Coins")->GetComponent<CoinsCounterUI>(); }
    ThreeKeysTopUI& KeysWidget() { return *Find("Canvas/Keys")->GetComponent<ThreeKeysTopUI>(); }
    // Also reaches inactive objects under an active root.
    vanta::SceneObject* Find(const std::string& path) {
        const auto slash = path.find('/');
        vanta::SceneObject* root = Engine->Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) {
            return root;
        }
        return vanta::FindAtPath(root->Children(), std::string_view(path).substr(slash + 1),
                                 vanta::Reach::NotDestroyed);
    }
    std::string Shown() { return Find("Canvas/Coins/Amount")->GetComponent<vanta::ui::Text>()->GetText(); }
    // One flag per slot, left to right, true while the slot's Key object is active; a key still in
    // flight counts as lit.
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (int i = 0; i < 3; ++i) {
            lit.push_back(Find("Canvas/Keys/Slot" + std::to_string(i) + "/Key")->ActiveSelf());
        }
        return lit;
    }
    vanta::Vector2 KeyPosition(int slot) {
        return Find("Canvas/Keys/Slot" + std::to_string(slot) + "/Key")
            ->GetComponent<vanta::ui::RectTransform>()
            ->AnchoredPosition();
    }
    // Counts the burst objects currently alive under the slot, so it falls back to 0 when they are
    // removed.
    std::size_t Bursts(int slot) {
        return Find("Canvas/Keys/Slot" + std::to_string(slot) + "/Burst")->Children().size();
    }
    // Takes 60 frames as a second and rounds to the nearest whole frame: 0.15 s gives 9 frames,
    // 0.35 s gives 21.
    void RunSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            Engine->Frame();
        }
    }

    // Both models are created by field initializers, which run before the constructor body that
    // registers them.
    std::shared_ptr<CoinsModel> Coins = std::make_shared<CoinsModel>();
    std::shared_ptr<ChestsModel> Chests = std::make_shared<ChestsModel>(nullptr, nullptr, nullptr);
};

TEST_F(WidgetsTest, CoinsCountToTheNewBalanceAndASecondChangeGoesOnFromWhatIsShown) {
    Coins->CoinsCount = 1000;
    Counter().Show();
    EXPECT_EQ(Shown(), "1 000") << "no animation on showing";
    Coins->AddCoins(500);
    // After 9 frames the count is strictly between the old and the new balance; after 0.2 s more
    // it has arrived.
    RunSeconds(0.15f);
    EXPECT_GT(Counter().ShownCoins(), 1000);
    EXPECT_LT(Counter().ShownCoins(), 1500);
    RunSeconds(0.2f);
    EXPECT_EQ(Shown(), "1 500");

    // 1500 -> 2000, and 0.1 s later -> 1800: the count turns where it stands.
    Coins->AddCoins(500);
    RunSeconds(0.1f);
    const int turnedAt = Counter().ShownCoins();
    // The target falls from 2000 to 1800 while the count is still on its way up from 1500.
    Coins->SpentCoins(200);
    int highest = turnedAt;
    for (int frame = 0; frame < 30; ++frame) {
        Engine->Frame();
        highest = std::max(highest, Counter().ShownCoins());
    }
    // If the count turned below 1800 it climbs to exactly 1800; if it was already above, it only
    // falls, so the peak is where it turned.
    EXPECT_EQ(highest, std::max(turnedAt, 1800)) << "no jump to 2000";
    EXPECT_EQ(Shown(), "1 800");

    // Hidden, the widget follows nothing; shown again it has the balance at once.
    Counter().Hide();
    // Brings the balance to 2000 while hidden; the time that passes before Show must not matter.
    Coins->AddCoins(200);
    RunSeconds(0.5f);
    Counter().Show();
    EXPECT_EQ(Shown(), "2 000");
}

TEST_F(WidgetsTest, KeysFlyIntoTheirSlotsAndGoDarkAtOnce) {
    Chests->KeysCount = 1;
    KeysWidget().Show();
    EXPECT_THAT(Lit(), ElementsAre(true, false, false));

    // Slot 0 already holds a key, so the two new ones belong to slots 1 and 2. They light at once,
    // before any frame has run.
    Chests->AddKey(2);
    EXPECT_THAT(Lit(), ElementsAre(true, true, true));
    EXPECT_EQ(KeyPosition(0), vanta::Vector2(0, 0)) << "the held key does not move";
    EXPECT_EQ(KeyPosition(2), vanta::Vector2(-300, -800)) << "a new key starts where it flies from";
    // Under way after 0.35 s: the key has left its start, but no burst has come yet.
    RunSeconds(0.35f);
    EXPECT_NE(KeyPosition(2), vanta::Vector2(-300, -800));
    EXPECT_EQ(Bursts(2), 0u);
    // At 0.75 s the flight is over and the burst has appeared. Slot 0 gets none, as its key never
    // flew.
    RunSeconds(0.4f);
    EXPECT_EQ(KeyPosition(1), vanta::Vector2(0, 0));
    EXPECT_EQ(Bursts(1), 1u);
    EXPECT_EQ(Bursts(0), 0u);
    RunSeconds(2.1f);
    EXPECT_EQ(Bursts(1), 0u) << "the burst is gone two seconds after it came";

    // No frame runs between spending and the check, so the slots must go dark without an
    // animation.
    for (int i = 0; i < 3; ++i) {
        Chests->SpentKey();
    }
    EXPECT_THAT(Lit(), ElementsAre(false, false, false));
    // More keys than slots: the three slots light, the rest have none.
    Chests->AddKey(5);
    EXPECT_THAT(Lit(), ElementsAre(true, true, true));
}
