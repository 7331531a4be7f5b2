/*
 * Tests the saved skins, coins, chests and gift models through a real dependency container, with a
 * clock moved by hand and a seeded random generator. Each test sets the balance configuration or
 * the stored JSON, drives a model, then checks its state, its events and the text saved in Store.
 * Building a second container over the same Store plays the part of a restart. Stored text and
 * balance values therefore have to be in place before the model that loads them is resolved.
 */
#include "StoreFixture.h"
#include "game/composition/InitDiConfigurationModule.h"
#include "game/meta/ChestsModel.h"
#include "game/meta/PeriodicGiftModel.h"
#include "game/meta/SkinsModel.h"
#include "game/models/CoinsModel.h"
#include "game/services/RemoteConfigsService.h"
#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "tests/support/ScopedTimeZone.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

using ::testing::ElementsAre;

namespace {

// The weight and the exclusion flag govern random draws only; the cost is the price of a direct
// purchase. A skin with weight 0 or the flag set is not drawn.
SkinConfig Skin(std::string id, int weight, bool excluded = false, int cost = 100) {
    SkinConfig skin;
    skin.Id = std::move(id);
    skin.Probability = weight;
    skin.ExcludeFromRandomSkin = excluded;
    skin.IconName = "icons/skin_" + skin.Id;
    skin.CoinsCost = cost;
    return skin;
}

PeriodicGiftConfig::PeriodicGiftBoxConfig Box(std::string id, float seconds, int coins,
                                              std::string skin = "") {
    PeriodicGiftConfig::PeriodicGiftBoxConfig box;
    box.Id = std::move(id);
    box.TimePeriodSeconds = seconds;
    box.CoinsCount = coins;
    box.SkinId = std::move(skin);
    return box;
}

class MetaModelsTest : public StoreTest {
protected:
    // Root is still null when NewRoot runs here, so that call copies no configuration. Configs()
    // goes through Root, so the balance values can be filled in only after the assignment.
    MetaModelsTest()
        : Clock(vanta::DateTime(2026, 3, 4, 15, 5, 9, 0, vanta::DateTimeKind::Utc)), _clockScope(Clock) {
        vanta::EngineOptions options;
        // No built-in configuration there: each test sets what it needs.
        options.AssetsDirectory = GAME_TEST_DATA;
        options.UseVirtualClock = false;
        _engine = std::make_unique<vanta::Engine>(options);
        // A fixed seed makes the draws repeat from run to run, so the tests that count random
        // results do not fail by chance now and then.
        vanta::Random::InitState(7);
        Root = NewRoot();
        // Only "red" and "blue" can be drawn, with equal chances. "default" is owned from the
        // first start, and "gold" is left to direct purchase at 500.
        Configs()->SkinCollection.Skins = {Skin("default", 0, true), Skin("red", 1), Skin("blue", 1),
                                           Skin("gold", 0, true, 500)};
        // Indexed by the number of random purchases already made: the first costs 100, the second
        // 200, the third 300.
        Configs()->SkinCollection.RandomSkinBuyCostProgression = {100, 200, 300};
        Configs()->ChestsConfig.MinCoins = 10;
        // The upper bound is exclusive, so a chest pays 10 to 19 coins.
        Configs()->ChestsConfig.MaxCoins = 20;
        Configs()->ChestsConfig.GiveSkinInOpenedChestNumber = 3;
        // The chain runs A, then B, then ends: 10 coins after a minute, and an hour later the skin
        // "red" without coins.
        Configs()->PeriodicGiftConfig.GiftBoxs = {Box("A", 60, 10), Box("B", 3600, 0, "red")};
    }

    // Builds a fresh container over the same Store and returns it without replacing Root, so the
    // helpers below keep reaching the old models. The configuration is copied before the caller
    // can resolve a model, because a new container does not carry over values set on the old one.
    std::shared_ptr<vanta::DiContainer> NewRoot() {
        auto root = vanta::DiContainer::CreateRoot();
        InitDiConfigurationModule module;
        root->Configure(module);
        if (Root) {
            // A restart with the same balance configuration.
            auto configs = root->Resolve<RemoteConfigsService>();
            configs->SkinCollection = Configs()->SkinCollection;
            configs->ChestsConfig = Configs()->ChestsConfig;
            configs->PeriodicGiftConfig = Configs()->PeriodicGiftConfig;
        }
        return root;
    }
    // These helpers resolve anew on each call. The tests rely on getting the same instance back,
    // for instance when they assign OwnedSkinIds through one call and draw through the next.
    std::shared_ptr<RemoteConfigsService> Configs() { return Root->Resolve<RemoteConfigsService>(); }
    std::shared_ptr<SkinsModel> Skins() { return Root->Resolve<SkinsModel>(); }
    std::shared_ptr<ChestsModel> Chests() { return Root->Resolve<ChestsModel>(); }
    std::shared_ptr<CoinsModel> Coins() { return Root->Resolve<CoinsModel>(); }
    std::shared_ptr<PeriodicGiftModel> Gift() { return Root->Resolve<PeriodicGiftModel>(); }

