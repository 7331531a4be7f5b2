/*
 * Checks which configuration document a start applies and what its entries set. A stored copy wins
 * while the application version is unchanged; after a version change it is dropped and the
 * built-in document is used. Entries are applied one after another by ident, and a fault is logged
 * while the records applied before it stay. Tests therefore prepare the document and the store
 * first, then call Start and read the records from the service.
 */
#include "ServicesFixture.h"

#include "game/services/ConfigCollection.h"
#include "game/services/RemoteConfigsService.h"

#include <algorithm>
#include <set>

namespace {

class RemoteConfigsServiceTest : public ServicesTest {
protected:
    // A start of the application, with the version tracking it depends on.
    std::unique_ptr<RemoteConfigsService> Start() {
        // Each start gets its own version tracking, which compares the running version with the
        // one in the store, so StoreVersionSeenLast has to be called before this.
        return std::make_unique<RemoteConfigsService>(std::make_shared<ApplicationUpdatedService>());
    }
    // Without this the store knows no earlier version, and the start counts as a version change
    // that drops any stored copy.
    void StoreVersionSeenLast(const std::string& version) {
        Store->SetString("lastBuildVersionKey", version);
    }
};

TEST_F(RemoteConfigsServiceTest, FreshInstallAppliesTheBuiltInDocument) {
    WriteBuiltInConfig(FullCollection(12));
    auto service = Start();

    EXPECT_EQ(service->GameConfigs.PlayerSpeed, 12);
    EXPECT_EQ(service->GameConfigs.ControlSensitivity, 1.5f);
    EXPECT_EQ(service->GameConfigs.PointsToFail, 6);
    EXPECT_EQ(service->GameConfigs.StartTapDelay, 0.5f);
    ASSERT_EQ(service->SkinCollection.Skins.size(), 2u);
    EXPECT_TRUE(service->SkinCollection.Skins[0].ExcludeFromRandomSkin);
    const SkinConfig* red = service->SkinCollection.GetByID("red");
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(red->ExcludeFromRandomSkin);
    EXPECT_EQ(red->IconName, "icons/red");
    EXPECT_EQ(red->Probability, 5);
    EXPECT_EQ(red->CoinsCost, 100);
    // Skin ids are matched by exact case, unlike the field names inside a record.
    EXPECT_EQ(service->SkinCollection.GetByID("Red"), nullptr);
    EXPECT_EQ(service->SkinCollection.RandomSkinBuyCostProgression, (std::vector<std::int32_t>{100, 200}));
    EXPECT_EQ(service->ChestsConfig.MinCoins, 10);
    EXPECT_EQ(service->ChestsConfig.MaxCoins, 20);
    EXPECT_EQ(service->ChestsConfig.GiveSkinInOpenedChestNumber, 3);
    EXPECT_EQ(service->ChestsConfig.CountAdditionalKeysPerAdShow, 2);
    EXPECT_EQ(service->ChestsConfig.CountShowAdPerOneChestsWindow, 1);
    ASSERT_EQ(service->PeriodicGiftConfig.GiftBoxs.size(), 2u);
    const auto* second = service->PeriodicGiftConfig.GetById("B");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TimePeriodSeconds, 3600);
    EXPECT_EQ(second->SkinId, "red");
    EXPECT_EQ(service->PeriodicGiftConfig.GiftBoxs[0].CoinsCount, 10);
    // The built-in document is not copied into the store.
    EXPECT_FALSE(Store->HasKey(RemoteConfigsService::CONFIG_FROM_PREFS_KEY));
    EXPECT_TRUE(Logged.empty());
}

TEST_F(RemoteConfigsServiceTest, StoredCopyWinsOverTheBuiltInDocumentOfTheSameVersion) {
    WriteBuiltInConfig(FullCollection(12));
    // The same version as the running one, so the start is a plain restart and the stored copy is
    // kept.
    StoreVersionSeenLast("1.0");
    // Holds only the "Common" entry, which lets the test see whether skins from the built-in
    // document slip in beside it.
    Store->SetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY, Collection({{"Common", CommonRecord(20)}}));
    auto service = Start();
    EXPECT_EQ(service->GameConfigs.PlayerSpeed, 20);
    // The stored copy replaces the built-in text whole: nothing of the latter is applied.
    EXPECT_TRUE(service->SkinCollection.Skins.empty());
}

