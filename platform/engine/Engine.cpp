/*
 * Runs the frame loop over a tree of scenes, objects and components. A new object is first placed
 * in the tree, then marked live, then woken through Activate, which calls Awake and OnEnable and
 * puts the component on the callback lists. Those lists are caches in tree order: a change of
 * hierarchy marks them stale, and the next pass that needs one refills it. Loading a scene and
 * destroying objects or components are only requested by their public calls and carried out at
 * fixed points of Frame, near its start and at its end. Errors thrown by callbacks are logged and
 * the frame goes on, unless they are fatal.
 */
#include "Engine.h"

#include "Application.h"
#include "SceneLoader.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/engine/ObjectPath.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <sstream>
#include <thread>
#include <unordered_set>

namespace vanta {

namespace {
// Logs the error and goes on, except for a fatal one, which ends the frame loop.
void LogOrRethrow(const std::exception_ptr& error) {
    if (IsFatal(error)) {
        std::rethrow_exception(error);
    }
    ConsoleLog::LogException(error);
}

// To be called from inside a catch block, where there is a current exception to take. A fatal one
// leaves the handler again and travels up to the caller.
void LogCurrentException() {
    LogOrRethrow(std::current_exception());
}

template <typename Action> void Guarded(Action&& action) {
    try {
        action();
    } catch (...) {
        LogCurrentException();
    }
}

// The name becomes one file name under the scenes directory, so anything that could lead to
// another directory is refused: "Level.1" passes, "a/b" and ".." do not.
bool IsSafeSceneName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
// Callbacks may move objects (DontDestroyOnLoad, SetParent), so a level is walked from a copy.
std::vector<Handle<SceneObject>> Snapshot(const std::vector<std::unique_ptr<SceneObject>>& objects) {
    // Handles rather than pointers: an object freed by an earlier callback of the same walk then
    // reads as null, and the walker skips it.
    std::vector<Handle<SceneObject>> handles;
    handles.reserve(objects.size());
    for (const auto& object : objects) {
        handles.emplace_back(object.get());
    }
    return handles;
}
} // namespace

Engine::Engine(EngineOptions options)
    : _options(std::move(options)), _queueScope(_workQueue), _templates(_options.AssetsDirectory),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    if (_options.UseVirtualClock) {
        if (_options.StartUtc) {
            _virtualClock.Set(*_options.StartUtc);
        }
        _clockScope.emplace(_virtualClock);
    }
    // Read after the virtual clock is in place, so that start time, frame times and real time all
    // come from the same clock.
    _startUtc = Clock::Current().UtcNow();
    _frameStartUtc = _startUtc;
    // ActiveScene takes the front of _scenes, so there has to be a scene even before the first
    // load.
    _scenes.push_back(std::make_unique<Scene>("Untitled"));
    _installation.emplace(*this);
}

Engine::~Engine() {
    // With the lists stale, the tear-down below does not withdraw components from them one at a
    // time.
    Reordered();
    for (Scene* scene : AllScenes()) {
        for (const auto& root : scene->RootObjects()) {
            TearDown(*root);
        }
    }
    _scenes.clear();
    _persistent.reset();
    // Given up last, so that OnDisable, OnDestroy and the destructors of components can still
    // reach this engine through Current.
    _installation.reset();
}

Engine& Engine::Current() {
    return Installed<Engine>::Require("No engine is running.");
}

// Reads the clock at the moment of the call, so it can move on within a frame, whereas _engineTime
// is fixed when the frame begins.
float Engine::RealtimeSinceStartup() const {
    return static_cast<float>((Clock::Current().UtcNow() - _startUtc).TotalSeconds());
}

