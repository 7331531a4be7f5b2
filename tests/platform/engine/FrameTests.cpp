/*
 * Checks what one engine frame does and in what order: work queued for the main thread, the
 * virtual clock, hooks at their stages, scripted pointer input and resource loads. A test sets its
 * input up beforehand, through the queue, a hook or the Front, then steps the engine with Frame
 * and reads the results from Time, Input, Resources or the shared Journal. The fixture empties the
 * Journal before each test, so some tests compare all of it, while others note its size first and
 * compare only what came after.
 */
#include "EngineFixture.h"

#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vanta::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(EngineTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    std::vector<std::string> ran;
    MainThread::Queue().Post([&] {
        ran.push_back("first@" + std::to_string(Time::FrameCount()));
        // Posted while the queue is being drained, so it belongs to the next drain. If it joined
        // the current one, work that keeps posting itself could hold a frame forever.
        MainThread::Queue().Post([&] { ran.push_back("second@" + std::to_string(Time::FrameCount())); });
    });
    engine->Frame();
    EXPECT_THAT(ran, ElementsAre("first@1"));
    engine->Frame();
    EXPECT_THAT(ran, ElementsAre("first@1", "second@2"));
}

TEST_F(EngineTest, TheVirtualClockDrivesEngineTimeAndTheWallClock) {
    DateTime before = DateTime::UtcNow();
    engine->Frame();
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 60, 1e-6f);
    // With the frame above this makes 600 frames of 1/60 s, hence the ten seconds expected from
    // both engine clocks and from DateTime.
    engine->RunFrames(599);
    EXPECT_NEAR(Time::EngineTime(), 10.0f, 1e-3f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 10.0f, 1e-3f);
    EXPECT_NEAR((DateTime::UtcNow() - before).TotalSeconds(), 10.0, 1e-3);
    EXPECT_NEAR((DateTime::Now() - DateTime::UtcNow().ToLocalTime()).TotalSeconds(), 0.0, 1e-6);

    // Ten minutes of play take no real time.
    engine->Run(TimeSpan::FromMinutes(10));
    EXPECT_GE(Time::EngineTime(), 600.0f);
    // The window is two frames wide and starts at 600 s, not 610, so the ten seconds already
    // played count towards the span given to Run.
    EXPECT_LT(Time::EngineTime(), 600.0f + 1.0f / 30);
}

TEST_F(EngineTest, FrameHooksRunAtTheirStages) {
    class Stepper : public Component {
    public:
        void Update() override { Journal().push_back("update"); }
        void LateUpdate() override { Journal().push_back("late"); }
    };
    CreateObject("S").AddComponent<Stepper>();
    // Hooks are added in a different order from the one expected below, so the stage decides when
    // each runs, not the order of adding.
    FrameHook render = engine->AddFrameHook(FrameStage::Render, [] { Journal().push_back("render"); });
    FrameHook web = engine->AddFrameHook(FrameStage::WebRequests, [] { Journal().push_back("web"); });
    FrameHook tweens = engine->AddFrameHook(FrameStage::Tweens, [] { Journal().push_back("tweens"); });
    // Throws ahead of another hook of the same stage: the error costs one log entry, and
    // physicsLog and the later stages still run.
    FrameHook physics =
        engine->AddFrameHook(FrameStage::Physics, [] { throw InvalidOperationError("physics"); });
    FrameHook physicsLog = engine->AddFrameHook(FrameStage::Physics, [] { Journal().push_back("physics"); });
    MainThread::Queue().Post([] { Journal().push_back("queue"); });
    engine->Frame();
    EXPECT_THAT(Journal(), ElementsAre("update", "physics", "tweens", "queue", "web", "late", "render"));
    EXPECT_EQ(Logged.size(), 1u);
    physics.Reset();
    engine->Frame();
    // Still one entry in total: with the throwing hook removed, the second frame logs nothing new.
    EXPECT_EQ(Logged.size(), 1u);
    EXPECT_EQ(Front.PresentedFrames(), 2);
}

TEST_F(EngineTest, AHookAddedWhileItsStageRunsWaitsAFrameAndOneRemovedIsSkippedAtOnce) {
    // Declared ahead of the first hook because its lambda captures both by reference and assigns
    // or resets them during the frame.
    FrameHook added, second;
    FrameHook first = engine->AddFrameHook(FrameStage::Physics, [&] {
        Journal().push_back("first");
        // The Journal starts empty, so its size is 1 only on this hook's first run.
        if (Journal().size() == 1) {
            added = engine->AddFrameHook(FrameStage::Physics, [] { Journal().push_back("added"); });
            // Removing a later hook, and this one itself, while the stage runs.
            second.Reset();
            first.Reset();
        }
    });
    second = engine->AddFrameHook(FrameStage::Physics, [] { Journal().push_back("second"); });
    engine->Frame();
    EXPECT_THAT(Journal(), ElementsAre("first"));
    engine->Frame();
    EXPECT_THAT(Journal(), ElementsAre("first", "added"));
}