TEST_F(RemoteConfigsServiceTest, VersionChangeDropsTheStoredCopy) {
    WriteBuiltInConfig(FullCollection(12));
    // Differs from the running 1.0, so the copy with speed 20 must give way to the built-in 12.
    StoreVersionSeenLast("0.9");
    Store->SetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY, FullCollection(20));
    // Flushed here so that a change still pending at the end could only come from the start
    // itself, which has to flush its removal of the key.
    Store->Flush();
    auto service = Start();
    EXPECT_EQ(service->GameConfigs.PlayerSpeed, 12);
    EXPECT_FALSE(Store->HasKey(RemoteConfigsService::CONFIG_FROM_PREFS_KEY));
    EXPECT_FALSE(Store->HasPendingChanges());
}

TEST_F(RemoteConfigsServiceTest, EmptyStoredCopyParsesNothing) {
    WriteBuiltInConfig(FullCollection(12));
    StoreVersionSeenLast("1.0");
    // The presence of the key alone rules out the built-in document: the speed stays 0 instead of
    // becoming 12, and nothing is logged.
    Store->SetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY, "");
    auto service = Start();
    EXPECT_EQ(service->GameConfigs.PlayerSpeed, 0);
    EXPECT_TRUE(service->SkinCollection.Skins.empty());
    EXPECT_TRUE(service->PeriodicGiftConfig.GiftBoxs.empty());
    EXPECT_TRUE(Logged.empty());
}

TEST_F(RemoteConfigsServiceTest, MissingBuiltInDocumentLeavesEverythingUnset) {
    // No built-in document was written and none is stored. This is not treated as an error: the
    // records keep their defaults and the log stays empty.
    auto service = Start();
    EXPECT_EQ(service->GameConfigs.PlayerSpeed, 0);
    EXPECT_TRUE(service->SkinCollection.Skins.empty());
    EXPECT_TRUE(Logged.empty());
}

TEST_F(RemoteConfigsServiceTest, EntriesApplyInDocumentOrderByExactIdent) {
    // Inside a record, field names match in any case and unknown fields are ignored. Idents are
    // strict: "common" is not "Common", so its 99 is never applied.
    WriteBuiltInConfig(Collection({
        {"Common", R"({"playerspeed":5,"NoSuchField":1,"POINTSTOFAIL":4})"},
        // Unknown idents are skipped without reading their record, whatever it holds.
        {"weather", "not json at all"},
        {"common", R"({"PlayerSpeed":99})"},
        // The later entry of an ident replaces the earlier record whole.
        {"Common", R"({"PlayerSpeed":7,"controlSensitivity":2})"},
    }));
    auto service = Start();
    EXPECT_EQ(service->GameConfigs.PlayerSpeed, 7);
    EXPECT_EQ(service->GameConfigs.ControlSensitivity, 2);
    // The first entry had set this to 4. The second does not mention it, so it is back at its
    // default, because records are replaced and not merged.
    EXPECT_EQ(service->GameConfigs.PointsToFail, 0);
    EXPECT_TRUE(Logged.empty());
}

TEST_F(RemoteConfigsServiceTest, ParceConfigFromCollectionReplacesOnlyItsRecord) {
    WriteBuiltInConfig(FullCollection(12));
    auto service = Start();
    // Fields missing from the new text fall back to their defaults, so MaxCoins goes from 20 to 0,
    // while the other records are untouched.
    service->ParceConfigFromCollection("chests", R"({"MinCoins":1})");
    EXPECT_EQ(service->ChestsConfig.MinCoins, 1);
    EXPECT_EQ(service->ChestsConfig.MaxCoins, 0);
    EXPECT_EQ(service->GameConfigs.PlayerSpeed, 12);
    // Called directly, a bad record throws to the caller; during a start the same kind of fault is
    // caught and logged.
    EXPECT_THROW(service->ParceConfigFromCollection("skins", R"({"Skins":[{"Probability":"often"}]})"),
                 std::exception);
    EXPECT_EQ(service->SkinCollection.Skins.size(), 2u) << "a record that fails keeps the previous one";
}

