/*
 * Follows a JSON document from Store into a live model and back: the first Resolve on a container
 * reads the model's key or falls back to defaults, and the model's change methods write the key
 * again. Store outlives the containers, so a test that needs a second load builds a second root
 * over the same Store. Documents must be in Store before that first Resolve, because a loaded
 * singleton does not look at its key again. Failed loads show in Logged and in side keys holding
 * the damaged text. The last test reads a plain config through the serializer alone.
 */
#include "StoreFixture.h"
#include "game/composition/InitDiConfigurationModule.h"
#include "game/models/CoinsModel.h"
#include "game/models/GameConfigs.h"
#include "game/models/GameSettingsModel.h"
#include "game/models/LevelModel.h"
#include "sdk/serialization/TesselJsonSerializer.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ModelsTest : public StoreTest {
protected:
    // Configures the container but resolves nothing, so each test can still seed Store before a
    // model loads.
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
        // The key is missing until its own case resolves, which shows that resolving one model
        // does not create the documents of the later ones.
        EXPECT_FALSE(Store->HasKey(c.key));
        c.resolve();
        EXPECT_EQ(Store->GetString(c.key), c.document);
        EXPECT_FALSE(Store->HasPendingChanges()) << "saving flushes the store";
    }
    // Nothing is created before it is asked for, and a singleton loads once.
    Store->SetString("CoinsModel", R"({"CoinsCount":9})");
    // The 9 just stored is not picked up, and this direct assignment does not save; the second
    // Resolve returns 4 because it hands back the same object.
    Root->Resolve<CoinsModel>()->CoinsCount = 4;
    EXPECT_EQ(Root->Resolve<CoinsModel>()->CoinsCount, 4);
}

// A document that reads well is taken as it is: members it lacks stay at the fresh object's values
// instead of getting the defaults a missing document would bring.
TEST_F(ModelsTest, StoredDocumentsFillTheFreshObjectWithoutDefaulting) {
    Store->SetString("GameSettingsModel", R"({"SoundEnabled":false})");
    Store->SetString("LevelModel", R"({"levelindex":5,"LevelsCount":7,"Unknown":1})");
    Store->SetString("CoinsModel", R"({"CoinsCount":120})");

    auto settings = Root->Resolve<GameSettingsModel>();
    EXPECT_FALSE(settings->SoundEnabled);
    // The document has no MusicEnabled or VibroEnabled, so both are false here, although the
    // default document has them true.
    EXPECT_FALSE(settings->MusicEnabled);
    EXPECT_FALSE(settings->VibroEnabled);
    auto level = Root->Resolve<LevelModel>();
    // The stored name is "levelindex", so member names match regardless of case.
    EXPECT_EQ(level->LevelIndex, 5);
    // The stored 7 has no effect: LevelsCount is written to the document but not read back from
    // it.
    EXPECT_EQ(level->LevelsCount(), 3);
    EXPECT_EQ(Root->Resolve<CoinsModel>()->CoinsCount, 120);
    // Reading does not save.
    EXPECT_EQ(Store->GetString("LevelModel"), R"({"levelindex":5,"LevelsCount":7,"Unknown":1})");
    EXPECT_TRUE(Logged.empty());
}

TEST_F(ModelsTest, BooleansAreTrueOnlyForTrueOrTheTextOne) {
    Store->SetString("GameSettingsModel", R"({"SoundEnabled":"1","MusicEnabled":1,"VibroEnabled":"true"})");
    auto settings = Root->Resolve<GameSettingsModel>();
    // The text "1" and the number 1 both read as true, while the text "true" reads as false and
    // does not count as a damaged document.
    EXPECT_TRUE(settings->SoundEnabled);
    EXPECT_TRUE(settings->MusicEnabled);
    EXPECT_FALSE(settings->VibroEnabled);
}