void Engine::Frame() {
    if (_options.UseVirtualClock) {
        // A NextFrameStep function takes precedence over the constant FrameStep and is asked once
        // per frame.
        _virtualClock.Advance(_options.NextFrameStep ? _options.NextFrameStep() : _options.FrameStep);
    } else {
        Pace();
    }
    ++_frameCount;
    // The time is read once and shared by the whole frame. With frames beginning 16 ms and 33 ms
    // after the start, the second has a delta of 17 ms and an engine time of 33 ms; the first
    // frame's delta counts from construction.
    DateTime now = Clock::Current().UtcNow();
    _deltaTime = now - _frameStartUtc;
    _frameStartUtc = now;
    _engineTime = now - _startUtc;

    _input.BeginFrame();
    if (_options.Front) {
        FrontEvents events;
        Guarded([&] { events = _options.Front->Poll(_input); });
        // Loss is handled before regain, so a poll that reports both pauses and then resumes.
        if (events.FocusLost) {
            Pause(true);
        }
        if (events.FocusRegained) {
            Pause(false);
        }
        if (events.QuitRequested) {
            // Sets a flag and no more: this frame still runs to its end, and Run looks at the flag
            // before the next one.
            _quitRequested = true;
        }
    }
    // Done before Start and Update, so the new scene's components take part in this very frame. A
    // LoadScene called from an Update waits here until the next frame.
    if (_pendingScene) {
        CompleteSceneLoad();
    }
    RunHooks(FrameStage::Input);
    // Has to come before the updates, because RunCallbacks passes over components that have not
    // started.
    StartComponents();
    RunCallbacks(_updates, [](Component& c) { c.Update(); });
    RunHooks(FrameStage::Physics);
    RunHooks(FrameStage::Tweens);
    CompleteResources();
    _workQueue.Drain(LogOrRethrow);
    RunHooks(FrameStage::WebRequests);
    RunCallbacks(_lateUpdates, [](Component& c) { c.LateUpdate(); });
    RunCallbacks(_guis, [](Component& c) { c.OnGUI(); });
    RunHooks(FrameStage::Render);
    if (_options.Front) {
        Guarded([&] { _options.Front->Present(); });
    }
    // Last, so that objects destroyed during the frame stay valid in memory for the callbacks and
    // hooks above.
    RemoveDestroyed();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void Engine::Run(std::optional<TimeSpan> limit) {
    // The limit is tested between frames, so the last frame may pass it: with a limit of 100 ms
    // and steps of 40 ms, frames end at 40, 80 and 120 ms and three are run. Without a limit the
    // loop goes on until a quit is requested.
    while (!_quitRequested && (!limit || _engineTime < *limit)) {
        Frame();
    }
    EndRun();
}

void Engine::Pace() {
    int target = Application::TargetFrameRate();
    // A target of zero or less means no waiting, and the first frame has no earlier frame to keep
    // a distance from.
    if (target <= 0 || _frameCount == 0) {
        return;
    }
    TimeSpan interval = TimeSpan::FromSeconds(1.0 / target);
    // Measured from the start of the previous frame, so the work already done counts. At a target
    // of 50 the interval is 20 ms; if the previous frame began 12 ms ago, 8 ms are slept. A late
    // frame is not made up for, since the next interval counts from when that frame really began.
    TimeSpan left = (_frameStartUtc + interval) - Clock::Current().UtcNow();
    if (left > TimeSpan::Zero()) {
        // Ten ticks make one microsecond.
        std::this_thread::sleep_for(std::chrono::microseconds(left.Ticks() / 10));
    }
}

FrameHook Engine::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    return FrameHook(*this, _life, stage, HooksOf(stage).Add(std::move(hook)));
}

void Engine::RunHooks(FrameStage stage) {
    // Each hook guarded on its own, so that one failing does not starve the others.
    HooksOf(stage).Run([](const std::function<void()>& hook) { Guarded(hook); });
}

// ---- scenes ----

std::filesystem::path Engine::ScenePath(const std::string& name) const {
    return _options.AssetsDirectory / "scenes" / (name + ".json");
}

// Checks the name and the file at once, so the caller gets those errors as exceptions; errors in
// building the scene appear later, in the log. A second call before the load takes place replaces
// the first.
void Engine::LoadScene(const std::string& name) {
    if (!IsSafeSceneName(name)) {
        throw ArgumentError("'" + name + "' is not a scene name.", "name");
    }
    if (!std::filesystem::is_regular_file(ScenePath(name))) {
        throw ArgumentError(
            "Scene '" + name + "' cannot be loaded: there is no file scenes/" + name + ".json.", "name");
    }
    _pendingScene = name;
}

Scene& Engine::ActiveScene() {
    return *_scenes.front();
}

std::vector<Scene*> Engine::LoadedScenes() {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) {
        scenes.push_back(scene.get());
    }
    return scenes;
}