// One faulty document and the state it must leave behind. Name becomes the suffix of the test's
// name, and Document is also expected word for word in the logged error.
struct MalformedCase {
    const char* Name;
    std::string Document;
    // The first entry's race speed is applied before the fault is met.
    float SpeedAfterwards;
};

class MalformedBuiltInDocument : public RemoteConfigsServiceTest,
                                 public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedBuiltInDocument, IsLoggedAndKeepsWhatWasApplied) {
    const auto& param = GetParam();
    WriteBuiltInConfig(param.Document);
    auto service = Start();

    EXPECT_EQ(service->GameConfigs.PlayerSpeed, param.SpeedAfterwards);
    EXPECT_TRUE(service->SkinCollection.Skins.empty());
    // In SecondRecordMalformed a valid gift entry follows the bad one; it stays unapplied because
    // the first fault ends the processing.
    EXPECT_TRUE(service->PeriodicGiftConfig.GiftBoxs.empty());
    const auto errors =
        LoggedStartingWith("Error: Config parcing failed source:" + param.Document + " error:");
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(Logged);
    // Some description has to follow the prefix; its wording is left open, since it depends on the
    // kind of fault.
    EXPECT_GT(errors[0].size(), ("Error: Config parcing failed source:" + param.Document + " error:").size());
}

// Where the fault sits decides the speed. Inside the text of a later record, "Common" has already
// been applied and its 12 stays. In the collection itself nothing is applied: EntryDataIsAnObject
// has a valid "Common" entry with speed 3, yet expects 0, so the whole collection is read before
// its first entry takes effect.
INSTANTIATE_TEST_SUITE_P(
    Documents, MalformedBuiltInDocument,
    ::testing::Values(
        MalformedCase{"SecondRecordMalformed",
                      Collection({{"Common", CommonRecord(12)},
                                  {"skins", R"({"Skins":[)"},
                                  {"periodicGift", GiftRecord}}),
                      12},
        MalformedCase{
            "RecordOfWrongType",
            Collection({{"Common", CommonRecord(12)}, {"skins", R"({"Skins":[{"CoinsCost":"cheap"}]})"}}),
            12},
        MalformedCase{"RecordNotAnObject", Collection({{"Common", CommonRecord(12)}, {"skins", "[1,2]"}}),
                      12},
        MalformedCase{
            "EntryDataIsAnObject",
            R"({"data":{"a":{"ident":"Common","projectIdent":"Carvella","data":"{\"PlayerSpeed\":3}"},)"
            R"("b":{"ident":"skins","projectIdent":"Carvella","data":{"Skins":[]}}}})",
            0},
        MalformedCase{"DataIsNotAnObject", R"({"data":[1,2]})", 0},
        MalformedCase{"NotJson", "{\"data\":{\"a\":", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RemoteConfigsServiceTest, ServerUrlFollowsTheBuildKind) {
    struct Case {
        bool Development;
        std::string Settings;
        std::string Url;
    };
    const Case cases[] = {
        {true,
         R"({"config_server_dev":"https://Dev.Example.com","config_server_prod":"https://prod.example.com"})",
         "https://dev.example.com/getconfig?projectname=Carvella&configName=DevConfigs"},
        {false,
         R"({"config_server_dev":"https://dev.example.com","config_server_prod":"https://prod.example.com:8443"})",
         "https://prod.example.com:8443/prodconfig/download/?projectIdent=Carvella"},
        {true, "{}", "unset://config_server_dev/getconfig?projectname=Carvella&configName=DevConfigs"},
        {false, "{}", "unset://config_server_prod/prodconfig/download/?projectIdent=Carvella"},
    };
    // One service serves all the cases, so ServerURL has to read the build kind and the settings
    // on each call and not remember them from the start.
    auto service = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Url);
        vanta::Application::OverrideDevelopmentBuild(c.Development);
        UseSettings(c.Settings);
        EXPECT_EQ(service->ServerURL(), c.Url);
    }
}