    // Declared before _clockScope, which takes a reference to it: members are built in declaration
    // order and destroyed in reverse, so the clock outlives its installation.
    vanta::VirtualClock Clock;
    std::shared_ptr<vanta::DiContainer> Root;

private:
    vanta::ScopedInstall<vanta::IClock> _clockScope;
    std::unique_ptr<vanta::Engine> _engine;
};

// Returns the index of the skin chest, or -1 when the set has none. A second skin chest fails the
// test without stopping it, and the later index is returned.
int SkinPosition(const std::deque<ChestsModel::GeneratedChest>& chests) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(chests.size()); ++i) {
        if (chests[static_cast<std::size_t>(i)].IsSkin) {
            EXPECT_EQ(found, -1) << "two skin chests";
            found = i;
        }
    }
    return found;
}

} // namespace

TEST_F(MetaModelsTest, FirstStartStoresTheDefaultDocuments) {
    // POSIX zone strings count westwards, so "UTC-3" is three hours ahead of UTC and 15:05:09 UTC
    // is saved as 18:05:09+03:00. The zone must be set before the gift model writes its first
    // document.
    vanta::testing::ScopedTimeZone zone("UTC-3");
    // Resolving these two models is enough to write three documents: the skins document appears
    // although the test never asks for that model.
    Chests();
    Gift();
    EXPECT_EQ(Store->GetString("SkinsModel"),
              R"({"OwnedSkinIds":["default"],"ActiveSkinId":"default","RandomOpenCount":0})");
    EXPECT_EQ(Store->GetString("ChestsModel"), R"({"KeysCount":0,"OpenedChestsCount":0})");
    EXPECT_EQ(Store->GetString("PeriodicGiftModel"),
              R"({"LastGiftCollectTime":"2026-03-04T18:05:09+03:00","NextGiftBoxId":"A"})");
}

TEST_F(MetaModelsTest, ChestGenerationPlacesTheSkin) {
    struct Case {
        int giveSkinAt;
        int opened;
        int expectedPosition; // -1: anywhere
    };
    // The expected index is giveSkinAt - opened - 1 when that falls within the nine chests: 3 - 2
    // - 1 = 0, 9 - 0 - 1 = 8. The last three cases give -1, 14 and 9, outside the set, and there
    // the skin lands at random.
    for (const Case& c :
         {Case{3, 0, 2}, Case{3, 2, 0}, Case{9, 0, 8}, Case{3, 3, -1}, Case{20, 5, -1}, Case{10, 0, -1}}) {
        Configs()->ChestsConfig.GiveSkinInOpenedChestNumber = c.giveSkinAt;
        Chests()->OpenedChestsCount = c.opened;
        std::set<int> positions;
        for (int run = 0; run < 60; ++run) {
            auto chests = Chests()->GenerateChests();
            ASSERT_EQ(chests.size(), 9u);
            positions.insert(SkinPosition(chests));
            for (const auto& chest : chests) {
                EXPECT_TRUE(chest.SkinId == "red" || chest.SkinId == "blue") << chest.SkinId;
                // Coin chests carry the skin id as well, so IsSkin and not the id tells which
                // chest grants it.
                EXPECT_EQ(chest.SkinId, chests.front().SkinId) << "one skin per set";
                EXPECT_GE(chest.CoinsReward, 10);
                EXPECT_LT(chest.CoinsReward, 20);
            }
        }
        if (c.expectedPosition >= 0) {
            // Sixty runs leaving a single value in the set means the position did not vary at all.
            EXPECT_THAT(positions, ElementsAre(c.expectedPosition)) << c.giveSkinAt << "/" << c.opened;
        } else {
            EXPECT_GT(positions.size(), 3u) << c.giveSkinAt << "/" << c.opened;
            EXPECT_FALSE(positions.contains(-1));
        }
    }
    // Nothing left to draw: nine coin chests without a skin id.
    Skins()->OwnedSkinIds = {"default", "red", "blue"};
    for (const auto& chest : Chests()->GenerateChests()) {
        EXPECT_FALSE(chest.IsSkin);
        EXPECT_EQ(chest.SkinId, "");
    }
}

