/*
 * Checks when components are woken, enabled, started, updated, paused and destroyed, by comparing
 * a shared journal of entries such as "A.Awake" with an expected order. A test loads a scene
 * through the fixture, keeps the journal's length as a mark, acts, and then reads Since(mark), so
 * what the load wrote does not count. Load runs a frame itself: the first Update entries are
 * already there when it returns. Errors that the engine catches are checked through Logged, and
 * object lifetime through handles that can be asked whether their target is still alive.
 */
#include "EngineFixture.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"

#include <gmock/gmock.h>

namespace vanta::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(EngineTest, SceneLoadWakesEverythingBeforeNotifyingAndStartsAfter) {
    // The handler writes into the same journal as the components, which is what places the
    // announcement between the last OnEnable and the first Start.
    SceneManager::SceneLoaded() +=
        [](Scene& scene, LoadSceneMode) { Journal().push_back("loaded " + scene.Name()); };
    Load("Lifecycle");
    EXPECT_THAT(Journal(),
                ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "loaded Lifecycle", "A.Start",
                            "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));

    // A second frame repeats the updates but not Start, which runs once for a component.
    std::size_t mark = Journal().size();
    engine->Frame();
    EXPECT_THAT(Since(mark), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));

    mark = Journal().size();
    Load("Empty");
    // The old scene is gone before the new one is announced; the inactive child was never woken.
    EXPECT_THAT(Since(mark),
                ElementsAre("A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "loaded Empty"));
}

TEST_F(EngineTest, InactiveObjectsSleepUntilActivatedAndAreFoundOnlyWhenAsked) {
    Load("Lifecycle");
    // Without an argument the search passes over inactive objects and finds A and B. With true the
    // result is in hierarchy order, A, Hidden, B, so all[1] belongs to the inactive child.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    auto all = FindObjectsOfType<Recorder>(true);
    ASSERT_EQ(all.size(), 3u);
    SceneObject& hidden = all[1]->GetSceneObject();
    EXPECT_EQ(hidden.Name(), "Hidden");
    EXPECT_FALSE(hidden.ActiveInHierarchy());
    // Searches towards children and towards parents both begin at the object itself. From Hidden,
    // going up with inactive objects included stops at its own recorder, and without them it goes
    // on to A's.
    EXPECT_EQ(engine->Find("A")->GetComponentInChildren<Recorder>(false)->Name(), "A");
    EXPECT_EQ(engine->Find("A")->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(hidden.GetComponentInParent<Recorder>(true), all[1]);
    EXPECT_EQ(hidden.GetComponentInParent<Recorder>(false), all[0]);

    std::size_t mark = Journal().size();
    hidden.SetActive(true);
    EXPECT_THAT(Since(mark), ElementsAre("Hidden.Awake", "Hidden.OnEnable"));
    mark = Journal().size();
    // Activation ran Awake and OnEnable inside SetActive, but Start waits for the next frame,
    // where it comes ahead of all updates. From then on Hidden is updated between A and B, by its
    // place in the hierarchy.
    engine->Frame();
    EXPECT_THAT(Since(mark), ElementsAre("Hidden.Start", "A.Update", "Hidden.Update", "B.Update",
                                         "A.LateUpdate", "Hidden.LateUpdate", "B.LateUpdate"));

    // Deactivating a parent disables the whole branch; reactivating enables without a second Awake.
    mark = Journal().size();
    engine->Find("A")->SetActive(false);
    EXPECT_THAT(Since(mark), ElementsAre("A.OnDisable", "Hidden.OnDisable"));
    mark = Journal().size();
    // Hidden kept its own active flag while its parent was off, so switching A back on is enough
    // to enable both.
    all[0]->GetSceneObject().SetActive(true);
    EXPECT_THAT(Since(mark), ElementsAre("A.OnEnable", "Hidden.OnEnable"));
}

TEST_F(EngineTest, DisabledComponentSkipsUpdatesButStillWakes) {
    Load("Lifecycle");
    auto* b = engine->Find("B")->GetComponent<Recorder>();
    std::size_t mark = Journal().size();
    // Only the component is switched off, not its object. OnDisable is written before the frame's
    // first update, and B has no entry after it.
    b->SetEnabled(false);
    engine->Frame();
    EXPECT_THAT(Since(mark), ElementsAre("B.OnDisable", "A.Update", "A.LateUpdate"));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Load("Lifecycle");
    SceneObject* a = engine->Find("A");
    Handle<SceneObject> object = a;
    // With inactive objects included, index 0 is A's own recorder and index 1 is the one on its
    // inactive child.
    Handle<Recorder> child = a->GetComponentsInChildren<Recorder>(true)[1];
    Handle<Recorder> b = engine->Find("B")->GetComponent<Recorder>();

    std::size_t mark = Journal().size();
    // Destroy only marks its target here: the handles stay alive and no callback runs until the
    // frame. Searches leave marked objects out at once, even with inactive ones included, so A,
    // its child and B's recorder give a count of 0.
    Destroy(*a);
    Destroy(*b);
    EXPECT_TRUE(object.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    EXPECT_THAT(Since(mark), IsEmpty());
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 0u);

    engine->Frame();
    // Neither updates in the frame it was destroyed; the inactive child was never woken.
    EXPECT_THAT(Since(mark), ElementsAre("B.OnDisable", "B.OnDestroy", "A.OnDisable", "A.OnDestroy"));
    // A handle notices that its target is gone, so using it throws NullReferenceError instead of
    // reaching freed memory. The child went with its parent, although it was not named in a
    // Destroy call.
    EXPECT_FALSE(object.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    EXPECT_THROW(b->Name(), NullReferenceError);
    // What was destroyed on B was its component, not the object, so B is the one root left.
    EXPECT_NE(engine->Find("B"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1u);
}

TEST_F(EngineTest, PersistentRootsSurviveSceneLoads) {
    Load("Lifecycle");
    SceneObject& keeper = CreateObject("Keeper");
    keeper.AddComponent<Recorder>();
    SceneObject& child = CreateObject("Child", &keeper.GetTransform());
    DontDestroyOnLoad(keeper);
    // Child is not a root, and asking for it adds no second move: the two calls leave one logged
    // message. It survives the load all the same, because it hangs below Keeper.
    DontDestroyOnLoad(child);
    EXPECT_EQ(Logged.size(), 1u);
    EXPECT_EQ(keeper.GetScene().Name(), "DontDestroyOnLoad");

    std::size_t mark = Journal().size();
    Load("Empty");
    // Entries from the old scene's own objects are expected here, so the loop rules out just the
    // one that would mean Keeper was torn down.
    for (const auto& entry : Since(mark)) {
        EXPECT_NE(entry, "Keeper.OnDestroy");
    }
    EXPECT_NE(engine->Find("Keeper"), nullptr);
    EXPECT_NE(engine->Find("Keeper/Child"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Empty");
}

// Moves its own object while the scene is being woken.
class SelfKeeper : public Component {
public:
    void Awake() override { DontDestroyOnLoad(GetSceneObject()); }
};
class Emancipator : public Component {
public:
    // Leaves its parent in the middle of waking, which changes the child list and the root list
    // while the engine is working through them.
    void Awake() override { GetTransform().SetParent(nullptr); }
};

TEST_F(EngineTest, ObjectsMovedWhileWakingDoNotHideOthers) {
    engine->Components().Register<SelfKeeper>("SelfKeeper");
    engine->Components().Register<Emancipator>("Emancipator");
    Load("Keepers");
    // A walk that trusted its position in a changing list would step over the neighbour of an
    // object that moved away. HasStarted shows that these four were all reached.
    for (const char* name : {"First", "Second", "Sibling", "Third"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(engine->Find(name), nullptr);
        EXPECT_TRUE(engine->Find(name)->GetComponent<Recorder>()->HasStarted());
    }
    EXPECT_EQ(engine->Find("First")->GetScene().Name(), "DontDestroyOnLoad");
    EXPECT_EQ(engine->Find("Leaving")->Parent(), nullptr);
}

TEST_F(EngineTest, ComponentsAddedAtRunTimeWakeAtOnceAndStartNextFrame) {
    Load("Empty");
    SceneObject& root = *engine->Find("Root");
    // The mark stays where it is for both checks, so the second list repeats the two entries
    // written inside AddComponent and then shows what the frame added.
    std::size_t mark = Journal().size();
    root.AddComponent<Recorder>();
    EXPECT_THAT(Since(mark), ElementsAre("Root.Awake", "Root.OnEnable"));
    engine->Frame();
    EXPECT_THAT(Since(mark),
                ElementsAre("Root.Awake", "Root.OnEnable", "Root.Start", "Root.Update", "Root.LateUpdate"));
}

class Thrower : public Component {
public:
    void Update() override { throw InvalidOperationError("broken update"); }
};

TEST_F(EngineTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    Load("Lifecycle");
    engine->Find("A")->AddComponent<Thrower>();
    // Posted before the frame but logged after the failing update, which shows that the queue is
    // worked off later in the frame than Update.
    MainThread::Queue().Post([] { throw ArgumentError("broken callback"); });
    std::size_t mark = Journal().size();
    engine->Frame();
    EXPECT_THAT(Since(mark), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
    EXPECT_THAT(Logged, ElementsAre("Exception: broken update", "Exception: broken callback"));
}

TEST_F(EngineTest, FocusChangesReachComponentsAsPauseAndResume) {
    Load("Empty");
    engine->Find("Root")->AddComponent<Recorder>();
    int paused = 0, resumed = 0;
    auto p = Application::Paused() += [&] { ++paused; };
    auto r = Application::Resumed() += [&] { ++resumed; };
    // Both changes happen before a frame has run. Two frames must still deliver one pause and one
    // resume, not let them cancel out.
    Front.LoseFocus().RegainFocus();
    std::size_t mark = Journal().size();
    engine->RunFrames(2);
    // The handlers hold references to local counters, so they are taken off before those go out of
    // scope.
    Application::Paused() -= p;
    Application::Resumed() -= r;
    EXPECT_EQ(Since(mark).front(), "Root.Pause");
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Root.Resume"), 1);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
}

// The time limit or a quit (a closed window, a signal's flag, a script's end) ends the run as a
// pause; a run that ends paused is not paused again.
TEST_F(EngineTest, EveryEndOfARunPausesTheApplicationOnce) {
    Load("Empty");
    engine->Find("Root")->AddComponent<Recorder>();
    int paused = 0;
    auto p = Application::Paused() += [&] { ++paused; };
    // A function rather than a value, because each run needs a limit one second after the engine
    // time at which it begins.
    const auto second = [&] { return engine->EngineTimeSpan() + TimeSpan::FromSeconds(1); };
    const struct {
        const char* Name;
        std::function<void()> Run;
        // True when the pause must be the journal's last entry, that is, when the end of the run
        // caused it.
        bool PausedByTheEnd;
    } cases[] = {
        {"time limit", [&] { engine->Run(second()); }, true},
        {"ended paused",
         [&] {
             // Focus is lost before the run, so the pause comes early and other entries follow it.
             // The count of one shows that reaching the limit adds no second pause.
             Front.LoseFocus();
             engine->Run(second());
         },
         false},
        {"quit",
         [&] {
             // Run has no time limit in this case, so the posted request is what lets it return.
             MainThread::Queue().Post([&] { engine->RequestQuit(); });
             engine->Run();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before left the application paused. Regaining focus and running a frame resumes
        // it, and only then are the counter and the mark reset.
        Front.RegainFocus();
        engine->Frame();
        paused = 0;
        const std::size_t mark = Journal().size();
        c.Run();
        const auto journal = Since(mark);
        EXPECT_EQ(paused, 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Root.Pause"), 1);
        EXPECT_EQ(journal.back() == "Root.Pause", c.PausedByTheEnd);
    }
    Application::Paused() -= p;
}

TEST_F(EngineTest, ALoadAskedForWhileAnnouncingALoadHappensNextFrame) {
    std::vector<std::string> loaded;
    SceneManager::SceneLoaded() += [&](Scene& scene, LoadSceneMode) {
        loaded.push_back(scene.Name() + "@" + std::to_string(engine->FrameCount()));
        if (scene.Name() == "Empty") {
            SceneManager::LoadScene("Lifecycle");
        }
    };
    Load("Empty");
    // Load used up frame 1, in which the handler asked for Lifecycle, so this frame loads it as
    // number 2. The frame after it shows that nothing is loaded again.
    engine->Frame();
    engine->Frame();
    EXPECT_THAT(loaded, ElementsAre("Empty@1", "Lifecycle@2"));
}

TEST_F(EngineTest, UnknownSceneIsRefusedAtOnce) {
    // Both calls throw by themselves, with no frame run. The second one spells a way round to a
    // scene that does exist, but a scene is asked for by name, not by path.
    EXPECT_THROW(SceneManager::LoadScene("Missing"), ArgumentError);
    EXPECT_THROW(SceneManager::LoadScene("../scenes/Empty"), ArgumentError);
}

} // namespace
} // namespace vanta::testing
