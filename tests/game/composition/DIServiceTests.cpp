/*
 * Loads small test scenes into an engine and checks what the composition root does around a scene
 * change: injection order, the container and factory of each scene, and the life of the
 * cancellation tokens. ChangeContext acts at once on the old scene, disposing its container and
 * cancelling its token, while the new scene is loaded and injected in the next Engine->Frame().
 * The tests therefore look at the state between those two calls as well as after the frame.
 * Injections() is a static list that keeps growing until cleared, so it is emptied before a frame
 * whose injections are compared.
 */
#include "SceneFixture.h"
#include "game/context/CancelationTokensHolder.h"
#include "game/context/ISceneletEvents.h"
#include "game/context/SceneletEvents.h"
#include "game/models/CoinsModel.h"
#include "platform/engine/Application.h"
#include "platform/social/SocialSdk.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

class DIServiceTest : public SceneTest {
protected:
    // Goes through the Scope the probe received in Inject, so the probe must exist and be
    // injected. Tests fetch the holder before changing the context and keep the shared pointer,
    // which stays usable after the probe's scene is gone.
    std::shared_ptr<CancelationTokensHolder> Tokens(const std::string& probe) {
        return Find<Probe>(probe).Scope->Resolve<CancelationTokensHolder>();
    }
};

// Registers a value in the scene's container and notes which container it forced.
class GreetingModule final : public IDiConfigurationModule {
public:
    void Configure(vanta::ContainerBuilder& builder) override {
        builder.RegisterInstance(std::make_shared<std::string>("from module"));
    }
    void ForceCreateInstances(vanta::DiContainer& container) override { Forced.push_back(container.Name()); }
    std::vector<std::string> Forced;
};

} // namespace

TEST_F(DIServiceTest, FirstSceneIsInjectedInOrderInactiveOnesIncluded) {
    Load("First");
    auto& injected = Injections();
    ASSERT_EQ(injected.size(), 5u);
    EXPECT_EQ(injected.front(), "Early");
    EXPECT_EQ(injected.back(), "Late");
    // The three in the middle are compared without order, so only the two ends of the sequence are
    // fixed by this test.
    EXPECT_THAT(std::vector<std::string>(injected.begin() + 1, injected.end() - 1),
                UnorderedElementsAre("Consumer", "Marked", "HiddenChild"));
    EXPECT_EQ(Find<Probe>("HiddenChild").Scope->Name(), "FirstSceneChildContainer");
    // The consumer comes before the marked probe in the scene, yet finds the scene's instance.
    EXPECT_EQ(Find<Consumer>("Consumer").Found, &Find<MarkedProbe>("Marked"));
    EXPECT_THAT(Logged, Contains("Log: Create new context and inject to scene Scenelets"));

    // The root sits in the persistent scene rather than in First, which lets it outlive scene
    // changes.
    EXPECT_EQ(&Root().GetSceneObject().GetScene(), &Engine->PersistentScene());
    EXPECT_EQ(vanta::Application::TargetFrameRate(), 60);
    EXPECT_NE(Root().GetSceneObject().GetComponent<SceneletEvents>(), nullptr);
    EXPECT_FALSE(Tokens("Early")->SceneToken().IsCancellationRequested());
    ASSERT_NE(Root().ObjectsFactory(), nullptr);
}

TEST_F(DIServiceTest, EveryObjectOfTheFirstSceneComesToLife) {
    Load("First");
    for (const char* name : {"Late", "Consumer", "Marked", "Early"}) {
        EXPECT_TRUE(Find<Probe>(name).IsAwake()) << name;
    }
}

