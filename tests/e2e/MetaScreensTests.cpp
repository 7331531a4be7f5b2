// The meta-game screens on a shipped level's start screen: opened and pressed as a player
// would, over the real scenes, templates and configuration, with the simulated advertisements.
#include "GameFixture.h"

#include "game/composition/DIService.h"
#include "game/context/ObjectsFactory.h"
#include "game/meta/ChestsModel.h"
#include "game/meta/PeriodicGiftModel.h"
#include "game/meta/SkinsModel.h"
#include "game/models/CoinsModel.h"
#include "game/scenes/GameSceneLogic.h"
#include "game/screens/ChestInChestsUI.h"
#include "game/screens/CoinsCounterUI.h"
#include "game/screens/OpenChestsUI.h"
#include "game/screens/SkinsShopElementUI.h"
#include "game/screens/SkinsShopUI.h"
#include "game/screens/ThreeKeysTopUI.h"
#include "game/services/RemoteConfigsService.h"
#include "platform/ads/SimulatedAdsProvider.h"
#include "platform/core/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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
    void StartWith(const std::map<std::string, std::string>& stored,
                   vanta::ads::SimulatedAdsProvider::Options ads = {}) {
        for (const auto& [key, document] : stored) {
            vanta::Prefs::SetString(key, document);
        }
        vanta::Prefs::Save();
        Start(std::filesystem::path(CARVELLA_ASSETS) / "scenes");
        Engine->Frame();
        _ads.emplace(*Engine, ads);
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
    // Also reaches inactive objects under an active root.
    vanta::SceneObject& Object(const std::string& path) {
        const std::size_t slash = path.find('/');
        vanta::SceneObject* at = Engine->Find(path.substr(0, slash));
        if (at && slash != std::string::npos) {
            at = vanta::FindAtPath(at->Children(), std::string_view(path).substr(slash + 1),
                                   vanta::Reach::NotDestroyed);
        }
        if (!at) {
            throw vanta::KeyNotFoundError("no object " + path);
        }
        return *at;
    }
    std::string TextOf(const std::string& path) {
        return Object(path).GetComponent<vanta::ui::Text>()->GetText();
    }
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
    template <typename T> std::shared_ptr<T> Service() {
        return Find<DIService>()->ObjectsFactory()->CreateNewInstance<T>(nullptr);
    }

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
    std::optional<vanta::ScopedInstall<vanta::ads::IAdsProvider>> _installedAds;
};