std::vector<Scene*> Engine::AllScenes() {
    auto scenes = LoadedScenes();
    // The persistent scene goes last, which decides the order of callbacks and of searches: loaded
    // scenes come before it.
    scenes.push_back(_persistent.get());
    return scenes;
}

void Engine::CompleteSceneLoad() {
    std::string name = *_pendingScene;
    // Cleared before loading, so that a scene that fails is not tried again each frame, and a
    // LoadScene made by a callback below stays pending for the next frame.
    _pendingScene.reset();
    std::unique_ptr<Scene> scene;
    try {
        scene = SceneLoader(*this).LoadScene(name, ScenePath(name));
    } catch (...) {
        // The old scenes stay as they were.
        LogCurrentException();
        return;
    }
    // Whole scenes go: the lists are refilled rather than emptied one component at a time.
    Reordered();
    for (const auto& old : _scenes) {
        for (const auto& root : old->RootObjects()) {
            TearDown(*root);
        }
    }
    // The new scene takes the front place before the old ones are freed, so ActiveScene already
    // returns it while their destructors run.
    std::vector<std::unique_ptr<Scene>> old = std::move(_scenes);
    _scenes.clear();
    _scenes.push_back(std::move(scene));
    old.clear();
    // A callback pass further up the stack (a frame run from a callback) must not call the freed.
    ++_removals;
    // Marked stale once more, because a frame run from a tear-down callback may have refilled the
    // lists with components that are now freed.
    Reordered();
    Scene& loaded = *_scenes.front();
    // All roots are made live before the first is woken. An Awake may enable a component under
    // another root, and that would have no effect on an object not yet live.
    for (const auto& root : loaded._roots) {
        MarkLive(*root);
    }
    for (const auto& root : Snapshot(loaded._roots)) {
        if (SceneObject* alive = root.Get()) {
            Wake(*alive);
        }
    }
    // Listeners are called after Awake and OnEnable of the new scene but before its Start, which
    // follows in StartComponents.
    Guarded([&] { _sceneLoaded.Invoke(loaded, LoadSceneMode::Single); });
}

// ---- component life ----

void Engine::Call(Component& component, void (*callback)(Component&)) {
    try {
        callback(component);
    } catch (...) {
        LogCurrentException();
    }
}

// May be called repeatedly: the flags keep Awake to one call and OnEnable to one call per
// enabling. Awake depends on the object being active, not on the component being enabled, so a
// disabled component on an active object is woken but not enabled.
void Engine::Activate(Component& component) {
    SceneObject& object = component.GetSceneObject();
    if (!object._live || component._destroyRequested || !object.ActiveInHierarchy()) {
        return;
    }
    if (!component._awake) {
        // Set before the call, so that an Awake that leads back here does not wake the component a
        // second time.
        component._awake = true;
        Call(component, [](Component& c) { c.Awake(); });
    }
    // Asked again after Awake, which may have disabled or destroyed the component or switched its
    // object off.
    if (component._enabled && !component._enableCalled && !component._destroyRequested &&
        object.ActiveInHierarchy()) {
        component._enableCalled = true;
        // Listed before OnEnable runs: if OnEnable disables the component, Deactivate can take it
        // off again. In the other order a disabled component would end up listed.
        List(component);
        Call(component, [](Component& c) { c.OnEnable(); });
    }
}

// Acts only when OnEnable was called before, which keeps the two callbacks in pairs.
void Engine::Deactivate(Component& component) {
    if (component._enableCalled) {
        component._enableCalled = false;
        Unlist(component);
        Call(component, [](Component& c) { c.OnDisable(); });
    }
}

std::size_t Engine::NextEnabledListSlot() {
    // The counter is shared by the whole process, so one engine's _enabledLists may have empty
    // places; ForEachList steps over them.
    static std::atomic<std::size_t> next{0};
    return next++;
}

// A strict order: by the stamps of the two objects, or, within one object, by position among its
// components. A component does not come before itself. Stamps can be compared only while both were
// given in the current hierarchy epoch.
bool Engine::ComesBefore(const Component& a, const Component& b) {
    const SceneObject& first = *a._owner;
    const SceneObject& second = *b._owner;
    if (&first != &second) {
        return first._orderStamp < second._orderStamp;
    }
    for (const auto& component : first._components) {
        if (component.get() == &a) {
            return &a != &b;
        }
        if (component.get() == &b) {
            return false;
        }
    }
    return false;
}