TEST_F(DIServiceTest, ChangeContextEndsTheOldSceneBeforeTheNewOneLoads) {
    Load("First");
    // Everything needed from the old scene is collected now, because Early cannot be looked up
    // once Game has replaced First.
    auto firstScope = Find<Probe>("Early").Scope;
    auto tokens = Tokens("Early");
    auto oldToken = tokens->SceneToken();
    auto oldFactory = Root().ObjectsFactory();
    auto module = std::make_shared<GreetingModule>();
    Logged.clear();

    Root().ChangeContext("Game", module, "Game");
    EXPECT_THAT(Logged, Contains("Log: DIService name: Composition.ChangeContext(Game, module, Game)"));
    // No frame has run since ChangeContext, so the old container and token end inside the call
    // itself and not when the new scene arrives.
    EXPECT_TRUE(firstScope->IsDisposed());
    EXPECT_TRUE(oldToken.IsCancellationRequested());
    // Cancelled, and still the current one, until the load creates the next.
    EXPECT_TRUE(tokens->SceneToken().IsCancellationRequested());

    Injections().clear();
    Engine->Frame();
    EXPECT_THAT(Injections(), UnorderedElementsAre("GameProbe", "GameMarked", "Everywhere"));
    auto gameScope = Find<Probe>("GameProbe").Scope;
    EXPECT_EQ(gameScope->Name(), "Game");
    EXPECT_EQ(*gameScope->Resolve<std::string>(), "from module");
    EXPECT_THAT(module->Forced, ElementsAre("Game"));
    // This is the holder taken from the first scene: it survives the change and only its current
    // token is replaced.
    EXPECT_FALSE(tokens->SceneToken().IsCancellationRequested());
    EXPECT_NE(Root().ObjectsFactory(), oldFactory);
    EXPECT_EQ(gameScope->Resolve<MarkedProbe>().get(), &Find<MarkedProbe>("GameMarked"));
    EXPECT_EQ(gameScope->Resolve<GlobalMarkedProbe>().get(), &Find<GlobalMarkedProbe>("Everywhere"));

    // A scene without injected components still gets its context and token.
    auto gameFactory = Root().ObjectsFactory();
    // The first argument names the container and the last one the scene. They differ here, so the
    // scope below is called Lobby although Plain was loaded. A null module is accepted.
    Root().ChangeContext("Lobby", nullptr, "Plain");
    Engine->Frame();
    EXPECT_FALSE(tokens->SceneToken().IsCancellationRequested());
    ASSERT_NE(Root().ObjectsFactory(), gameFactory);
    // Plain has no probe to ask for its scope, so one is created through the factory, which
    // injects the scene's container into it.
    auto* widget = Root().ObjectsFactory()->CreateNewSceneObjectInstance<Probe>(
        Engine->Templates().Get("templates/Widget.json"), nullptr, nullptr);
    auto plainScope = widget->Scope;
    EXPECT_EQ(plainScope->Name(), "Lobby");
    // The global registration outlived its scene, but never hands out the destroyed component.
    EXPECT_THROW(plainScope->Resolve<GlobalMarkedProbe>(), vanta::ObjectDisposedError);
    // A factory kept from an older scene refers to its disposed container.
    EXPECT_THROW(gameFactory->CreateNewInstance<std::string>(nullptr), vanta::ObjectDisposedError);
}

TEST_F(DIServiceTest, SecondChangeContextBeforeTheLoadFailsAndLoadsNothing) {
    Load("First");
    Root().ChangeContext("Game", nullptr, "Game");
    // The first call has already given up the child container, so the second one throws before
    // Plain can be requested.
    EXPECT_THAT([&] { Root().ChangeContext("Lobby", nullptr, "Plain"); },
                ::testing::ThrowsMessage<vanta::NullReferenceError>("Child container is NULL"));
    Injections().clear();
    Engine->Frame();
    EXPECT_EQ(Engine->ActiveScene().Name(), "Game");
    EXPECT_EQ(Find<Probe>("GameProbe").Scope->Name(), "Game");
    // Two more frames would bring up Plain if the failed call had left a load waiting.
    Engine->RunFrames(2);
    EXPECT_EQ(Engine->ActiveScene().Name(), "Game");
}

TEST_F(DIServiceTest, SceneThatCannotLoadLeavesTheContextIntact) {
    Load("First");
    auto scope = Find<Probe>("Early").Scope;
    auto tokens = Tokens("Early");
    // The bad scene name is reported before anything of the current scene is torn down. The same
    // ChangeContext can then be repeated with a valid scene, as the end of the test does.
    EXPECT_THROW(Root().ChangeContext("Game", nullptr, "Missing"), vanta::ArgumentError);
    EXPECT_FALSE(scope->IsDisposed());
    EXPECT_FALSE(tokens->SceneToken().IsCancellationRequested());
    Root().ChangeContext("Game", nullptr, "Game");
    Engine->Frame();
    EXPECT_EQ(Find<Probe>("GameProbe").Scope->Name(), "Game");
}

TEST_F(DIServiceTest, DuplicateCompositionRootDestroysItselfAndTheFirstGoesOn) {
    Load("First");
    auto coins = Find<Probe>("Early").Scope->Resolve<CoinsModel>();
    auto tokens = Tokens("Early");
    Root().ChangeContext("Dup", nullptr, "WithDuplicate");
    Injections().clear();
    Engine->Frame();

    // The search includes inactive objects, so a count of one means the duplicate is really gone
    // and not merely switched off.
    EXPECT_EQ(Engine->FindObjectsOfType<DIService>(true).size(), 1u);
    EXPECT_THAT(Injections(), ElementsAre("AfterDuplicate"));
    auto scope = Find<Probe>("AfterDuplicate").Scope;
    EXPECT_EQ(scope->Name(), "Dup");
    // Getting the same model and the same token holder as before shows that the new scene hangs on
    // the first root, not on the duplicate.
    EXPECT_EQ(scope->Resolve<CoinsModel>(), coins);
    EXPECT_EQ(scope->Resolve<CancelationTokensHolder>(), tokens);
    // Destroying the working root cancels the global token, so the removal of a duplicate must not
    // take that path.
    EXPECT_FALSE(tokens->GlobalToken().IsCancellationRequested());
    EXPECT_FALSE(tokens->SceneToken().IsCancellationRequested());
}