TEST_F(MetaScreensTest, StartScreenOpensEveryScreenAndNothingOfItStartsTheRace) {
    StartWith({{"CoinsModel", R"({"CoinsCount":1234})"},
               {"ChestsModel", R"({"KeysCount":2,"OpenedChestsCount":0})"}});
    RunSeconds(0.5);
    EXPECT_EQ(TextOf(At(StartUI, "Coins/Amount")), "1 234");
    EXPECT_TRUE(ObjectActive(At(StartUI, "Keys/Slot1/Key")));
    EXPECT_FALSE(ObjectActive(At(StartUI, "Keys/Slot2/Key")));
    EXPECT_EQ(TextOf(At(StartUI, "Gift/TimeLeft")), "0:59");

    const struct {
        std::string opener, screen, close;
    } cases[] = {
        {At(StartUI, "SkinsButton"), At(ScreensUI, "SkinsShop"), At(ScreensUI, "SkinsShop/Panel/Close")},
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

TEST_F(MetaScreensTest, TheGiftCountdownTurnsWithTheSecondsAndNothingOfItRunsInTheRace) {
    StartWith({});
    const std::string counter = At(StartUI, "Gift/TimeLeft");
    const auto gift = Service<PeriodicGiftModel>();
    // Refreshed once a second, each second's text still shows from the frame it turns over.
    int changes = 0;
    std::string shown = TextOf(counter);
    for (int frame = 0; frame < 150; ++frame) {
        Engine->Frame();
        ASSERT_EQ(TextOf(counter), gift->TimeLeftPretty()) << "frame " << frame;
        changes += TextOf(counter) != shown ? 1 : 0;
        shown = TextOf(counter);
    }
    EXPECT_GE(changes, 2);

    TapAt(Now() + 0.5f);
    TapAt(Now() + 0.1f);
    RunSeconds(3);
    ASSERT_FALSE(Waiting());
    // The start screen is gone and its countdown with it: the seconds run on, the text does not.
    const std::string frozen = TextOf(counter);
    RunSeconds(2);
    EXPECT_EQ(TextOf(counter), frozen);
    EXPECT_NE(gift->TimeLeftPretty(), frozen);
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
    EXPECT_THAT(ChestsPressable(),
                ElementsAre(false, false, false, false, false, false, false, false, false));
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

TEST_F(MetaScreensTest, PurchaseRunsTheHighlightThenPaysAndTheCarWearsTheSkinWon) {
    StartWith({{"CoinsModel", R"({"CoinsCount":1000})"}});
    Press(At(StartUI, "SkinsButton"));
    ASSERT_EQ(SkinTiles().size(), 7u);
    EXPECT_EQ(TextOf(At(ScreensUI, "SkinsShop/Panel/Buy/Price/Amount")), "200");
    // Only the owned default skin can be chosen; the gold one cannot be drawn and shows a lock.
    std::vector<bool> pressable;
    for (SkinsShopElementUI* tile : SkinTiles()) {
        pressable.push_back(tile->GetButton()->IsInteractable());
    }
    EXPECT_THAT(pressable, ElementsAre(true, false, false, false, false, false, false));
    EXPECT_EQ(SkinTiles()[6]->Icon()->GetSprite()->Name(), "sprites/ui/skin_locked");
    EXPECT_EQ(SkinTiles()[1]->Icon()->GetSprite()->Name(), "sprites/ui/skin_closed");

    // Six skins not owned: twelve highlight steps of 0.16 s and half a step, 2 s in all.
    Press(At(ScreensUI, "SkinsShop/Panel/Buy"));
    EXPECT_TRUE(ObjectActive(At(ScreensUI, "SkinsShop/Blocker")));
    Press(At(ScreensUI, "SkinsShop/Panel/Buy"));
    RunSeconds(1.9f);
    EXPECT_EQ(Coins(), 1000) << "nothing is paid before the run ends";
    RunSeconds(0.2f);
    EXPECT_EQ(Coins(), 800);
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "SkinsShop/Blocker")));
    const std::string won = StoredField("SkinsModel", "ActiveSkinId").get<std::string>();
    EXPECT_NE(won, "default");
    EXPECT_EQ(StoredField("SkinsModel", "OwnedSkinIds"), nlohmann::json({"default", won}));
    EXPECT_EQ(StoredField("SkinsModel", "RandomOpenCount"), 1) << "the second press bought nothing";
    EXPECT_EQ(TextOf(At(ScreensUI, "SkinsShop/Panel/Buy/Price/Amount")), "400");
    std::string look = won;
    look[0] = static_cast<char>(std::toupper(look[0]));
    EXPECT_TRUE(ObjectActive("PlayerCar/Body/Skins/" + look));

    // Choosing the default skin again moves the outline and takes the look off the car.
    RunSeconds(0.5f);
    Press(At(ScreensUI, "SkinsShop/Panel/Items/Skin_default"));
    EXPECT_EQ(StoredField("SkinsModel", "ActiveSkinId"), "default");
    for (SkinsShopElementUI* tile : SkinTiles()) {
        const vanta::Color outline = tile->Outline()->GetColor();
        EXPECT_EQ(outline == vanta::Color::White(), tile->SkinId() != "default") << tile->SkinId();
        if (tile->SkinId() == won) {
            EXPECT_EQ(tile->Icon()->GetSprite()->Name(), "icons/skin_" + won) << "its own icon once owned";
        }
    }
    EXPECT_FALSE(ObjectActive("PlayerCar/Body/Skins/" + look));
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

TEST_F(MetaScreensTest, APurchaseStoppedByClosingTheShopMidRunPaysNothing) {
    StartWith({{"CoinsModel", R"({"CoinsCount":1000})"}});
    const std::string skins = Stored("SkinsModel");
    Press(At(StartUI, "SkinsButton"));
    Press(At(ScreensUI, "SkinsShop/Panel/Buy"));
    RunSeconds(1);
    Press(At(ScreensUI, "SkinsShop/Panel/Close"));
    RunSeconds(3);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(Stored("SkinsModel"), skins);
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

// The widgets and screens the Parts mark for the scene's container can be asked for there.
TEST_F(MetaScreensTest, TheMarkedWidgetsAndScreensResolveFromTheLevelsContainer) {
    StartWith({});
    const auto resolves = [this]<typename T>(T*) {
        const auto all = Engine->FindObjectsOfType<T>(true);
        const std::shared_ptr<T> resolved = Service<T>();
        return resolved && std::find(all.begin(), all.end(), resolved.get()) != all.end();
    };
    EXPECT_TRUE(resolves(static_cast<CoinsCounterUI*>(nullptr)));
    EXPECT_TRUE(resolves(static_cast<ThreeKeysTopUI*>(nullptr)));
    EXPECT_TRUE(resolves(static_cast<OpenChestsUI*>(nullptr)));
    EXPECT_TRUE(resolves(static_cast<SkinsShopUI*>(nullptr)));
}

TEST_F(MetaScreensTest, BuyButtonFollowsThePriceTheBalanceAndTheProgressionsEnd) {
    const struct {
        const char* coins;
        const char* skins;
        const char* price;
        bool enabled;
    } cases[] = {
        {R"({"CoinsCount":200})",
         R"({"OwnedSkinIds":["default"],"ActiveSkinId":"default","RandomOpenCount":0})", "200", true},
        {R"({"CoinsCount":399})",
         R"({"OwnedSkinIds":["default","red"],"ActiveSkinId":"red","RandomOpenCount":1})", "400", false},
        {R"({"CoinsCount":99999})",
         R"({"OwnedSkinIds":["default","red"],"ActiveSkinId":"red","RandomOpenCount":5})", "max", false},
        {R"({"CoinsCount":99999})",
         R"({"OwnedSkinIds":["default","red","blue","green","yellow","purple"],"ActiveSkinId":"red","RandomOpenCount":2})",
         "700", false},
    };
    for (const auto& c : cases) {
        StartWith({{"CoinsModel", c.coins}, {"SkinsModel", c.skins}});
        Press(At(StartUI, "SkinsButton"));
        EXPECT_EQ(TextOf(At(ScreensUI, "SkinsShop/Panel/Buy/Price/Amount")), c.price) << c.skins;
        EXPECT_EQ(Pressable(At(ScreensUI, "SkinsShop/Panel/Buy")), c.enabled) << c.coins << c.skins;
    }
}

TEST_F(MetaScreensTest, BuyButtonStaysAsItWasWhenTheBalanceRisesUntilASkinIsChosen) {
    StartWith({{"CoinsModel", R"({"CoinsCount":199})"}});
    Press(At(StartUI, "SkinsButton"));
    const std::string buy = At(ScreensUI, "SkinsShop/Panel/Buy");
    EXPECT_FALSE(Pressable(buy));
    Service<CoinsModel>()->AddCoins(1);
    Engine->Frame();
    EXPECT_FALSE(Pressable(buy)) << "the shop does not follow the balance while open";
    Press(At(ScreensUI, "SkinsShop/Panel/Items/Skin_default"));
    EXPECT_TRUE(Pressable(buy));
}

TEST_F(MetaScreensTest, WithMoreKeysThanChestsTheScreenClosesOnceEveryChestIsOpen) {
    // Keys from advertisements of earlier openings the game did not live to spend.
    StartWith({{"ChestsModel", R"({"KeysCount":11,"OpenedChestsCount":9})"}});
    Press(At(StartUI, "ChestsButton"));
    for (std::size_t chest = 0; chest < 8; ++chest) {
        PressChest(chest);
    }
    EXPECT_FALSE(Pressable(At(ScreensUI, "Chests/Panel/Next")));
    PressChest(8);
    ASSERT_TRUE(Pressable(At(ScreensUI, "Chests/Panel/Next"))) << "nothing left to open";
    Press(At(ScreensUI, "Chests/Panel/Next"));
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "Chests")));
    EXPECT_EQ(Stored("ChestsModel"), R"({"KeysCount":2,"OpenedChestsCount":18})") << "the keys left are kept";
}

