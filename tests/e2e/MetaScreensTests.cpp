// The meta-game screens on a shipped level's start screen: opened and pressed as a player
// would, over the real scenes, templates and configuration, with the simulated advertisements.
#include "GameFixture.h"

#include "game/models/CoinsModel.h"
#include "game/models/meta/ChestsModel.h"
#include "game/models/meta/PeriodicGiftModel.h"
#include "game/models/meta/SkinsModel.h"
#include "game/scenes/GameSceneLogic.h"
#include "platform/ads/SimulatedAdsProvider.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/screens/ChestInChestsUI.h"
#include "ui/screens/OpenChestsUI.h"
#include "ui/screens/SkinsShopElementUI.h"
#include "ui/screens/SkinsShopUI.h"

#include <gmock/gmock.h>

#include <optional>

using ::testing::ElementsAre;

namespace {

constexpr const char* StartUI = "Cameras/Intro/MetaStartUI";
constexpr const char* ScreensUI = "Cameras/Intro/MetaScreens";

std::string At(const char* root, const std::string& rest) {
    return std::string(root) + "/" + rest;
}

} // namespace

class MetaScreensTest : public GameTest {
protected:
    // Starts at the first level with these documents stored.
    void StartWith(const std::map<std::string, std::string>& stored) {
        for (const auto& [key, document] : stored) {
            vanta::Prefs::SetString(key, document);
        }
        vanta::Prefs::Save();
        Start(std::filesystem::path(CARVELLA_ASSETS) / "scenes");
        Engine->Frame();
        _ads.emplace(*Engine, vanta::ads::SimulatedAdsProvider::Options{});
        _installedAds.emplace(*_ads);
        ASSERT_TRUE(Problems.empty()) << Problems.front();
    }
    void Press(const std::string& path) {
        Events->Press(path);
        Engine->Frame();
    }
    // A real double tap on the object, as a player's finger would give it.
    void DoubleTapOn(const std::string& path) {
        const vanta::Rect rect = vanta::ui::PlacementOf(Object(path)).ScreenRect();
        const vanta::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        Front.Tap(centre).Wait(4).Tap(centre);
        RunFeed();
        Engine->Frame();
    }
    vanta::SceneObject& Object(const std::string& path) {
        vanta::SceneObject* found = Engine->Find(path);
        if (!found) {
            throw vanta::KeyNotFoundError("no object " + path);
        }
        return *found;
    }
    std::string TextOf(const std::string& path) { return Object(path).GetComponent<vanta::ui::Text>()->GetText(); }
    bool Pressable(const std::string& path) {
        return Object(path).GetComponent<vanta::ui::Button>()->IsInteractable();
    }
    std::string Stored(const std::string& key) { return vanta::Prefs::GetString(key); }
    // What the store holds is what survives: every grant is read back from there.
    nlohmann::json StoredField(const std::string& key, const std::string& field) {
        return nlohmann::json::parse(Stored(key)).at(field);
    }
    int Coins() { return StoredField("CoinsModel", "CoinsCount").get<int>(); }
    bool Waiting() { return Find<GameSceneLogic>()->WaitingForStart(); }

    std::vector<ChestInChestsUI*> ChestTiles() {
        std::vector<ChestInChestsUI*> tiles;
        for (const auto& tile : Find<OpenChestsUI>()->Tiles()) {
            tiles.push_back(tile.Get());
        }
        return tiles;
    }
    std::vector<bool> ChestsPressable() {
        std::vector<bool> pressable;
        for (ChestInChestsUI* tile : ChestTiles()) {
            pressable.push_back(tile->GetButton()->IsInteractable());
        }
        return pressable;
    }
    void PressChest(std::size_t index) {
        Press(At(ScreensUI, "Chests/Panel/Grid/Chest" + std::to_string(index + 1)));
    }
    static std::string ChildText(const vanta::SceneObject& object, const std::string& name) {
        for (const auto& child : object.Children()) {
            if (child->Name() == name) {
                return child->GetComponent<vanta::ui::Text>()->GetText();
            }
        }
        throw vanta::KeyNotFoundError("no child " + name);
    }
    static std::string Path(const vanta::SceneObject& object) {
        std::string path = object.Name();
        for (const vanta::SceneObject* at = object.Parent(); at; at = at->Parent()) {
            path = at->Name() + "/" + path;
        }
        return path;
    }
    std::vector<SkinsShopElementUI*> SkinTiles() {
        std::vector<SkinsShopElementUI*> tiles;
        for (const auto& tile : Find<SkinsShopUI>()->Tiles()) {
            tiles.push_back(tile.Get());
        }
        return tiles;
    }

private:
    std::optional<vanta::ads::SimulatedAdsProvider> _ads;
    std::optional<vanta::ads::ScopedAdsProvider> _installedAds;
};

