#include "EngineFixture.h"

#include "platform/engine/Input.h"

#include <gmock/gmock.h>

namespace vanta::testing {
namespace {

using ::testing::ElementsAre;

// The input hook sees the freshly loaded scene and this frame's pointer, and whatever it does
// is seen by Start and Update of the same frame.
TEST_F(EngineTest, InputHookRunsAfterPollAndLoadBeforeStartAndUpdate) {
    FrameHook input = engine->AddFrameHook(FrameStage::Input, [this] {
        std::string seen = "input";
        seen += engine->Find("B") ? " scene" : " no-scene";
        seen += Input::GetMouseButtonDown(0) ? " down" : " idle";
        Journal().push_back(seen);
    });
    FrameHook physics = engine->AddFrameHook(FrameStage::Physics, [] { Journal().push_back("physics"); });
    Front.Down({5, 5});
    engine->LoadScene("Lifecycle");
    engine->Frame();
    EXPECT_THAT(Journal(),
                ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "input scene down", "A.Start",
                            "B.Start", "A.Update", "B.Update", "physics", "A.LateUpdate", "B.LateUpdate"));

    std::size_t mark = Journal().size();
    engine->Frame();
    EXPECT_THAT(Since(mark), ElementsAre("input scene idle", "A.Update", "B.Update", "physics",
                                         "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(EngineTest, RemovedInputHookStopsRunning) {
    int runs = 0;
    FrameHook hook = engine->AddFrameHook(FrameStage::Input, [&] { ++runs; });
    engine->Frame();
    hook.Reset();
    engine->Frame();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace vanta::testing