TEST_F(MetaScreensTest, TheExtraKeysOfferLastsAsManyAdvertisementsAsConfigured) {
    const struct {
        int allowance;
        std::vector<bool> pressableAfterEach;
    } cases[] = {{2, {true, false}}, {1, {false}}, {0, {true, true, true}}, {-1, {true, true}}};
    for (const auto& c : cases) {
        StartWith({{"ChestsModel", R"({"KeysCount":0,"OpenedChestsCount":0})"}},
                  {vanta::TimeSpan::Zero(), true});
        Service<RemoteConfigsService>()->ChestsConfig.CountShowAdPerOneChestsWindow = c.allowance;
        Press(At(StartUI, "ChestsButton"));
        const std::string moreKeys = At(ScreensUI, "Chests/Panel/MoreKeys");
        std::vector<bool> pressable;
        for (std::size_t i = 0; i < c.pressableAfterEach.size(); ++i) {
            Press(moreKeys);
            RunSeconds(0.1f);
            pressable.push_back(Pressable(moreKeys));
        }
        EXPECT_EQ(pressable, c.pressableAfterEach) << c.allowance;
        EXPECT_EQ(StoredField("ChestsModel", "KeysCount"), 3 * static_cast<int>(pressable.size()))
            << c.allowance;
    }
}