TEST_F(MetaModelsTest, TheThirdChestOpenedHoldsTheSkinWhicheverIsPressed) {
    auto queue = Chests()->GenerateChests();
    Chests()->AddKey(3);
    std::vector<std::pair<int, int>> keyEvents;
    // Subscribed after AddKey(3), so the list holds only the three openings, each with the
    // remaining count and a change of -1.
    Chests()->KeysChangedEvent += [&](int count, int diff) { keyEvents.emplace_back(count, diff); };
    // Taken before the queue is emptied; any chest would do, since the whole set shares one id.
    const std::string skin = queue.front().SkinId;
    for (int i = 0; i < 3; ++i) {
        Chests()->OpenChest(queue.front());
        queue.pop_front();
    }
    EXPECT_THAT(keyEvents, ElementsAre(std::pair{2, -1}, std::pair{1, -1}, std::pair{0, -1}));
    EXPECT_THAT(Skins()->OwnedSkinIds, ElementsAre("default", skin));
    // Two coin chests at 10 to 19 each give 20 to 38; the third chest grants the skin and no
    // coins.
    EXPECT_GE(Coins()->CoinsCount, 20);
    EXPECT_LT(Coins()->CoinsCount, 40);
    EXPECT_EQ(Store->GetString("ChestsModel"), R"({"KeysCount":0,"OpenedChestsCount":3})");
    EXPECT_EQ(Store->GetString("CoinsModel"), "{\"CoinsCount\":" + std::to_string(Coins()->CoinsCount) + "}");

    // A skin chest whose skin is owned meanwhile grants nothing and only warns.
    Logged.clear();
    Chests()->AddKey(1);
    Chests()->OpenChest(ChestsModel::GeneratedChest(true, skin, 50));
    EXPECT_THAT(Logged, ElementsAre("Warning: Skin " + skin + " already opened!!!"));
    EXPECT_EQ(Skins()->OwnedSkinIds.size(), 2u);
}

TEST_F(MetaModelsTest, RandomDrawFollowsTheWeights) {
    // "a" is excluded despite its weight and "b" has weight 0, which leaves "c" as the only
    // possible draw.
    Configs()->SkinCollection.Skins = {Skin("a", 1, true), Skin("b", 0), Skin("c", 5)};
    for (int run = 0; run < 50; ++run) {
        EXPECT_EQ(Skins()->GetNextRandomSkinId(), "c");
    }
    // With only "b" left nothing can be drawn: no skin to buy or to put in a chest, rather than
    // a draw that fails.
    Skins()->OwnedSkinIds = {"default", "c"};
    EXPECT_EQ(Skins()->GetNextRandomSkinId(), std::nullopt);
    EXPECT_TRUE(Skins()->AllRandomSkinsOpened());
    EXPECT_EQ(SkinPosition(Chests()->GenerateChests()), -1);
    Skins()->OwnedSkinIds = {"default"};

    Configs()->SkinCollection.Skins = {Skin("a", 1), Skin("b", 3)};
    std::map<std::string, int> drawn;
    for (int run = 0; run < 4000; ++run) {
        // The optional can be dereferenced because neither skin is owned during the loop, so there
        // is always something to draw.
        ++drawn[*Skins()->GetNextRandomSkinId()];
    }
    // Weight 3 out of 1 + 3 gives 0.75. Over 4000 draws the standard deviation is about 0.007, so
    // the tolerance of 0.04 is wide, yet it still tells 0.75 from an even split.
    EXPECT_NEAR(drawn["b"] / 4000.0, 0.75, 0.04);
    Skins()->OwnedSkinIds = {"default", "a", "b"};
    EXPECT_EQ(Skins()->GetNextRandomSkinId(), std::nullopt);
    EXPECT_TRUE(Skins()->AllRandomSkinsOpened());
    EXPECT_FALSE(Skins()->AllSkinsOpened()) << "three owned, two configured";
}

