// The developer commands as a developer types them into the console of the running game.
#include "GameFixture.h"

#include "game/cheats/CheatsService.h"
#include "game/composition/DIService.h"
#include "game/materials/MaterialReplacement.h"
#include "game/services/FPSCounterService.h"
#include "platform/console/DevConsole.h"
#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Starts the game at a chosen level with a console installed, types lines into it and looks at the
// scene, the stored level and the log.
class CheatsTest : public GameTest {
protected:
    // Members of a derived class are destroyed before those of its base, so without the explicit
    // reset the console would go while the engine was still alive.
    ~CheatsTest() override {
        // The services go with the engine, before the console they registered with.
        Host.reset();
        // The override is process-wide; clearing it keeps the release build test from changing the
        // tests that run after it.
        vanta::Application::OverrideDevelopmentBuild(std::nullopt);
    }
    // The index counts from 0 and the scene names from 1, so index 0 waits for GameLevel_1. It
    // must be 0 to 2, since the expected name is not wrapped round the cycle. The index is stored
    // before the start, because the game picks its level from it.
    void StartAtLevel(int index) {
        StoreLevelIndex(index);
        Start(std::filesystem::path(CARVELLA_ASSETS) / "scenes");
        ASSERT_TRUE(
            RunUntil([this, index] { return ActiveScene() == "GameLevel_" + std::to_string(index + 1); }, 2));
        // Drops the start-up messages, so a test sees only what its own commands log.
        Logged.clear();
    }
    // Runs a line and the frame that completes a scene load it asked for.
    bool Run(const std::string& line) {
        // False means the console refused the line. A command that ran but only complained about
        // its argument still gives true.
        const bool ran = Console.Execute(line);
        RunSeconds(0.1f);
        return ran;
    }
    // The ground is looked up on each call, so the colour is that of the scene loaded now.
    vanta::Color GroundColor() {
        return Engine->Find("Ground")->GetComponent<vanta::MeshRenderer>()->SharedMaterial()->MainColor();
    }

    vanta::DevConsole Console;
    // Declared after the console it refers to, so it is destroyed first.
    vanta::ScopedInstall<vanta::DevConsole> Installed{Console};
};

TEST_F(CheatsTest, TheCommandsAreThereWithTheirCompletionLists) {
    StartAtLevel(0);
    for (const char* name : {"fps", "HideUI", "MtlSet", "level", "crash"}) {
        EXPECT_TRUE(Console.HasCommand(name)) << name;
    }
    EXPECT_THAT(Console.Complete("MtlSet "), ElementsAre("1", "2", "3", "4"));
    // The list offers the three real levels, although the command takes other numbers too.
    EXPECT_THAT(Console.Complete("level "), ElementsAre("1", "2", "3"));
    EXPECT_THAT(Console.Complete("crash "),
                ::testing::UnorderedElementsAre("error", "terminate", "segv", "abort"));
    // One service for the run, from the root container.
    auto factory = Find<DIService>()->ObjectsFactory();
    // Despite its name, the call returns the same instance both times.
    EXPECT_EQ(factory->CreateNewInstance<CheatsService>(nullptr),
              factory->CreateNewInstance<CheatsService>(nullptr));
}