TEST_F(MetaScreensTest, GiftBecomesReadyWhileItsWindowIsOpenAndCollectingMovesTheChainOn) {
    StartWith({});
    Press(At(StartUI, "Gift"));
    EXPECT_FALSE(ObjectActive(At(StartUI, "Gift")));
    EXPECT_TRUE(ObjectActive(At(ScreensUI, "GiftWindow/Panel/NotReady")));
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "GiftWindow/Panel/Ready")));
    RunSeconds(30);
    EXPECT_EQ(TextOf(At(ScreensUI, "GiftWindow/Panel/NotReady/Timer")), "0:29");
    RunSeconds(30);
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "GiftWindow/Panel/NotReady")));
    EXPECT_TRUE(ObjectActive(At(ScreensUI, "GiftWindow/Panel/Ready")));

    // Coins only: the skin picture stays hidden and the reward fades in over a second at once.
    Press(At(ScreensUI, "GiftWindow/Panel/Ready/Open"));
    auto& reward = *Object(At(ScreensUI, "GiftWindow/Panel/Reward")).GetComponent<vanta::ui::CanvasGroup>();
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "GiftWindow/Panel/Reward/Skin")));
    EXPECT_EQ(TextOf(At(ScreensUI, "GiftWindow/Panel/Reward/Coins/Amount")), "50");
    RunSeconds(0.5f);
    EXPECT_GT(reward.Alpha(), 0.4f);
    EXPECT_LT(reward.Alpha(), 0.9f);
    RunSeconds(0.6f);
    EXPECT_EQ(reward.Alpha(), 1.0f);
    EXPECT_EQ(Coins(), 0) << "opening grants nothing yet";

    Press(At(ScreensUI, "GiftWindow/Panel/Reward/Collect"));
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(StoredField("PeriodicGiftModel", "NextGiftBoxId"), "tenMinutes");
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "GiftWindow")));
    EXPECT_TRUE(ObjectActive(At(StartUI, "Gift")));
    Engine->Frame();
    EXPECT_EQ(TextOf(At(StartUI, "Gift/TimeLeft")), "9:59") << "ten minutes, a frame of it gone";
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