template <typename Action> void Engine::ForEachList(Action&& action) {
    for (const auto& list : _enabledLists) {
        if (list) {
            action(*list);
        }
    }
    for (EnabledList* list :
         std::initializer_list<EnabledList*>{&_updates, &_lateUpdates, &_guis, &_starts}) {
        action(*list);
    }
}

void Engine::SettleLists() {
    ForEachList([](EnabledList& list) { list.Settle(); });
}

void Engine::Refill(EnabledList& list) {
    list.Clear();
    // Numbers every object on the way, so that components enabled later join in order.
    std::uint64_t stamp = 0;
    // Walks each parent before its children and siblings in their order. A root A with a child B,
    // followed by a root C, gets the stamps 0, 1 and 2. The epoch stored beside each stamp tells
    // List whether it still holds.
    std::function<void(SceneObject&)> visit = [&](SceneObject& at) {
        at._orderStamp = stamp++;
        at._stampEpoch = _hierarchyEpoch;
        for (const auto& component : at._components) {
            if (component->_enableCalled) {
                list.Add(*component);
            }
        }
        for (const auto& child : at._children) {
            visit(*child);
        }
    };
    for (Scene* scene : AllScenes()) {
        for (const auto& root : scene->RootObjects()) {
            visit(*root);
        }
    }
    list.Stale = false;
}

void Engine::List(Component& component) {
    // A stamp from an earlier epoch says nothing about the present order. The list is then marked
    // stale instead of the component being inserted in a wrong place. Lists already stale are
    // skipped, as their refill picks the component up by its _enableCalled flag.
    const bool numbered = component._owner->_stampEpoch == _hierarchyEpoch;
    ForEachList([&](EnabledList& list) {
        if (list.Stale || !list.Matches(component)) {
            return;
        }
        if (numbered) {
            list.Insert(component);
        } else {
            list.Stale = true;
        }
    });
}

void Engine::Unlist(const Component& component) {
    // Only the lists it can be in, so that the others have nothing to settle.
    ForEachList([&](EnabledList& list) {
        // A stale list needs no withdrawal: its refill starts from nothing and takes only
        // components whose _enableCalled flag is set, which Deactivate has cleared before coming
        // here.
        if (!list.Stale && list.Matches(const_cast<Component&>(component))) {
            list.Withdraw(component);
        }
    });
}

void Engine::CallbackFoundEmpty(Component& component, std::uint8_t empty) {
    for (CallbackList* list : {&_updates, &_lateUpdates, &_guis}) {
        // Each list stands for one callback bit, so a component with an empty OnGUI leaves _guis
        // and keeps its place for Update and LateUpdate.
        if (list->Empty == empty && !list->Stale) {
            list->Withdraw(component);
        }
    }
}

// Cheap on purpose of order: raising the epoch voids all stamps at once, and several changes in a
// row cost one refill per list at its next use.
void Engine::Reordered() {
    ++_hierarchyEpoch;
    ForEachList([](EnabledList& list) { list.Stale = true; });
}

void Engine::OnActiveChanged(SceneObject& object, bool wasActive) {
    bool active = object.ActiveInHierarchy();
    // The object's own flag may change without effect, as when its parent is inactive; then no
    // component is called.
    if (active == wasActive) {
        return;
    }
    // The changed object itself is visited whatever its own flag; below it, only the branches
    // whose own flags let the change through.
    std::function<void(SceneObject&)> visit = [&](SceneObject& at) {
        if (&at != &object && !at._activeSelf) {
            return;
        }
        // By index, because a callback may add components to this object and so move the vector's
        // storage, which would break an iterator.
        for (std::size_t i = 0; i < at._components.size(); ++i) {
            Component& component = *at._components[i];
            if (active) {
                Activate(component);
            } else {
                Deactivate(component);
            }
        }
        for (const auto& child : Snapshot(at._children)) {
            if (SceneObject* alive = child.Get()) {
                visit(*alive);
            }
        }
    };
    visit(object);
}

// A pass of its own before Wake, covering inactive objects too, so that the first Awake can
// already enable or activate anything further down the tree.
void Engine::MarkLive(SceneObject& object) {
    object._live = true;
    for (const auto& child : object._children) {
        MarkLive(*child);
    }
}