TEST_F(CheatsTest, TheLevelCommandStoresTheIndexAndLoadsTheLevelInTheCycle) {
    struct Case {
        const char* argument;
        std::optional<int> index; // nothing: the command leaves level and scene alone
        const char* scene;
    };
    // The argument counts from 1, the stored index from 0, and the scene is the index wrapped over
    // three levels: "5" stores 4, and 4 mod 3 = 1 is GameLevel_2. "0" stores -1, which wraps back
    // to GameLevel_3. The lowest int is refused, as subtracting 1 would overflow. The scene in
    // rows without an index is not read.
    const std::vector<Case> cases = {
        {"5", 4, "GameLevel_2"},  {"3", 2, "GameLevel_3"},           {"1", 0, "GameLevel_1"},
        {"+2", 1, "GameLevel_2"}, {"0", -1, "GameLevel_3"},          {"abc", std::nullopt, "GameLevel_3"},
        {"2x", std::nullopt, ""}, {"-2147483648", std::nullopt, ""}, {"99999999999", std::nullopt, ""},
    };
    StartAtLevel(2);
    for (const Case& c : cases) {
        // The cases run in one game and each starts from the state the last one left, so a refused
        // argument is compared with the values just before it.
        const int indexBefore = StoredLevelIndex();
        const std::string sceneBefore = ActiveScene();
        // True even for "abc": the command itself judges the text, not the console.
        EXPECT_TRUE(Run(std::string("level ") + c.argument)) << c.argument;
        EXPECT_EQ(StoredLevelIndex(), c.index.value_or(indexBefore)) << c.argument;
        EXPECT_EQ(ActiveScene(), c.index ? c.scene : sceneBefore) << c.argument;
    }
    EXPECT_THAT(Problems, ::testing::IsEmpty());
}

TEST_F(CheatsTest, TheCrashCommandOfKindErrorEndsTheFrameLoopAnUnknownKindIsOnlySaid) {
    StartAtLevel(0);
    EXPECT_TRUE(Run("crash fire"));
    EXPECT_THAT(Logged, ElementsAre(::testing::HasSubstr("'fire' is not a kind of crash")));
    // Execute is used instead of Run because Run also plays frames, and the error would then
    // escape outside the EXPECT_THROW below.
    EXPECT_TRUE(Console.Execute("crash error"));
    // The command returns normally; the error is thrown from the frames that follow.
    EXPECT_THROW(RunSeconds(0.1f), vanta::FatalError);
}

TEST_F(CheatsTest, TheMaterialSetCommandSwitchesOnlyForSetNumbersOneToFour) {
    StartAtLevel(0);
    const auto& sets = Find<MaterialReplacement>()->MaterialSets();
    ASSERT_FALSE(sets.empty());
    // Set numbers count from 1 and variants from 0, so "MtlSet 4" shows variant 3.
    const auto variant = [&](int i) { return sets[0].Variants.at(i)->MainColor(); };
    ASSERT_EQ(GroundColor(), variant(0));

    EXPECT_TRUE(Run("MtlSet 4"));
    EXPECT_EQ(GroundColor(), variant(3));
    EXPECT_EQ(vanta::RenderSettings::Skybox()->MainColor(),
              Find<MaterialReplacement>()->RenderSettingsVariants().at(3).SkyboxMaterial->MainColor());
    // The fourth set is active here, so a number wrongly taken as the first set would change the
    // ground. The log check also catches 5 being treated as 4.
    for (const char* line : {"MtlSet 0", "MtlSet 5", "MtlSet -1"}) {
        Logged.clear();
        EXPECT_TRUE(Run(line));
        EXPECT_EQ(GroundColor(), variant(3)) << line;
        EXPECT_THAT(Logged, ElementsAre(::testing::HasSubstr("the sets are 1 to 4"))) << line;
    }
    // Not a number: the console refuses it before the command runs.
    EXPECT_FALSE(Run("MtlSet two"));
    EXPECT_EQ(GroundColor(), variant(3));
    EXPECT_TRUE(Run("MtlSet 1"));
    EXPECT_EQ(GroundColor(), variant(0));
}