TEST_F(DIServiceTest, ContextChangeInsideInjectStopsThePassAndTheSceneStillLoads) {
    Load("First");
    Root().ChangeContext("Lobby", nullptr, "Lobby");
    Injections().clear();
    Engine->Frame();
    // Changer calls ChangeContext from its own Inject. That disposes the container being injected,
    // so the pass has to end there instead of handing a dead scope to the remaining probes.
    EXPECT_THAT(Injections(), ElementsAre("Changer"));
    EXPECT_TRUE(Find<Probe>("Changer").Scope->IsDisposed());
    // The load requested during injection is carried out by the next frame, so two frames lead
    // from First through Lobby to Game.
    Engine->Frame();
    EXPECT_EQ(Engine->ActiveScene().Name(), "Game");
    EXPECT_EQ(Find<Probe>("GameProbe").Scope->Name(), "Game");
}

TEST_F(DIServiceTest, FailingInjectIsLoggedAndTheRestOfTheSceneIsNotInjected) {
    Load("First");
    Root().ChangeContext("Game", nullptr, "Failing");
    Injections().clear();
    Logged.clear();
    Engine->Frame();
    // Probe::Inject records the name before it calls OnInject, which is why the probe that throws
    // is still listed.
    EXPECT_THAT(Injections(), ElementsAre("Breaks"));
    EXPECT_THAT(Logged, Contains(::testing::HasSubstr("inject failed")));
}

TEST_F(DIServiceTest, CompositionRootMustBeAHierarchyRoot) {
    Load("NotRoot");
    EXPECT_THAT(Logged, Contains(::testing::HasSubstr(
                            "'Composition' must be the root object in the scene hierarchy")));
    EXPECT_TRUE(Injections().empty());
}

TEST_F(DIServiceTest, DestroyingTheCompositionRootCancelsGlobalAndSceneTokens) {
    Load("First");
    auto tokens = Tokens("Early");
    auto scope = Find<Probe>("Early").Scope;
    auto sceneToken = tokens->SceneToken();
    vanta::Destroy(Root().GetSceneObject());
    // Destroy only marks the object. The tokens stay alive until the frame that carries out the
    // destruction.
    EXPECT_FALSE(tokens->GlobalToken().IsCancellationRequested());
    Engine->Frame();
    EXPECT_TRUE(tokens->GlobalToken().IsCancellationRequested());
    EXPECT_TRUE(sceneToken.IsCancellationRequested());
    EXPECT_TRUE(scope->IsDisposed());
}

TEST_F(DIServiceTest, ApplicationPauseAndResumeAreRelayed) {
    Load("First");
    auto events = Find<Probe>("Early").Scope->Resolve<ISceneletEvents>();
    std::vector<std::string> seen;
    events->OnApplicationPauseEvent() += [&] { seen.push_back("pause"); };
    events->OnApplicationResumeEvent() += [&] { seen.push_back("resume"); };
    // Wait(1) keeps the two focus changes apart, and each must be relayed exactly once, pause
    // first.
    Front.LoseFocus().Wait(1).RegainFocus();
    Engine->RunFrames(3);
    EXPECT_THAT(seen, ElementsAre("pause", "resume"));
}

// The start-up list: the social SDK first, then the statistics service (which brings the log
// forwarding and the frame counter with it); the player models only when first asked for.
TEST_F(DIServiceTest, StartUpCreatesTheServicesInOrderAndEachModelOnItsFirstRequest) {
    // The SDK's state is static and outlasts a single test. It is reset before the load so that
    // this start-up does the initialising, and again at the end so that later tests do not inherit
    // it.
    vanta::SocialSdk::Reset();
    Load("First");
    // Positions in the log stand for time: a smaller iterator means the line was written earlier.
    const auto at = [this](const std::string& line) { return std::find(Logged.begin(), Logged.end(), line); };
    ASSERT_NE(at("Log: Init FB"), Logged.end());
    EXPECT_LT(at("Log: Init FB"), at("Log: Init StatsEventSender"));
    EXPECT_TRUE(vanta::SocialSdk::IsInitialized());
    EXPECT_EQ(Store->GetInt("SessionIdKey"), 1) << "the session events went out";
    EXPECT_TRUE(Store->HasKey("AppId")) << "the log forwarding has its user id";
    vanta::SceneObject* counter = Engine->Find("FPS_Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(&counter->GetScene(), &Engine->PersistentScene());

    // The level model is the crash reports' at start-up: they name the player's level; the
    // settings are the sound's, whose switches hold from the first frame.
    EXPECT_TRUE(Store->HasKey("GameSettingsModel"));
    // A model leaves its key in the store when it is created and loaded, so a missing key shows
    // that nobody has asked for the model yet.
    const std::vector<std::string> models = {"CoinsModel", "SkinsModel", "ChestsModel", "PeriodicGiftModel"};
    for (const auto& key : models) {
        EXPECT_FALSE(Store->HasKey(key)) << key;
    }
    ASSERT_NE(Find<Probe>("Early").Scope, nullptr);
    // The result is dropped on purpose, as resolving alone creates the model. SkinsModel still has
    // no key afterwards, so one request does not bring in the others.
    Find<Probe>("Early").Scope->Resolve<CoinsModel>();
    EXPECT_TRUE(Store->HasKey("CoinsModel")) << "created and loaded on request";
    EXPECT_FALSE(Store->HasKey("SkinsModel"));
    vanta::SocialSdk::Reset();
}