TEST_F(MetaScreensTest, ClosingTheGiftWindowWhileTheSkinIconLoadsStopsTheReveal) {
    StartWith(
        {{"PeriodicGiftModel", R"({"LastGiftCollectTime":"2020-01-01T00:00:00Z","NextGiftBoxId":"day"})"}});
    Press(At(StartUI, "Gift"));
    Events->Press(At(ScreensUI, "GiftWindow/Panel/Ready/Open"));
    // The icon loads on a later frame; the window closes before.
    Events->Press(At(ScreensUI, "GiftWindow/Panel/Close"));
    RunSeconds(2);
    Press(At(StartUI, "Gift"));
    auto& reward = *Object(At(ScreensUI, "GiftWindow/Panel/Reward")).GetComponent<vanta::ui::CanvasGroup>();
    EXPECT_EQ(reward.Alpha(), 0.0f);
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "GiftWindow/Panel/Reward")));

    // Opened and left alone, the last box shows its skin and coins; collecting ends the chain.
    Press(At(ScreensUI, "GiftWindow/Panel/Ready/Open"));
    RunSeconds(1.2f);
    EXPECT_EQ(reward.Alpha(), 1.0f);
    EXPECT_EQ(Object(At(ScreensUI, "GiftWindow/Panel/Reward/Skin"))
                  .GetComponent<vanta::ui::Image>()
                  ->GetSprite()
                  ->Name(),
              "icons/skin_gold");
    Press(At(ScreensUI, "GiftWindow/Panel/Reward/Collect"));
    EXPECT_TRUE(StoredField("PeriodicGiftModel", "NextGiftBoxId").is_null());
    EXPECT_EQ(Coins(), 500);
    EXPECT_FALSE(ObjectActive(At(StartUI, "Gift"))) << "no gift left: the widget stays hidden";
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}

TEST_F(MetaScreensTest, WithoutAdvertisementsNothingIsGrantedAndTheScreenSaysSo) {
    StartWith({{"ChestsModel", R"({"KeysCount":1,"OpenedChestsCount":0})"}},
              {vanta::TimeSpan::FromSeconds(3), false});
    Press(At(StartUI, "ChestsButton"));
    Press(At(ScreensUI, "Chests/Panel/MoreKeys"));
    EXPECT_TRUE(ObjectActive(At(ScreensUI, "Chests/Panel/NoVideo")));
    EXPECT_FALSE(ObjectActive("AdPlaceholder"));
    EXPECT_EQ(StoredField("ChestsModel", "KeysCount"), 1);
    EXPECT_FALSE(Pressable(At(ScreensUI, "Chests/Panel/MoreKeys"))) << "the offer is used up all the same";

    PressChest(0);
    const int won = Coins();
    Press(At(ScreensUI, "Chests/Panel/Next"));
    Engine->Frame();
    Press(At(ScreensUI, "Multiplier/Panel/Double"));
    EXPECT_TRUE(ObjectActive(At(ScreensUI, "Multiplier/Panel/NoVideo")));
    EXPECT_EQ(Coins(), won);
    // The plain claim is still on offer.
    Press(At(ScreensUI, "Multiplier/Panel/Claim"));
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "Multiplier")));
    EXPECT_EQ(Coins(), won);

    // The next opening starts without the message.
    Press(At(StartUI, "ChestsButton"));
    EXPECT_FALSE(ObjectActive(At(ScreensUI, "Chests/Panel/NoVideo")));
}

// The licence prompt on the start screen: shown at every start until the player has opened the
// agreement page once, then never again.
TEST_F(MetaScreensTest, TheLicencePromptShowsUntilTheAgreementWasOpenedOnce) {
    vanta::Settings values{R"({"publisher_site": "https://publisher.example.com"})", "CARVELLA_TEST_"};
    vanta::ScopedInstall<const vanta::Settings> settings{values};
    std::vector<std::string> opened;
    struct ResetOpener {
        ~ResetOpener() { vanta::Application::SetUrlOpener(nullptr); }
    } resetOpener;
    vanta::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    StartWith({});
    RunSeconds(0.5);
    ASSERT_TRUE(ObjectActive(At(StartUI, "Eula")));
    Start(std::filesystem::path(CARVELLA_ASSETS) / "scenes");
    RunSeconds(0.5);
    ASSERT_TRUE(ObjectActive(At(StartUI, "Eula"))) << "not opened yet: shown again";

    Press(At(StartUI, "Eula"));
    EXPECT_THAT(opened, ElementsAre("https://publisher.example.com/en/eula/"));
    EXPECT_FALSE(ObjectActive(At(StartUI, "Eula")));
    EXPECT_EQ(vanta::Prefs::GetInt("IsEulaOpened", 0), 1);
    EXPECT_TRUE(Waiting()) << "the prompt's press does not count towards the start";

    Start(std::filesystem::path(CARVELLA_ASSETS) / "scenes");
    RunSeconds(0.5);
    EXPECT_FALSE(ObjectActive(At(StartUI, "Eula")));
    EXPECT_TRUE(Problems.empty()) << Problems.front();
}