// An Update that runs a whole frame (a test driving the engine from a component): the inner frame
// walks the lists itself and frees a destroyed component; the outer pass goes on without it.
TEST_F(EngineTest, AFrameRunFromAnUpdateLeavesTheOuterPassCallingOnlyWhatIsStillThere) {
    struct Nested : Recorder {
        void Update() override {
            Recorder::Update();
            // The first frame brings the count to 1 and the second to 2, which starts the inner
            // frame. That frame's own Update makes it 3, so the nesting stops there.
            if (++frames == 2) {
                Engine& engine = GetSceneObject().GetEngine();
                engine.Destroy(*engine.Find("C"));
                engine.Frame();
            }
        }
        int frames = 0;
    };
    CreateObject("A").AddComponent<Nested>();
    CreateObject("B").AddComponent<Recorder>();
    CreateObject("C").AddComponent<Recorder>();
    engine->Frame();
    const std::size_t from = Journal().size();
    engine->Frame();
    // The first A.Update is the outer one. The inner frame runs from the second A.Update to
    // C.OnDestroy, then the outer pass resumes at B and never reaches C.
    EXPECT_THAT(Since(from),
                ElementsAre("A.Update", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "C.OnDisable",
                            "C.OnDestroy", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(EngineTest, PointerEdgesLastOneFrame) {
    // Plays out over six frames: the tap takes two, down then up, and the wait, down, move and up
    // take one each.
    Front.Tap({100, 200}).Wait(1).Down({10, 10}).Move({30, 10}).Up();
    struct Seen {
        bool Down, Held, Up;
        int Touches;
    };
    std::vector<Seen> frames;
    for (int i = 0; i < 6; ++i) {
        engine->Frame();
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::TouchCount()});
    }
    // On the frame of release the button no longer counts as held, yet the touch is still counted;
    // it is gone one frame later.
    const Seen expected[] = {{true, true, false, 1}, {false, false, true, 1}, {false, false, false, 0},
                             {true, true, false, 1}, {false, true, false, 1}, {false, false, true, 1}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].Down, expected[i].Down);
        EXPECT_EQ(frames[i].Held, expected[i].Held);
        EXPECT_EQ(frames[i].Up, expected[i].Up);
        EXPECT_EQ(frames[i].Touches, expected[i].Touches);
    }
    EXPECT_EQ(Input::MousePosition(), Vector2(30, 10));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST_F(EngineTest, TouchesFollowThePointer) {
    Front.Down({10, 10}).Move({30, 10}).Wait(1).Up();
    std::vector<Touch> seen;
    for (int i = 0; i < 4; ++i) {
        engine->Frame();
        seen.push_back(Input::GetTouch(0));
    }
    EXPECT_EQ(seen[0].Phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].Phase, TouchPhase::Moved);
    // The move from x 10 to x 30 gives a delta of 20, measured against the previous frame.
    EXPECT_EQ(seen[1].DeltaPosition, Vector2(20, 0));
    EXPECT_EQ(seen[2].Phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[3].Phase, TouchPhase::Ended);
    engine->Frame();
    EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeError);
}

TEST_F(EngineTest, ResourcesTheBuildWritesAreFoundAfterTheAssetsFolder) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto generated =
        std::filesystem::temp_directory_path() / ("vanta_generated_" + std::to_string(::getpid()));
    std::filesystem::create_directories(generated);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine looks for it.
    std::ofstream(generated / "versions.json") << "{\"generated\":1}";
    std::ofstream(generated / "config.json") << "shadowed";
    // Destroys the fixture's engine first; assigning alone would construct the new one while the
    // old one was still alive.
    engine.reset();
    EngineOptions options;
    options.AssetsDirectory = ENGINE_TEST_DATA;
    options.GeneratedAssetsDirectory = generated;
    options.Front = &Front;
    engine = std::make_unique<Engine>(options);

    auto versions = Resources::LoadText("versions");
    ASSERT_NE(versions, nullptr);
    EXPECT_EQ(versions->Text(), "{\"generated\":1}");
    EXPECT_THAT(Resources::LoadText("config")->Text(), ::testing::HasSubstr("hello"));
    // Seen from the generated folder this path leads back to a file that exists, so null means
    // that climbing out with ".." is refused, not that nothing was found.
    EXPECT_EQ(Resources::LoadText("../" + generated.filename().string() + "/versions"), nullptr);
    std::filesystem::remove_all(generated);
}

TEST_F(EngineTest, ResourcesLoadOnALaterFrame) {
    auto text = Resources::LoadTextAsync("config");
    auto sprite = Resources::LoadSpriteAsync("icons/pair");
    auto missing = Resources::LoadTextAsync("nothing");
    auto outside = Resources::LoadTextAsync("../engine/CMakeLists.txt");
    EXPECT_FALSE(text->IsDone());
    engine->Frame(); // asked for before the first frame began, so due now
    ASSERT_TRUE(text->IsDone());
    EXPECT_THAT(text->AssetAs<TextAsset>()->Text(), ::testing::HasSubstr("hello"));
    auto image = sprite->AssetAs<Sprite>()->Texture();
    ASSERT_EQ(image->Width(), 2);
    EXPECT_EQ(image->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_NEAR(image->GetPixel(1, 0).a, 128 / 255.0f, 1e-6f);
    // A failed load still finishes: callers must check Asset for null, as IsDone alone does not
    // mean success.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->Asset(), nullptr);
    EXPECT_EQ(outside->Asset(), nullptr);

    bool completed = false;
    std::shared_ptr<ResourceRequest> later;
    // Runs inside the second frame, so the request is made mid-frame and completes in the third,
    // unlike those above, made before any frame.
    MainThread::Queue().Post([&] {
        later = Resources::LoadTextAsync("config");
        later->OnCompleted([&](AsyncOperation&) { completed = true; });
    });
    engine->Frame();
    EXPECT_FALSE(completed);
    engine->Frame();
    EXPECT_TRUE(completed);
}

} // namespace
} // namespace vanta::testing