// A parent's components wake before those of its children. Inactive branches are visited as well,
// but Activate turns them away until they become active.
void Engine::Wake(SceneObject& object) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Activate(*object._components[i]);
    }
    for (const auto& child : Snapshot(object._children)) {
        if (SceneObject* alive = child.Get()) {
            Wake(*alive);
        }
    }
}

void Engine::BringToLife(SceneObject& object) {
    MarkLive(object);
    Wake(object);
}

// An inactive object hides its whole branch. The walk goes over the tree itself, so the action
// must not add, move or remove objects; Pause therefore only gathers handles in it.
void Engine::ForEachObject(const std::function<void(SceneObject&)>& action) {
    std::function<void(SceneObject&)> visit = [&](SceneObject& at) {
        if (!at._activeSelf) {
            return;
        }
        action(at);
        for (const auto& child : at._children) {
            visit(*child);
        }
    };
    for (Scene* scene : AllScenes()) {
        for (const auto& root : scene->RootObjects()) {
            visit(*root);
        }
    }
}

// The removals argument is the value of _removals when the pointers were taken. While it is
// unchanged they are used directly. Once it differs, each pointer is first looked up among the
// enabled components, by address alone, since following it could touch freed memory.
template <typename Pass>
void Engine::ForEachStillThere(const std::vector<Component*>& taken, std::uint64_t removals, Pass&& pass) {
    std::unordered_set<const Component*> there;
    for (Component* component : taken) {
        // Only a frame run from inside a callback removes anything before the frame ends.
        if (_removals != removals) {
            if (there.empty()) {
                const auto& now = EnabledComponents<Component>();
                there.insert(now.begin(), now.end());
            }
            if (!there.contains(component)) {
                continue;
            }
        }
        pass(*component);
    }
}

void Engine::StartComponents() {
    if (_starts.Stale) {
        Refill(_starts);
    } else {
        _starts.Settle();
    }
    // Copied first, since a Start may enable further components and so change _starts. Those are
    // not in the copy: they start in a later frame and get no Update until then.
    std::vector<Component*> waiting;
    for (Component* component : _starts.Items) {
        if (!component->_destroyRequested) {
            waiting.push_back(component);
        }
    }
    ForEachStillThere(waiting, _removals, [this](Component& component) {
        // Still enabled: an earlier Start may have switched it off.
        if (!component._started && component._enableCalled && !component._destroyRequested) {
            // Set before the call, so that a frame run from inside Start does not start it again.
            // A component whose Start throws counts as started and goes on to its updates.
            component._started = true;
            _starts.Withdraw(component);
            Call(component, [](Component& c) { c.Start(); });
        }
    });
}

void Engine::RunCallbacks(CallbackList& list, void (*callback)(Component&)) {
    if (list.Stale) {
        Refill(list);
    } else {
        list.Settle();
    }
    // A pass of the same list further up the stack (this frame runs from one of its callbacks)
    // goes on over a copy: this one walks the list itself.
    list.DetachPass();
    CallbackList::Pass pass;
    // Puts the outer pass back however this one ends, even when a fatal error unwinds through it.
    struct Restore {
        CallbackList& List;
        CallbackList::Pass* Outer;
        ~Restore() { List.Running = Outer; }
    } restore{list, list.Running};
    list.Running = &pass;
    const std::uint64_t removals = _removals;
    // Asked just before each call, because an earlier callback of the same pass may have disabled
    // or destroyed the component.
    auto due = [](const Component& component) {
        return component._started && component._enableCalled && !component._destroyRequested;
    };
    // The size is read anew on each round and the position moves on before the call, since a
    // callback may change the list while it is being walked.
    while (!pass.Detached && pass.Next < list.Items.size()) {
        Component& component = *list.Items[pass.Next++];
        if (due(component)) {
            Call(component, callback);
        }
    }
    // Reached when a callback ran a frame that took over this list. If A's Update does so in a
    // list of A, B and C, the inner pass walks the list itself, and this one then finishes with B
    // and C from its copy.
    if (pass.Detached) {
        ForEachStillThere(pass.Left, removals, [&](Component& component) {
            if (due(component)) {
                Call(component, callback);
            }
        });
    }
}