TEST_F(MetaScreensTest, StartScreenOpensEveryScreenAndNothingOfItStartsTheRace) {
    StartWith({{"CoinsModel", R"({"CoinsCount":1234})"}, {"ChestsModel", R"({"KeysCount":2,"OpenedChestsCount":0})"}});
    RunSeconds(0.5);
    EXPECT_EQ(TextOf(At(StartUI, "Coins/Amount")), "1 234");
    EXPECT_TRUE(ObjectActive(At(StartUI, "Keys/Slot1/Key")));
    EXPECT_FALSE(ObjectActive(At(StartUI, "Keys/Slot2/Key")));
    EXPECT_EQ(TextOf(At(StartUI, "Gift/TimeLeft")), "0:59");

    const struct {
        std::string opener, screen, close;
    } cases[] = {{At(StartUI, "SkinsButton"), At(ScreensUI, "SkinsShop"), At(ScreensUI, "SkinsShop/Panel/Close")},
                 {At(StartUI, "ChestsButton"), At(ScreensUI, "Chests"), ""},
                 {At(StartUI, "Gift"), At(ScreensUI, "GiftWindow"), At(ScreensUI, "GiftWindow/Panel/Close")},
                 {"UI/OpenSettings", "UI/Settings", "UI/Settings/Panel/Close"}};
    for (const auto& c : cases) {
        DoubleTapOn(c.opener);
        EXPECT_TRUE(ObjectActive(c.screen)) << c.opener;
        // Presses on the open screen count for it alone.
        DoubleTapOn(c.screen);
        if (!c.close.empty()) {
            Press(c.close);
        } else {
            Object(c.screen).GetComponent<OpenChestsUI>()->Hide();
        }
        EXPECT_FALSE(ObjectActive(c.screen)) << c.opener;
        RunSeconds(1);
        EXPECT_TRUE(Waiting()) << c.opener;
    }
    EXPECT_TRUE(ObjectActive(At(StartUI, "Gift"))) << "closing the gift window brings the widget back";

    // A double tap on the road starts the race, and the start screen leaves with the intro.
    TapAt(Now() + 0.5f);
    TapAt(Now() + 0.1f);
    Engine->Frame();
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(ObjectActive(StartUI));
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

TEST_F(MetaScreensTest, ChestsOpenInGenerationOrderAndTheAdvertisementGrantsKeys) {
    // The built-in configuration: coins 20 to 60, the fifth chest ever opened holds a skin,
    // 3 keys per advertisement, one advertisement per opening.
    StartWith({{"ChestsModel", R"({"KeysCount":3,"OpenedChestsCount":0})"}});
    Press(At(StartUI, "ChestsButton"));
    ASSERT_EQ(ChestTiles().size(), 9u);
    EXPECT_THAT(ChestsPressable(), ElementsAre(true, true, true, false, false, false, false, false, false));
    EXPECT_FALSE(Pressable(At(ScreensUI, "Chests/Panel/Next")));

    // The second tile reveals the first content; the next unopened ones stay pressable.
    PressChest(1);
    const int firstCoins = Coins();
    EXPECT_GE(firstCoins, 20);
    EXPECT_LT(firstCoins, 61);
    EXPECT_EQ(ChildText(ChestTiles()[1]->GetSceneObject(), "Text"), std::to_string(firstCoins));
    EXPECT_THAT(ChestsPressable(), ElementsAre(true, false, true, false, false, false, false, false, false));
    EXPECT_EQ(Stored("ChestsModel"), R"({"KeysCount":2,"OpenedChestsCount":1})");
    PressChest(0);
    PressChest(2);
    EXPECT_THAT(ChestsPressable(), ElementsAre(false, false, false, false, false, false, false, false, false));
    EXPECT_TRUE(Pressable(At(ScreensUI, "Chests/Panel/Next")));

    // One advertisement: its placeholder, then three keys and three more chests.
    Press(At(ScreensUI, "Chests/Panel/MoreKeys"));
    EXPECT_FALSE(Pressable(At(ScreensUI, "Chests/Panel/MoreKeys")));
    EXPECT_TRUE(ObjectActive("AdPlaceholder"));
    RunSeconds(3.1f);
    EXPECT_FALSE(ObjectActive("AdPlaceholder"));
    EXPECT_THAT(ChestsPressable(), ElementsAre(false, false, false, true, true, true, false, false, false));
    EXPECT_FALSE(Pressable(At(ScreensUI, "Chests/Panel/Next")));

    PressChest(5);
    PressChest(3);
    PressChest(4);
    // The fifth chest opened over the game held the skin, whichever tile that was.
    EXPECT_EQ(ChildText(ChestTiles()[3]->GetSceneObject(), "Text"), "Skin!!!");
    EXPECT_EQ(StoredField("SkinsModel", "OwnedSkinIds").size(), 2u);
    const int won = Coins();

    // Closing offers to double what the chests gave for another advertisement.
    Press(At(ScreensUI, "Chests/Panel/Next"));
    Engine->Frame();
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "Chests")));
    ASSERT_TRUE(ObjectActive(At(ScreensUI, "Multiplier")));
    EXPECT_EQ(TextOf(At(ScreensUI, "Multiplier/Panel/Claim/Label")), "Claim " + std::to_string(won));
    Press(At(ScreensUI, "Multiplier/Panel/Double"));
    RunSeconds(3.1f);
    EXPECT_EQ(Coins(), 2 * won);
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "Multiplier")));
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}