TEST_F(CheatsTest, EveryLevelCarriesFourDifferentLooks) {
    for (int level = 0; level < 3; ++level) {
        StartAtLevel(level);
        // Fetched again after every start, as each level brings its own replacement object.
        auto* replacement = Find<MaterialReplacement>();
        ASSERT_NE(replacement, nullptr) << level;
        std::vector<vanta::Color> grounds, skies;
        std::vector<SpriteVariant> trees;
        for (int number = 1; number <= 4; ++number) {
            Logged.clear();
            ASSERT_TRUE(Run("MtlSet " + std::to_string(number)));
            // An empty log shows the number was accepted; a refused one would leave the previous
            // look in place with a message.
            EXPECT_THAT(Logged, ::testing::IsEmpty()) << level << " " << number;
            grounds.push_back(GroundColor());
            skies.push_back(vanta::RenderSettings::Skybox()->MainColor());
            auto* tree = Engine->Find("Scenery/TreeL_1")->GetComponent<vanta::SpriteRenderer>();
            trees.push_back({tree->GetSprite(), tree->GetColor()});
        }
        // Compares each of the six pairs of sets once, so two equal looks are reported by their
        // numbers.
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                EXPECT_NE(grounds[a], grounds[b]) << level << ": sets " << a + 1 << " and " << b + 1;
                EXPECT_NE(skies[a], skies[b]) << level << ": sets " << a + 1 << " and " << b + 1;
                EXPECT_FALSE(trees[a] == trees[b]) << level << ": sets " << a + 1 << " and " << b + 1;
            }
        }
    }
}

// The label goes, the counting goes on.
TEST_F(CheatsTest, TheFrameRateSwitchHidesAndShowsTheLabelOnly) {
    StartAtLevel(0);
    auto* counter = Find<FPSCounterService>();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(counter->ShowFPS);
    // Plays one frame first, so that the labels looked at include those of a frame after the
    // switch.
    const auto labelShown = [this] {
        Engine->Frame();
        auto labels = vanta::Gui::TakeFrameLabels();
        return std::any_of(labels.begin(), labels.end(),
                           [](const vanta::GuiLabel& label) { return label.Text.rfind("FPS:", 0) == 0; });
    };
    EXPECT_TRUE(Run("fps false"));
    EXPECT_FALSE(labelShown());
    RunSeconds(1.1f);
    EXPECT_GT(counter->FPS(), 50);
    EXPECT_TRUE(Run("fps true"));
    EXPECT_TRUE(labelShown());
    // "maybe" is not a bool, so the line is refused and the setting stays as it was.
    EXPECT_FALSE(Run("fps maybe"));
    EXPECT_TRUE(counter->ShowFPS);
}

TEST_F(CheatsTest, HideUIClearsImagesAndHidesTexts) {
    StartAtLevel(0);
    // The label has to be visible beforehand, or finding it hidden later would prove nothing.
    ASSERT_TRUE(ObjectActive("UI/Replay/Label"));
    // A few frames on: the gift's countdown, refreshed every 10 ms, must stay hidden too.
    EXPECT_TRUE(Console.Execute("HideUI"));
    RunSeconds(0.2f);
    for (auto* image : Engine->FindObjectsOfType<vanta::ui::Image>(true)) {
        EXPECT_EQ(image->GetColor(), vanta::Color::Clear()) << image->GetSceneObject().Name();
    }
    // The command switches text objects off, so the search has to include inactive ones or this
    // loop would have nothing to check. ActiveSelf asks about the object itself, not about a
    // hidden parent.
    for (auto* text : Engine->FindObjectsOfType<vanta::ui::Text>(true)) {
        EXPECT_FALSE(text->GetSceneObject().ActiveSelf()) << text->GetSceneObject().Name();
    }
    // Loading the level again brings them back.
    EXPECT_TRUE(Run("level 1"));
    EXPECT_TRUE(ObjectActive("UI/Replay/Label"));
}

TEST_F(CheatsTest, AReleaseBuildHasNoCheatService) {
    // Set before the start, because the game decides while starting whether to register the
    // service.
    vanta::Application::OverrideDevelopmentBuild(false);
    StartAtLevel(0);
    EXPECT_THAT(Console.CommandNames(), ElementsAre("help"));
    // The commands are not merely hidden: the container cannot create the service at all.
    EXPECT_ANY_THROW(Find<DIService>()->ObjectsFactory()->CreateNewInstance<CheatsService>(nullptr));
}

} // namespace