TEST_F(MetaModelsTest, RandomPurchasesFollowThePriceProgression) {
    Configs()->SkinCollection.Skins.push_back(Skin("green", 1));
    Coins()->AddCoins(1000);
    std::vector<int> spent;
    // Spending reports a negative change, hence the sign flip. The 1000 coins were added before
    // subscribing and do not show up here.
    Coins()->CoinsChangedEvent += [&](int, int diff) { spent.push_back(-diff); };
    std::vector<std::string> opened;
    Skins()->NewSkinOpenedEvent += [&](const std::string& id) { opened.push_back(id); };
    for (int i = 0; i < 3; ++i) {
        // What the shop offers is what a purchase then does.
        EXPECT_EQ(Skins()->NextRandomSkinPrice(), std::optional(100 * (i + 1)));
        EXPECT_TRUE(Skins()->CanBuyNextRandomSkin());
        Skins()->BuyNextRandomSkin();
    }
    EXPECT_THAT(spent, ElementsAre(100, 200, 300));
    EXPECT_EQ(Skins()->RandomOpenCount, 3);
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_TRUE(Skins()->AllRandomSkinsOpened());
    EXPECT_EQ(Coins()->CoinsCount, 400);

    // Past the progression's end, and with nothing left to draw, nothing is spent.
    Configs()->SkinCollection.Skins.push_back(Skin("pink", 1));
    // Three purchases are made and the list has three prices, so index 3 has none. The query
    // answers with an empty optional, while the purchase itself throws.
    EXPECT_EQ(Skins()->NextRandomSkinPrice(), std::nullopt);
    EXPECT_FALSE(Skins()->CanBuyNextRandomSkin());
    EXPECT_THROW(Skins()->BuyNextRandomSkin(), vanta::IndexOutOfRangeError);
    // Now a fourth price exists but "pink" is owned, so the refusal comes from the empty draw and
    // raises a different error.
    Configs()->SkinCollection.RandomSkinBuyCostProgression.push_back(50);
    Skins()->OwnedSkinIds.push_back("pink");
    EXPECT_FALSE(Skins()->CanBuyNextRandomSkin());
    EXPECT_THROW(Skins()->BuyNextRandomSkin(), vanta::InvalidOperationError);
    EXPECT_EQ(Coins()->CoinsCount, 400);
    EXPECT_EQ(Skins()->RandomOpenCount, 3);

    // A price above the balance is refused, whichever way the skin is bought.
    Skins()->OwnedSkinIds.pop_back();
    Configs()->SkinCollection.RandomSkinBuyCostProgression.back() = 401;
    EXPECT_FALSE(Skins()->CanBuyNextRandomSkin());
    EXPECT_THROW(Skins()->BuyNextRandomSkin(), vanta::InvalidOperationError);
    Configs()->SkinCollection.Skins.push_back(Skin("dear", 0, true, 401));
    EXPECT_THROW(Skins()->BuyNewSkin("dear"), vanta::InvalidOperationError);
    EXPECT_EQ(Coins()->CoinsCount, 400);
    EXPECT_EQ(Skins()->OwnedSkinIds.size(), 4u);
    EXPECT_EQ(Store->GetString("CoinsModel"), R"({"CoinsCount":400})");
}

TEST_F(MetaModelsTest, DirectPurchaseAndSkinChanges) {
    Coins()->AddCoins(600);
    Skins()->BuyNewSkin("gold");
    EXPECT_EQ(Coins()->CoinsCount, 100);
    EXPECT_THROW(Skins()->BuyNewSkin("unknown"), vanta::NullReferenceError);
    Logged.clear();
    // The balance of 100 is below the price of 500, yet this warns instead of throwing: ownership
    // is settled before the price.
    Skins()->BuyNewSkin("gold");
    EXPECT_THAT(Logged, ElementsAre("Warning: Skin gold already opened!!!"));
    EXPECT_EQ(Coins()->CoinsCount, 100);

    std::vector<std::string> changed;
    Skins()->SkinChangedEvent += [&](const std::string& id) { changed.push_back(id); };
    Skins()->ChangeSkin("gold");
    EXPECT_THAT(changed, ElementsAre("gold"));
    EXPECT_TRUE(Skins()->AllSkinsOpened() == false);
    EXPECT_EQ(Store->GetString("SkinsModel"),
              R"({"OwnedSkinIds":["default","gold"],"ActiveSkinId":"gold","RandomOpenCount":0})");

    // A stored list replaces the default one whole.
    Store->SetString("SkinsModel", R"({"OwnedSkinIds":["red"],"ActiveSkinId":"red","RandomOpenCount":1})");
    // Only a new container reads the replaced text; the model already resolved from Root keeps its
    // state. "default" is not added back to the loaded list.
    auto reloaded = NewRoot()->Resolve<SkinsModel>();
    EXPECT_THAT(reloaded->OwnedSkinIds, ElementsAre("red"));
    EXPECT_EQ(reloaded->ActiveSkinId, "red");
}