void Engine::Pause(bool paused) {
    // Repeated reports of the same state are dropped, so components and listeners hear about
    // changes alone.
    if (_paused == paused) {
        return;
    }
    _paused = paused;
    // Gathered before the first call, as OnApplicationPause may change the tree; a handle whose
    // component has been freed is skipped.
    std::vector<Handle<Component>> targets;
    ForEachObject([&](SceneObject& object) {
        for (const auto& component : object._components) {
            if (component->_awake && component->_enabled && !component->_destroyRequested) {
                targets.emplace_back(component.get());
            }
        }
    });
    for (const auto& handle : targets) {
        if (Component* component = handle.Get()) {
            try {
                component->OnApplicationPause(paused);
            } catch (...) {
                LogCurrentException();
            }
        }
    }
    Guarded([&] { (paused ? Application::Paused() : Application::Resumed()).Invoke(); });
}

// ---- objects ----

std::unique_ptr<SceneObject> Engine::Detach(SceneObject& object) {
    // Hands ownership to the caller: dropping the result frees the object and its branch. The
    // lists are not marked stale here, because taking one out leaves the others in their order;
    // AttachRoot does that when the object is put back.
    ++_structureVersion;
    auto& siblings = object._parent ? object._parent->_children : object.GetScene()._roots;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &object) {
            auto owned = std::move(*it);
            siblings.erase(it);
            owned->_parent = nullptr;
            owned->_scene = nullptr;
            return owned;
        }
    }
    throw InvalidOperationError("The object '" + object.Name() + "' is not where its parent says.");
}

void Engine::AttachRoot(Scene& scene, std::unique_ptr<SceneObject> object) {
    ++_structureVersion;
    Reordered();
    object->_scene = &scene;
    object->_parent = nullptr;
    scene._roots.push_back(std::move(object));
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(SceneObject::Key{}, *this, std::move(name));
    // Placed before it is woken, so that Awake already finds the parent and the scene.
    SceneObject& placed = PlaceInstance(std::move(object), parent);
    BringToLife(placed);
    return placed;
}

// Leaves the object not yet live. Until BringToLife, SetEnabled changes the flag without calling
// anything, which lets a caller finish setting the object up.
SceneObject& Engine::PlaceInstance(std::unique_ptr<SceneObject> object, Transform* parent) {
    SceneObject& placed = *object;
    ++_structureVersion;
    Reordered();
    if (parent) {
        SceneObject& owner = parent->GetSceneObject();
        object->_parent = &owner;
        owner._children.push_back(std::move(object));
    } else {
        AttachRoot(ActiveScene(), std::move(object));
    }
    return placed;
}

SceneObject& Engine::Instantiate(const SceneTemplate& original, Transform* parent) {
    SceneObject& placed = PlaceInstance(SceneLoader(*this).BuildTemplate(original), parent);
    BringToLife(placed);
    return placed;
}

SceneObject& Engine::Instantiate(const SceneTemplate& original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    SceneObject& placed = PlaceInstance(SceneLoader(*this).BuildTemplate(original), parent);
    // Set before waking, so that Awake and OnEnable see the final position.
    placed.GetTransform().SetPositionAndRotation(position, rotation);
    BringToLife(placed);
    return placed;
}

void Engine::Destroy(SceneObject& object) {
    if (object._destroyRequested) {
        return;
    }
    ++_structureVersion;
    // The whole branch is marked at once, so its components get no more Start or Update calls even
    // in this frame, although the memory stays until RemoveDestroyed.
    std::function<void(SceneObject&)> mark = [&](SceneObject& at) {
        at._destroyRequested = true;
        for (const auto& component : at._components) {
            component->_destroyRequested = true;
        }
        for (const auto& child : at._children) {
            mark(*child);
        }
    };
    mark(object);
    // Only the top object is queued, as its descendants go with it. A later Destroy of one of them
    // returns early because of its mark.
    _destroyObjects.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (&component == &component.GetTransform()) {
        throw InvalidOperationError(
            "A Transform cannot be destroyed on its own; destroy its object instead.");
    }
    if (component._destroyRequested) {
        return;
    }
    ++_structureVersion;
    component._destroyRequested = true;
    _destroyComponents.emplace_back(&component);
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    // A child is owned by its parent and would be freed with it, so only a root can be kept on its
    // own.
    if (object._parent) {
        ConsoleLog::LogWarning("DontDestroyOnLoad only works for root objects: '" + object.Name() +
                               "' has a parent.");
        return;
    }
    if (object._scene == _persistent.get()) {
        return;
    }
    // The persistent scene is not among _scenes, which is what CompleteSceneLoad tears down. The
    // move itself calls neither OnDisable nor OnEnable.
    AttachRoot(*_persistent, Detach(object));
}

