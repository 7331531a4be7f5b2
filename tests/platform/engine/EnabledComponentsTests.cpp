#include "EngineFixture.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace vanta::testing
