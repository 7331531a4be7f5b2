#include "EngineFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace vanta::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Marker : Component {};

std::vector<std::string> Enabled(Engine& engine) {
    std::vector<std::string> names;
    for (const Marker* marker : engine.EnabledComponents<Marker>()) {
        names.push_back(marker->Name());
    }
    return names;
}

TEST_F(EngineTest, EnabledListFollowsEnableDeactivateReparentAndDestroy) {
    SceneObject& a = engine->CreateObject("A");
    a.AddComponent<Marker>();
    SceneObject& b = engine->CreateObject("B");
    Marker& onB = b.AddComponent<Marker>();
    // Asked for after both exist: the list starts from the tree.
    EXPECT_THAT(Enabled(*engine), ElementsAre("A", "B"));

    onB.SetEnabled(false);
    EXPECT_THAT(Enabled(*engine), ElementsAre("A"));
    onB.SetEnabled(true);
    EXPECT_THAT(Enabled(*engine), ElementsAre("A", "B"));

    // Under an inactive parent it leaves; back under an active one it returns.
    SceneObject& hidden = engine->CreateObject("Hidden");
    hidden.SetActive(false);
    b.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_THAT(Enabled(*engine), ElementsAre("A"));
    b.GetTransform().SetParent(nullptr);
    EXPECT_THAT(Enabled(*engine), ElementsAre("A", "B"));

    // A component added to a live object joins at once, one added to an inactive one on activation.
    SceneObject& c = engine->CreateObject("C");
    c.SetActive(false);
    c.AddComponent<Marker>();
    EXPECT_THAT(Enabled(*engine), ElementsAre("A", "B"));
    c.SetActive(true);
    EXPECT_THAT(Enabled(*engine), ElementsAre("A", "B", "C"));

    // Destroyed ones stay listed, marked, until the end of the frame removes them.
    engine->Destroy(a);
    engine->Destroy(*c.GetComponent<Marker>());
    EXPECT_EQ(engine->EnabledComponents<Marker>().size(), 3u);
    engine->Frame();
    EXPECT_THAT(Enabled(*engine), ElementsAre("B"));
}

TEST_F(EngineTest, EnabledListDropsAComponentEnabledWhileItsSceneIsUnloaded) {
    // A component added from OnDestroy while its scene unloads is enabled after its object's
    // own were disabled, and never disabled itself; once the scene is gone it must not stay listed.
    struct AddsOnDestroy : Component {
        void OnDestroy() override {
            GetSceneObject().AddComponent<Marker>();
            *seen = GetSceneObject().GetEngine().EnabledComponents<Marker>().size();
        }
        std::size_t* seen = nullptr;
    };
    SceneObject& leaving = engine->CreateObject("Leaving");
    AddsOnDestroy& adder = leaving.AddComponent<AddsOnDestroy>();
    std::size_t seen = 0;
    adder.seen = &seen;
    Load("Empty");
    EXPECT_EQ(seen, 1u);
    EXPECT_THAT(Enabled(*engine), IsEmpty());
}

TEST_F(EngineTest, ComponentEnabledAgainRejoinsAtItsHierarchyPlace) {
    // Two markers on one object, one on a child and one on a later root: whichever leaves and
    // comes back, the list keeps scene and hierarchy order.
    SceneObject& a = engine->CreateObject("A");
    Marker& first = a.AddComponent<Marker>();
    Marker& second = a.AddComponent<Marker>();
    SceneObject& child = engine->CreateObject("Child", &a.GetTransform());
    child.AddComponent<Marker>();
    SceneObject& b = engine->CreateObject("B");
    b.AddComponent<Marker>();
    const auto order = [&] {
        std::vector<const Marker*> markers(engine->EnabledComponents<Marker>().begin(),
                                           engine->EnabledComponents<Marker>().end());
        return markers;
    };
    const std::vector<const Marker*> whole = order();
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_EQ(whole[0], &first);
    EXPECT_EQ(whole[1], &second);

    const std::vector<std::function<void(bool)>> switches = {
        [&](bool on) { first.SetEnabled(on); },
        [&](bool on) { second.SetEnabled(on); },
        [&](bool on) { child.SetActive(on); },
        [&](bool on) { a.SetActive(on); },
    };
    for (std::size_t i = 0; i < switches.size(); ++i) {
        switches[i](false);
        EXPECT_LT(order().size(), 4u) << "switch " << i;
        // Another one leaving and coming back while this one is away.
        b.SetActive(false);
        b.SetActive(true);
        switches[i](true);
        EXPECT_EQ(order(), whole) << "switch " << i;
    }
}

TEST_F(EngineTest, CallbacksOfAFrameFollowComponentsSwitchedOffDestroyedMovedOrAdded) {
    // The first object's Update changes the others mid-frame.
    struct Meddler : Recorder {
        void Update() override {
            Recorder::Update();
            if (++frames != 2) {
                return;
            }
            Engine& engine = GetSceneObject().GetEngine();
            engine.Find("B")->GetComponent<Recorder>()->SetEnabled(false);
            engine.Destroy(*engine.Find("C"));
            // D goes under E, which comes after it.
            engine.Find("D")->GetTransform().SetParent(&engine.Find("E")->GetTransform());
            engine.Find("E")->AddComponent<Recorder>();
        }
        int frames = 0;
    };
    engine->CreateObject("A").AddComponent<Meddler>();
    for (const char* name : {"B", "C", "D"}) {
        engine->CreateObject(name).AddComponent<Recorder>();
    }
    engine->CreateObject("E");
    engine->Frame();
    const std::size_t from = Journal().size();
    engine->Frame();
    // B is off and C on its way out before their turn; D, moved but still enabled, runs; the
    // component added to E starts next frame.
    EXPECT_THAT(Since(from), ElementsAre("A.Update", "B.OnDisable", "E.Awake", "E.OnEnable", "D.Update",
                                         "A.LateUpdate", "D.LateUpdate", "C.OnDisable", "C.OnDestroy"));
    const std::size_t next = Journal().size();
    engine->Frame();
    EXPECT_THAT(Since(next), ElementsAre("E.Start", "A.Update", "E.Update", "D.Update", "A.LateUpdate",
                                         "E.LateUpdate", "D.LateUpdate"));
}

TEST_F(EngineTest, ComponentSwitchedOffBeforeItsStartStartsOnceWhenBack) {
    struct SwitchesOffNext : Recorder {
        void Start() override {
            Recorder::Start();
            next->SetEnabled(false);
        }
        Recorder* next = nullptr;
    };
    SwitchesOffNext& first = engine->CreateObject("A").AddComponent<SwitchesOffNext>();
    Recorder& second = engine->CreateObject("B").AddComponent<Recorder>();
    first.next = &second;
    engine->Frame();
    EXPECT_FALSE(second.HasStarted());
    second.SetEnabled(true);
    const std::size_t from = Journal().size();
    engine->RunFrames(2);
    EXPECT_EQ(std::count(Journal().begin() + static_cast<std::ptrdiff_t>(from), Journal().end(), "B.Start"),
              1);
    EXPECT_EQ(Journal().back(), "B.LateUpdate");
}

} // namespace
} // namespace vanta::testing