// The document shipped with the game: all four configurations, and values the game can play with.
TEST_F(RemoteConfigsServiceTest, ShippedDocumentHoldsPlayableConfigurations) {
    // Replaces the fixture's assets with the real ones before the start, so the checks below run
    // on the shipped values.
    UseAssets(SHIPPED_ASSETS);
    auto service = Start();
    ASSERT_TRUE(Logged.empty()) << ::testing::PrintToString(Logged);
    // Served by a configuration server, it would be accepted whole.
    std::ifstream shipped(std::filesystem::path(SHIPPED_ASSETS) / "config.json");
    const std::string text{std::istreambuf_iterator<char>(shipped), {}};
    // Start has already shown that the document parses; this adds the stricter check that its
    // values are playable.
    EXPECT_NO_THROW(ConfigCollection::Read(text).ThrowIfNotPlayable());

    const auto& race = service->GameConfigs;
    EXPECT_GT(race.PlayerSpeed, 0);
    EXPECT_GT(race.ControlSensitivity, 0);
    EXPECT_GT(race.PointsToFail, 0);
    EXPECT_GT(race.StartTapDelay, 0.2f);

    const auto& skins = service->SkinCollection;
    ASSERT_GE(skins.Skins.size(), 6u);
    ASSERT_NE(skins.GetByID("default"), nullptr) << "every player owns the default skin";
    std::set<std::string> ids;
    int drawable = 0;
    for (const auto& skin : skins.Skins) {
        // The insertion reports false when the id is already in the set, which would leave GetByID
        // with two candidates.
        EXPECT_TRUE(ids.insert(skin.Id).second) << "duplicate skin " << skin.Id;
        EXPECT_FALSE(skin.IconName.empty()) << skin.Id;
        // Only skins in the random draw need a probability and a cost; an excluded one may leave
        // both at zero.
        if (!skin.ExcludeFromRandomSkin) {
            EXPECT_GT(skin.Probability, 0) << skin.Id;
            EXPECT_GT(skin.CoinsCost, 0) << skin.Id;
            ++drawable;
        }
    }
    EXPECT_LT(drawable, static_cast<int>(skins.Skins.size())) << "one skin is kept out of the random draw";
    // Every random skin can be bought: one price per purchase, each dearer than the last.
    const auto& prices = skins.RandomSkinBuyCostProgression;
    ASSERT_GE(prices.size(), static_cast<std::size_t>(drawable));
    EXPECT_GT(prices.front(), 0);
    // Looks for the first neighbouring pair in which the left price is greater than or equal to
    // the right one. Finding none means the prices rise strictly: 100, 200 passes, while 100, 100
    // does not.
    EXPECT_EQ(std::adjacent_find(prices.begin(), prices.end(), std::greater_equal<>()), prices.end());

    const auto& chests = service->ChestsConfig;
    EXPECT_GT(chests.MinCoins, 0);
    EXPECT_GT(chests.MaxCoins, chests.MinCoins);
    EXPECT_GT(chests.GiveSkinInOpenedChestNumber, 0);

    const auto& boxes = service->PeriodicGiftConfig.GiftBoxs;
    // An assertion that ends the test, because front() and back() below need a list that is not
    // empty.
    ASSERT_GE(boxes.size(), 4u);
    // The waits run from one minute for the first box to a full day, 86400 seconds, for the last.
    EXPECT_EQ(boxes.front().TimePeriodSeconds, 60);
    EXPECT_EQ(boxes.back().TimePeriodSeconds, 86400);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(boxes[i].Id);
        // A box has to give something, coins or a skin, and a skin it names must exist in the
        // skins record of the same document.
        EXPECT_TRUE(boxes[i].CoinsCount > 0 || !boxes[i].SkinId.empty());
        EXPECT_TRUE(boxes[i].SkinId.empty() || skins.GetByID(boxes[i].SkinId) != nullptr);
        // The first box has no predecessor, and with an unsigned index i - 1 would wrap around at
        // 0.
        if (i > 0) {
            EXPECT_GT(boxes[i].TimePeriodSeconds, boxes[i - 1].TimePeriodSeconds);
        }
    }
}

} // namespace
