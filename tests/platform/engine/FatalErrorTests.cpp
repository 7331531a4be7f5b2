// What an error escaping a frame does: an ordinary one is logged and the game goes on, a fatal
// one ends the frame loop wherever it came from.
#include "EngineFixture.h"

#include "platform/core/WorkQueue.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <vector>

namespace vanta::testing {
namespace {

class Thrower : public Component {
public:
    std::function<void()> OnUpdate;
    void Update() override {
        if (OnUpdate) {
            OnUpdate();
        }
    }
};

struct Route {
    const char* Name;
    // Arranges for `raise` to run inside the next frame; a hook it adds goes into `hooks`.
    std::function<void(Engine&, std::function<void()>, std::vector<FrameHook>&)> Arrange;
};

const Route Routes[] = {
    {"component",
     [](Engine&, std::function<void()> raise, std::vector<FrameHook>&) {
         CreateObject("T").AddComponent<Thrower>().OnUpdate = std::move(raise);
     }},
    {"continuation", [](Engine&, std::function<void()> raise,
                        std::vector<FrameHook>&) { MainThread::Queue().Post(std::move(raise)); }},
    {"web-request completion",
     [](Engine& engine, std::function<void()> raise, std::vector<FrameHook>& hooks) {
         hooks.push_back(engine.AddFrameHook(FrameStage::WebRequests, std::move(raise)));
     }},
};

TEST_F(EngineTest, AFatalErrorEndsTheFrameLoopFromEveryRouteAnOrdinaryOneIsLogged) {
    std::vector<FrameHook> hooks;
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.Name);
        Logged.clear();
        route.Arrange(
            *engine, [] { throw InvalidOperationError("ordinary"); }, hooks);
        EXPECT_NO_THROW(engine->Frame());
        EXPECT_THAT(Logged, ::testing::Contains("Exception: ordinary"));

        int lateUpdates = 0;
        const FrameHook render = engine->AddFrameHook(FrameStage::Render, [&] { ++lateUpdates; });
        // Once: the arrangement outlives this round.
        auto raised = std::make_shared<bool>(false);
        route.Arrange(
            *engine,
            [raised] {
                if (!*raised) {
                    *raised = true;
                    throw FatalError("fatal");
                }
            },
            hooks);
        const int before = lateUpdates;
        EXPECT_THROW(engine->Run(TimeSpan::FromSeconds(1)), FatalError);
        EXPECT_TRUE(*raised);
        EXPECT_EQ(lateUpdates, before) << "the frame did not run on after the error";
        EXPECT_THAT(Logged, ::testing::Not(::testing::Contains("Exception: fatal")));
    }
}

} // namespace
} // namespace vanta::testing