TEST_F(ModelsTest, UnreadableDocumentIsKeptAsideLoggedOnceAndDefaulted) {
    // Each damage in turn, every one kept under its own side key.
    const std::vector<std::pair<std::string, std::string>> damages = {
        {"abc", "CoinsModel.damaged"},
        {"[1,2]", "CoinsModel.damaged.2"},
        {R"({"CoinsCount":"many"})", "CoinsModel.damaged.3"},
        {R"({"CoinsCount":1e12})", "CoinsModel.damaged.4"}};
    // Not every entry is broken JSON: [1,2] parses but is no object, and 1e12 is a number beyond
    // the int limit of 2147483647. All take the same path as "abc". Each round needs its own root,
    // since a CoinsModel that is already loaded would not read the new text.
    for (const auto& [text, side] : damages) {
        Logged.clear();
        auto root = vanta::DiContainer::CreateRoot();
        InitDiConfigurationModule module;
        root->Configure(module);
        Store->SetString("CoinsModel", text);
        // Flushing here means that the later check for pending changes speaks only of what the
        // load itself wrote.
        Store->Flush();

        EXPECT_EQ(root->Resolve<CoinsModel>()->CoinsCount, 0) << text;
        ASSERT_EQ(Logged.size(), 1u) << text;
        EXPECT_THAT(Logged[0],
                    ::testing::StartsWith("Error: Wrong json " + text + " from key CoinsModel Exception:"));
        EXPECT_GT(Logged[0].size(), ("Error: Wrong json " + text + " from key CoinsModel Exception:").size());
        EXPECT_THAT(Logged[0], ::testing::EndsWith(" (kept under " + side + ")"));
        // Loading copies the text aside but leaves the key alone; it is replaced only when the
        // model next saves.
        EXPECT_EQ(Store->GetString("CoinsModel"), text);
        EXPECT_EQ(Store->GetString(side), text);
        EXPECT_FALSE(Store->HasPendingChanges());
        // The next change saves the defaults over the key; the side copy stays.
        root->Resolve<CoinsModel>()->AddCoins(1);
        EXPECT_EQ(Store->GetString("CoinsModel"), R"({"CoinsCount":1})");
        EXPECT_EQ(Store->GetString(side), text);
        EXPECT_EQ(Logged.size(), 1u);
    }
    // Repeated after all rounds, because the checks inside the loop look only at the side key of
    // their own round.
    for (const auto& [text, side] : damages) {
        EXPECT_EQ(Store->GetString(side), text) << "a later damage overwrote " << side;
    }
    // The defaults of InitByDefaultValues, not the fresh values, after a failure.
    Store->SetString("GameSettingsModel", "{\"SoundEnabled\":false,");
    // The text breaks off after SoundEnabled was given as false, yet the result is true, so
    // nothing read before the break survives.
    EXPECT_TRUE(Root->Resolve<GameSettingsModel>()->SoundEnabled);
}

TEST_F(ModelsTest, DamagedValueReadAgainBeforeASaveIsNotCopiedTwice) {
    Store->SetString("LevelModel", "abc");
    // Two starts with no save between them find the same text both times. The second logs again
    // but names the existing side key, since that already holds this text; a different text would
    // get the next number.
    for (int start = 0; start < 2; ++start) {
        Logged.clear();
        auto root = vanta::DiContainer::CreateRoot();
        InitDiConfigurationModule module;
        root->Configure(module);
        root->Resolve<LevelModel>();
        ASSERT_EQ(Logged.size(), 1u);
        EXPECT_THAT(Logged[0], ::testing::EndsWith(" (kept under LevelModel.damaged)"));
    }
    EXPECT_FALSE(Store->HasKey("LevelModel.damaged.2"));
}

TEST_F(ModelsTest, IntegerWhereADocumentBelongsIsKeptAsideAndLogged) {
    Store->SetInt("LevelModel", 41);
    EXPECT_EQ(Root->Resolve<LevelModel>()->LevelIndex, 0);
    EXPECT_EQ(Logged, std::vector<std::string>{"Error: The key LevelModel holds the integer 41, not a "
                                               "document (kept under LevelModel.damaged)"});
    // The integer is kept as its decimal text, so the side key can be read as a string like any
    // other damaged value.
    EXPECT_EQ(Store->GetString("LevelModel.damaged"), "41");
}

TEST_F(ModelsTest, LongUnreadableDocumentIsQuotedShortAndKeptWhole) {
    // One brace and 100000 letters give the 100001 characters that the log line reports.
    const std::string text = "{" + std::string(100000, 'x');
    Store->SetString("CoinsModel", text);
    Root->Resolve<CoinsModel>();
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_LT(Logged[0].size(), 5000u);
    EXPECT_THAT(Logged[0], HasSubstr("(cut; 100001 characters in all)"));
    EXPECT_EQ(Store->GetString("CoinsModel.damaged"), text);
}

TEST_F(ModelsTest, CoinsStopAtTheEndsOfTheRangeAndReportTheChangeMade) {
    auto coins = Root->Resolve<CoinsModel>();
    std::vector<std::pair<int, int>> raised;
    coins->CoinsChangedEvent += [&](int balance, int change) { raised.emplace_back(balance, change); };
    // Traced from 0: adding 100 to 2147483600 has room for only 47, so 47 is reported. Spending -5
    // at the top changes nothing but still raises the event with 0. After two full spends the
    // balance is -2147483647, one above the lowest int, so spending 10 takes just 1.
    coins->AddCoins(2147483600);
    coins->AddCoins(100);
    coins->SpentCoins(-5);
    coins->SpentCoins(2147483647);
    coins->SpentCoins(2147483647);
    coins->SpentCoins(10);
    constexpr int Max = 2147483647;
    EXPECT_THAT(raised, ElementsAre(std::pair{2147483600, 2147483600}, std::pair{Max, 47}, std::pair{Max, 0},
                                    std::pair{0, -Max}, std::pair{-Max, -Max}, std::pair{-Max - 1, -1}));
    // Spending the lowest amount there is cannot wrap round either.
    coins->SpentCoins(-Max - 1);
    EXPECT_EQ(coins->CoinsCount, 0);
    // The balance rises by 2147483648, from the lowest int to 0. That does not fit in an int, so
    // the reported change stops at 2147483647.
    EXPECT_EQ(raised.back(), (std::pair{0, Max}));
    EXPECT_EQ(Store->GetString("CoinsModel"), R"({"CoinsCount":0})");
}