TEST_F(MetaModelsTest, GiftChainAndItsCountdown) {
    auto gift = Gift();
    std::vector<std::string> shown;
    // Moves the clock first, then records the text, so the arguments add up: 0, 30, 59.5, 60 and
    // 90 seconds after the start.
    auto at = [&](double seconds) {
        Clock.Advance(vanta::TimeSpan::FromSeconds(seconds));
        shown.push_back(gift->TimeLeftPretty() + (gift->GiftReady() ? " ready" : ""));
    };
    at(0);
    at(30);
    at(29.5);
    at(0.5);
    at(30);
    // Fractions are dropped, so half a second left already reads "0:00" without being ready. Past
    // the due time the seconds go negative.
    EXPECT_THAT(shown, ElementsAre("1:00", "0:30", "0:00", "0:00 ready", "0:-30 ready"));
    EXPECT_TRUE(gift->GiftAvailable());

    gift->CollectGift();
    EXPECT_EQ(Coins()->CoinsCount, 10);
    EXPECT_EQ(gift->NextGiftBoxId, "B");
    // The gift was taken 30 seconds late and the next wait is still a full hour: it counts from
    // the collection, not from the due time.
    EXPECT_EQ(gift->TimeLeftPretty(), "1:0:00");
    Clock.Advance(vanta::TimeSpan::FromSeconds(3600));
    EXPECT_TRUE(gift->GiftReady());
    gift->CollectGift();
    EXPECT_THAT(Skins()->OwnedSkinIds, ElementsAre("default", "red"));
    EXPECT_EQ(Coins()->CoinsCount, 10);
    EXPECT_FALSE(gift->GiftAvailable());
    EXPECT_FALSE(gift->GiftReady());
    // Zero time left does not mean ready once the chain has ended, so GiftReady has to look at the
    // missing box first.
    EXPECT_EQ(gift->TimeLeft(), vanta::TimeSpan::Zero());
    EXPECT_THAT(Store->GetString("PeriodicGiftModel"), ::testing::EndsWith(R"("NextGiftBoxId":null})"));

    // The exhausted chain survives a restart.
    EXPECT_FALSE(NewRoot()->Resolve<PeriodicGiftModel>()->GiftAvailable());
}

TEST_F(MetaModelsTest, CountdownTexts) {
    Configs()->PeriodicGiftConfig.GiftBoxs = {Box("long", 2 * 86400 + 3 * 3600 + 5, 0)};
    auto gift = Gift();
    EXPECT_EQ(gift->TimeLeftPretty(), "2d:3h");
    // 183605 seconds less 97265 leaves 86340, which is 23:59:00. Below a day the text changes from
    // days and hours to hours, minutes and seconds.
    Clock.Advance(vanta::TimeSpan::FromSeconds(86400 + 3 * 3600 + 60 + 5));
    EXPECT_EQ(gift->TimeLeftPretty(), "23:59:00");
    Clock.Advance(vanta::TimeSpan::FromSeconds(86400));
    gift->CollectGift();
    EXPECT_FALSE(gift->GiftAvailable()) << "an empty box still moves the chain on";
    EXPECT_EQ(Coins()->CoinsCount, 0);
    EXPECT_EQ(Skins()->OwnedSkinIds.size(), 1u);
}

TEST_F(MetaModelsTest, AGiftOverdueByCenturiesShowsTheLongestCountdownAnIntHolds) {
    Store->SetString("PeriodicGiftModel",
                     R"({"LastGiftCollectTime":"0001-01-01T00:00:00Z","NextGiftBoxId":"A"})");
    auto gift = NewRoot()->Resolve<PeriodicGiftModel>();
    EXPECT_TRUE(gift->GiftReady());
    // The wait is limited to the lowest 32-bit int, -2147483648 seconds: 596523 hours, 14 minutes
    // and 8 seconds, with the sign repeated on each part.
    EXPECT_EQ(gift->TimeLeftPretty(), "-596523:-14:-8");
}

