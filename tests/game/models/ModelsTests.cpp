#include "StoreFixture.h"
#include "game/composition/InitDiConfigurationModule.h"
#include "game/models/CoinsModel.h"
#include "game/models/GameConfigs.h"
#include "game/models/GameSettingsModel.h"
#include "game/models/LevelModel.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ModelsTest : public StoreTest {
protected:
    ModelsTest() : Root(vanta::DiContainer::CreateRoot()) {
        InitDiConfigurationModule module;
        Root->Configure(module);
    }
    std::shared_ptr<vanta::DiContainer> Root;
};

} // namespace

TEST_F(ModelsTest, FirstRequestWritesTheDefaultDocumentsOnce) {
    struct Case {
        std::string key;
        std::function<void()> resolve;
        std::string document;
    };
    for (const auto& c :
         {Case{"LevelModel", [&] { Root->Resolve<LevelModel>(); }, R"({"LevelIndex":0,"LevelsCount":3})"},
          Case{"CoinsModel", [&] { Root->Resolve<CoinsModel>(); }, R"({"CoinsCount":0})"},
          Case{"GameSettingsModel", [&] { Root->Resolve<GameSettingsModel>(); },
               R"({"SoundEnabled":true,"MusicEnabled":true,"VibroEnabled":true})"}}) {
        EXPECT_FALSE(Store->HasKey(c.key));
        c.resolve();
        EXPECT_EQ(Store->GetString(c.key), c.document);
        EXPECT_FALSE(Store->HasPendingChanges()) << "saving flushes the store";
    }
    // Nothing is created before it is asked for, and a singleton loads once.
    Store->SetString("CoinsModel", R"({"CoinsCount":9})");
    Root->Resolve<CoinsModel>()->CoinsCount = 4;
    EXPECT_EQ(Root->Resolve<CoinsModel>()->CoinsCount, 4);
}

TEST_F(ModelsTest, StoredDocumentsFillTheFreshObjectWithoutDefaulting) {
    Store->SetString("GameSettingsModel", R"({"SoundEnabled":false})");
    Store->SetString("LevelModel", R"({"levelindex":5,"LevelsCount":7,"Unknown":1})");
    Store->SetString("CoinsModel", R"({"CoinsCount":120})");

    auto settings = Root->Resolve<GameSettingsModel>();
    EXPECT_FALSE(settings->SoundEnabled);
    EXPECT_FALSE(settings->MusicEnabled);
    EXPECT_FALSE(settings->VibroEnabled);
    auto level = Root->Resolve<LevelModel>();
    EXPECT_EQ(level->LevelIndex, 5);
    EXPECT_EQ(level->LevelsCount(), 3);
    EXPECT_EQ(Root->Resolve<CoinsModel>()->CoinsCount, 120);
    // Reading does not save.
    EXPECT_EQ(Store->GetString("LevelModel"), R"({"levelindex":5,"LevelsCount":7,"Unknown":1})");
    EXPECT_TRUE(Logged.empty());
}

TEST_F(ModelsTest, BooleansAreTrueOnlyForTrueOrTheTextOne) {
    Store->SetString("GameSettingsModel", R"({"SoundEnabled":"1","MusicEnabled":1,"VibroEnabled":"true"})");
    auto settings = Root->Resolve<GameSettingsModel>();
    EXPECT_TRUE(settings->SoundEnabled);
    EXPECT_TRUE(settings->MusicEnabled);
    EXPECT_FALSE(settings->VibroEnabled);
}

TEST_F(ModelsTest, UnreadableDocumentIsLoggedDefaultedAndLeftInTheStore) {
    for (std::string text : {"abc", "[1,2]", R"({"CoinsCount":"many"})", R"({"CoinsCount":1e12})"}) {
        Logged.clear();
        auto root = vanta::DiContainer::CreateRoot();
        InitDiConfigurationModule module;
        root->Configure(module);
        Store->SetString("CoinsModel", text);
        Store->Flush();

        EXPECT_EQ(root->Resolve<CoinsModel>()->CoinsCount, 0) << text;
        ASSERT_EQ(Logged.size(), 1u) << text;
        EXPECT_THAT(Logged[0],
                    ::testing::StartsWith("Error: Wrong json " + text + " from key CoinsModel Exception:"));
        EXPECT_GT(Logged[0].size(), ("Error: Wrong json " + text + " from key CoinsModel Exception:").size());
        EXPECT_EQ(Store->GetString("CoinsModel"), text);
        EXPECT_FALSE(Store->HasPendingChanges());
    }
    // The defaults of InitByDefaultValues, not the fresh values, after a failure.
    Store->SetString("GameSettingsModel", "{\"SoundEnabled\":false,");
    EXPECT_TRUE(Root->Resolve<GameSettingsModel>()->SoundEnabled);
}