SceneObject* Engine::Find(const std::string& nameOrPath) {
    // A slash makes it a path: "Hud/Score" is followed level by level, "Score" is looked up as a
    // name. Inactive objects are not found, and a match in a loaded scene wins over one in the
    // persistent scene.
    const bool isPath = nameOrPath.find('/') != std::string::npos;
    for (Scene* scene : AllScenes()) {
        const ObjectLevel& roots = scene->RootObjects();
        if (SceneObject* found = isPath ? FindAtPath(roots, nameOrPath, Reach::Active)
                                        : FindNamed(roots, nameOrPath, Reach::Active)) {
            return found;
        }
    }
    return nullptr;
}

// Runs the closing callbacks without freeing anything. All components of the object are disabled
// before the first OnDestroy, and the object finishes before its children begin. Components that
// were never woken get no OnDestroy.
void Engine::TearDown(SceneObject& object) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Deactivate(*object._components[i]);
    }
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._awake) {
            // Cleared so that a parent torn down later does not call it twice.
            component._awake = false;
            // Makes Activate refuse the component, so that nothing done in an OnDestroy can wake
            // it again.
            component._destroyRequested = true;
            Call(component, [](Component& c) { c.OnDestroy(); });
        }
    }
    for (const auto& child : Snapshot(object._children)) {
        if (SceneObject* alive = child.Get()) {
            TearDown(*alive);
        }
    }
}

void Engine::RemoveDestroyed() {
    // An OnDestroy may ask for more to be destroyed; the loop takes those requests in the same
    // frame, until both queues are empty.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        ++_removals;
        // Moved out first, so that requests made during the callbacks go to a fresh queue and not
        // into the one being walked.
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (const auto& handle : components) {
            Component* component = handle.Get();
            if (!component) {
                continue;
            }
            Deactivate(*component);
            if (component->_awake) {
                component->_awake = false;
                Call(*component, [](Component& c) { c.OnDestroy(); });
            }
            // Searched after the callbacks, which may have changed the object's components.
            // Erasing the entry frees the component.
            auto& list = component->GetSceneObject()._components;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->get() == component) {
                    ++_structureVersion;
                    list.erase(it);
                    SettleLists();
                    break;
                }
            }
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        // Two passes: every object of the batch is torn down before the first is freed, so an
        // OnDestroy can still use another object destroyed in the same batch.
        for (const auto& handle : objects) {
            if (SceneObject* object = handle.Get()) {
                TearDown(*object);
            }
        }
        for (const auto& handle : objects) {
            if (SceneObject* object = handle.Get()) {
                Detach(*object).reset();
            }
        }
        SettleLists();
    }
}

// ---- resources ----

std::shared_ptr<ResourceRequest> Engine::LoadResourceAsync(const std::string& name, bool sprite) {
    auto request = std::make_shared<ResourceRequest>();
    // Stamped with the current frame, so a request made in frame 7 is completed in frame 8 at the
    // earliest, and the caller holds it before it finishes.
    _pendingResources.push_back({request, name, sprite, _frameCount});
    return request;
}

void Engine::CompleteResources() {
    // Taken out of the queue before any is finished, so that a new request made meanwhile does not
    // disturb the walk. The order of the requests is kept.
    std::vector<PendingResource> due;
    for (auto it = _pendingResources.begin(); it != _pendingResources.end();) {
        if (it->Frame < _frameCount) {
            due.push_back(std::move(*it));
            it = _pendingResources.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& pending : due) {
        // Guarded one by one, so that a resource that fails to load does not hold up the others.
        Guarded([&] {
            std::shared_ptr<const Resource> asset;
            if (pending.Sprite) {
                asset = Resources::LoadSprite(pending.Name);
            } else {
                asset = Resources::LoadText(pending.Name);
            }
            pending.Request->Finish(std::move(asset));
        });
    }
}

} // namespace vanta