TEST_F(MetaModelsTest, StoredGiftTimeIsReadInAnyZone) {
    vanta::testing::ScopedTimeZone zone("UTC-3");
    // The same moment, 15:05:09 UTC, written three ways; box A is then ready at 15:06:09 UTC.
    for (const char* stored : {"2026-03-04T18:04:09+03:00", "2026-03-04T15:04:09Z",
                               "2026-03-04T10:04:09-05:00", "2026-03-04T18:04:09"}) {
        Store->SetString("PeriodicGiftModel",
                         std::string(R"({"LastGiftCollectTime":")") + stored + R"(","NextGiftBoxId":"A"})");
        auto gift = NewRoot()->Resolve<PeriodicGiftModel>();
        EXPECT_EQ(gift->TimeLeftPretty(), "0:00") << stored;
        EXPECT_TRUE(gift->GiftReady()) << stored;
        EXPECT_TRUE(Logged.empty()) << stored;
    }
    // Written back in local time with the offset and its fraction.
    Clock.Advance(vanta::TimeSpan::FromTicks(1234567));
    auto gift = NewRoot()->Resolve<PeriodicGiftModel>();
    gift->CollectGift();
    EXPECT_EQ(Store->GetString("PeriodicGiftModel"),
              R"({"LastGiftCollectTime":"2026-03-04T18:05:09.1234567+03:00","NextGiftBoxId":"B"})");
}

TEST_F(MetaModelsTest, AWaitOverAChangeOfSummerTimeLastsItsSeconds) {
    // Central European time: clocks go forward at 02:00 on 29 March and back at 03:00 on
    // 25 October 2026. A box of three hours waits three hours of real time over either change.
    vanta::testing::ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Added to Root's configuration, from where NewRoot copies it into each container built in the
    // loop.
    Configs()->PeriodicGiftConfig.GiftBoxs.push_back(Box("C", 3 * 3600, 0));
    const struct {
        const char* collected;
        vanta::DateTime halfWay;
    } cases[] = {
        {"2026-03-29T01:30:00+01:00", vanta::DateTime(2026, 3, 29, 2, 0, 0, 0, vanta::DateTimeKind::Utc)},
        {"2026-10-25T01:30:00+02:00", vanta::DateTime(2026, 10, 25, 1, 0, 0, 0, vanta::DateTimeKind::Utc)},
    };
    // The March wait runs from 00:30 to 03:30 UTC and the October one from 23:30 to 02:30 UTC, so
    // 02:00 and 01:00 UTC are the midpoints. Adding three hours to the local clock reading would
    // miss by an hour in both cases.
    for (const auto& c : cases) {
        Store->SetString("PeriodicGiftModel", std::string(R"({"LastGiftCollectTime":")") + c.collected +
                                                  R"(","NextGiftBoxId":"C"})");
        auto gift = NewRoot()->Resolve<PeriodicGiftModel>();
        Clock.Set(c.halfWay);
        EXPECT_EQ(gift->TimeLeftPretty(), "1:30:00") << c.collected;
        EXPECT_FALSE(gift->GiftReady()) << c.collected;
        Clock.Advance(vanta::TimeSpan::FromSeconds(90 * 60));
        EXPECT_TRUE(gift->GiftReady()) << c.collected;
        EXPECT_EQ(gift->TimeLeftPretty(), "0:00") << c.collected;
    }
}

TEST_F(MetaModelsTest, GiftOfAnUnknownBoxFailsWithoutChange) {
    Store->SetString("PeriodicGiftModel",
                     R"({"LastGiftCollectTime":"2026-03-04T15:04:09Z","NextGiftBoxId":"gone"})");
    auto gift = Gift();
    // Loading accepts the unknown id; the failure comes on first use, with a different error for
    // asking and for collecting.
    EXPECT_THROW(gift->GiftReady(), vanta::NullReferenceError);
    EXPECT_THROW(gift->CollectGift(), vanta::IndexOutOfRangeError);
    EXPECT_EQ(gift->NextGiftBoxId, "gone");
    Configs()->PeriodicGiftConfig.GiftBoxs.clear();
    // Without the stored document the model starts afresh, so the result comes from the empty box
    // list and not from the id "gone".
    Store->DeleteKey("PeriodicGiftModel");
    EXPECT_FALSE(NewRoot()->Resolve<PeriodicGiftModel>()->GiftAvailable()) << "no boxes: no gift ever";
}