TEST_F(ModelsTest, LevelAtTheTopOfTheRangeGoesOnToTheRightNextLevel) {
    Store->SetString("LevelModel", R"({"LevelIndex":2147483647})");
    auto level = Root->Resolve<LevelModel>();
    // 2147483647 plays the second level of three, so the third comes next.
    level->Next();
    EXPECT_GT(level->LevelIndex, 0);
    // Only the sign and the remainder are checked: 2147483647 % 3 is 1, so the next level must
    // leave 2, however the index itself is brought back into range.
    EXPECT_EQ(level->LevelIndex % 3, 2);
    level->Next();
    EXPECT_EQ(level->LevelIndex % 3, 0);
    // Level numbers count from 1, so 0 and anything below are refused. The lowest int is written
    // as a subtraction because 2147483648 alone is not an int literal.
    EXPECT_THROW(level->SetLevelNum(-2147483647 - 1), vanta::ArgumentOutOfRangeError);
    EXPECT_THROW(level->SetLevelNum(0), vanta::ArgumentOutOfRangeError);
}

TEST_F(ModelsTest, CoinsChangeRaisesBeforeSavingAndMayGoNegative) {
    auto coins = Root->Resolve<CoinsModel>();
    coins->AddCoins(20);
    std::vector<std::pair<int, int>> raised;
    std::vector<std::string> storedWhenRaised;
    coins->CoinsChangedEvent += [&](int balance, int change) {
        raised.emplace_back(balance, change);
        // Reads Store during the event: it still holds 20 while the balance passed in is already
        // -30, so a subscriber must not rely on the stored document.
        storedWhenRaised.push_back(Store->GetString("CoinsModel"));
    };
    coins->SpentCoins(50);
    EXPECT_EQ(coins->CoinsCount, -30);
    EXPECT_THAT(raised, ElementsAre(std::pair{-30, -50}));
    EXPECT_THAT(storedWhenRaised, ElementsAre(R"({"CoinsCount":20})"));
    EXPECT_EQ(Store->GetString("CoinsModel"), R"({"CoinsCount":-30})");

    // A failing subscriber leaves the new balance in memory only.
    coins->CoinsChangedEvent += [](int, int) { throw vanta::InvalidOperationError("subscriber failed"); };
    // The exception leaves AddCoins before its save, so memory has -30 + 5 = -25 and Store keeps
    // -30.
    EXPECT_THROW(coins->AddCoins(5), vanta::InvalidOperationError);
    EXPECT_EQ(coins->CoinsCount, -25);
    EXPECT_EQ(Store->GetString("CoinsModel"), R"({"CoinsCount":-30})");
}

// The order is the reverse of CoinsModel: a settings subscriber finds the new document already in
// Store.
TEST_F(ModelsTest, SettingsSaveBeforeRaisingEvenWhenUnchanged) {
    auto settings = Root->Resolve<GameSettingsModel>();
    std::vector<std::string> storedWhenRaised;
    settings->SettingsUpdatedEvent +=
        [&] { storedWhenRaised.push_back(Store->GetString("GameSettingsModel")); };
    settings->ChangeSound(false);
    settings->ChangeMusic(false);
    settings->ChangeVibro(false);
    // Repeats the value already set; it still raises the event, which gives the fourth entry
    // below.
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
    // Number 3 is stored as index 2, and Next makes it 3. The index does not wrap at LevelsCount,
    // so it can pass the last level.
    level->SetLevelNum(3);
    level->Next();
    EXPECT_EQ(Store->GetString("LevelModel"), R"({"LevelIndex":3,"LevelsCount":3})");
    level->Reset();
    EXPECT_EQ(level->LevelIndex, 0);
    EXPECT_EQ(Store->GetString("LevelModel"), R"({"LevelIndex":0,"LevelsCount":3})");
}

TEST(GameConfigs, ReadsTheRemoteMembersAndStartsAtZero) {
    // Declared without braces on purpose of the check: the zeros have to come from the type
    // itself, as plain numbers would otherwise be left unset.
    GameConfigs fresh;
    EXPECT_EQ(fresh.ControlSensitivity, 0);
    EXPECT_EQ(fresh.PlayerSpeed, 0);
    EXPECT_EQ(fresh.PointsToFail, 0);
    EXPECT_EQ(fresh.StartTapDelay, 0);
    auto configs =
        korvane::tessel::serialization::TesselJsonSerializer(false).Deserialize<GameConfigs>(std::string_view(
            R"({"ControlSensitivity":1.5,"PlayerSpeed":12,"PointsToFail":3,"StartTapDelay":0.25})"));
    // 1.5, 12 and 0.25 are exact in binary, so comparing floats for equality holds here.
    EXPECT_EQ(configs.ControlSensitivity, 1.5f);
    EXPECT_EQ(configs.PlayerSpeed, 12.0f);
    EXPECT_EQ(configs.PointsToFail, 3);
    EXPECT_EQ(configs.StartTapDelay, 0.25f);
}