TEST_F(ModelsTest, CoinsChangeRaisesBeforeSavingAndMayGoNegative) {
    auto coins = Root->Resolve<CoinsModel>();
    coins->AddCoins(20);
    std::vector<std::pair<int, int>> raised;
    std::vector<std::string> storedWhenRaised;
    coins->CoinsChangedEvent += [&](int balance, int change) {
        raised.emplace_back(balance, change);
        storedWhenRaised.push_back(Store->GetString("CoinsModel"));
    };
    coins->SpentCoins(50);
    EXPECT_EQ(coins->CoinsCount, -30);
    EXPECT_THAT(raised, ElementsAre(std::pair{-30, -50}));
    EXPECT_THAT(storedWhenRaised, ElementsAre(R"({"CoinsCount":20})"));
    EXPECT_EQ(Store->GetString("CoinsModel"), R"({"CoinsCount":-30})");

    // A failing subscriber leaves the new balance in memory only.
    coins->CoinsChangedEvent += [](int, int) { throw vanta::InvalidOperationError("subscriber failed"); };
    EXPECT_THROW(coins->AddCoins(5), vanta::InvalidOperationError);
    EXPECT_EQ(coins->CoinsCount, -25);
    EXPECT_EQ(Store->GetString("CoinsModel"), R"({"CoinsCount":-30})");
}

TEST_F(ModelsTest, SettingsSaveBeforeRaisingEvenWhenUnchanged) {
    auto settings = Root->Resolve<GameSettingsModel>();
    std::vector<std::string> storedWhenRaised;
    settings->SettingsUpdatedEvent +=
        [&] { storedWhenRaised.push_back(Store->GetString("GameSettingsModel")); };
    settings->ChangeSound(false);
    settings->ChangeMusic(false);
    settings->ChangeVibro(false);
    settings->ChangeVibro(false);
    EXPECT_THAT(storedWhenRaised,
                ElementsAre(R"({"SoundEnabled":false,"MusicEnabled":true,"VibroEnabled":true})",
                            R"({"SoundEnabled":false,"MusicEnabled":false,"VibroEnabled":true})",
                            R"({"SoundEnabled":false,"MusicEnabled":false,"VibroEnabled":false})",
                            R"({"SoundEnabled":false,"MusicEnabled":false,"VibroEnabled":false})"));
}

TEST_F(ModelsTest, LevelOperationsSaveEachChange) {
    auto level = Root->Resolve<LevelModel>();
    level->SetLevelNum(1);
    EXPECT_EQ(Store->GetString("LevelModel"), R"({"LevelIndex":0,"LevelsCount":3})");
    level->SetLevelNum(3);
    level->Next();
    EXPECT_EQ(Store->GetString("LevelModel"), R"({"LevelIndex":3,"LevelsCount":3})");
    level->Reset();
    EXPECT_EQ(level->LevelIndex, 0);
    EXPECT_EQ(Store->GetString("LevelModel"), R"({"LevelIndex":0,"LevelsCount":3})");
}

TEST(GameConfigs, ReadsTheRemoteMembersAndStartsAtZero) {
    GameConfigs fresh;
    EXPECT_EQ(fresh.ControlSensitivity, 0);
    EXPECT_EQ(fresh.PlayerSpeed, 0);
    EXPECT_EQ(fresh.PointsToFail, 0);
    EXPECT_EQ(fresh.StartTapDelay, 0);
    auto configs =
        korvane::tessel::serialization::TesselJsonSerializer(false).Deserialize<GameConfigs>(std::string_view(
            R"({"ControlSensitivity":1.5,"PlayerSpeed":12,"PointsToFail":3,"StartTapDelay":0.25})"));
    EXPECT_EQ(configs.ControlSensitivity, 1.5f);
    EXPECT_EQ(configs.PlayerSpeed, 12.0f);
    EXPECT_EQ(configs.PointsToFail, 3);
    EXPECT_EQ(configs.StartTapDelay, 0.25f);
}
