#pragma once
// The world and the frame loop. One engine is current at a time (the last one constructed);
// the static facades (Time, Input, Screen, SceneManager, Resources) and the free functions
// below act on it. Each frame runs, in order:
//  1 front input and window events   2 a requested scene load, then the input hook
//  3 start steps   4 updates   5 physics hook   6 tweens hook   7 main-thread work queue and resources
//  8 web-request hook   9 late updates, GUI, render hook, present   10 destroyed objects go
// An error thrown by a component callback, a hook or a queued callback is written to the
// console log and the frame goes on.
#include "ComponentRegistry.h"
#include "FrameHook.h"
#include "FrameHookList.h"
#include "IFront.h"
#include "Input.h"
#include "Resources.h"
#include "Scene.h"
#include "SceneObject.h"
#include "SceneTemplate.h"
#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/Installed.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/WorkQueue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vanta {

struct EngineOptions {
    // Holds scenes/, templates/ and the resources.
    std::filesystem::path AssetsDirectory;
    // Resources the build writes (the linked packages' versions); looked up after AssetsDirectory.
    std::filesystem::path GeneratedAssetsDirectory;
    // Not owned; without one the input stays idle.
    IFront* Front = nullptr;
    // A virtual clock advanced by FrameStep each frame (headless runs, tests); otherwise the
    // system clock, paced to Application::TargetFrameRate().
    bool UseVirtualClock = true;
    // Rounded up from 1/60 s, so that sixty frames reach a whole second rather than fall 4 us short.
    TimeSpan FrameStep = TimeSpan::FromTicks(TimeSpan::TicksPerSecond / 60 + 1);
    // The virtual clock's start; its own fixed start when not given.
    std::optional<DateTime> StartUtc;
    // Each frame's step of the virtual clock in place of FrameStep, asked at the start of the frame
    // (a window paced to real time, a recording, a replay).
    std::function<TimeSpan()> NextFrameStep;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    // Destroys every object (OnDisable, OnDestroy) and uninstalls the engine, its clock and queue.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine made last and still there; throws InvalidOperationError when none exists.
    static Engine& Current();

    ComponentRegistry& Components() { return _registry; }
    SceneTemplateCache& Templates() { return _templates; }
    FrameWorkQueue& WorkQueue() { return _workQueue; }
    InputState& Input() { return _input; }
    const std::filesystem::path& AssetsDirectory() const { return _options.AssetsDirectory; }
    const std::filesystem::path& GeneratedAssetsDirectory() const {
        return _options.GeneratedAssetsDirectory;
    }

    // Runs one frame.
    void Frame();
    void RunFrames(int count);
    // Runs frames until Quit is asked for or, with a limit, engine time reaches it, then ends
    // the run as EndRun does.
    void Run(std::optional<TimeSpan> limit = std::nullopt);
    // A run's end pauses the application, as a phone pauses a game before it ends it, so that
    // what is kept at a pause is kept at every way out; already paused, it changes nothing.
    void EndRun() { Pause(true); }
    void RequestQuit() { _quitRequested = true; }
    // The scene whose load completes at the start of the next frame.
    const std::optional<std::string>& PendingScene() const { return _pendingScene; }
    bool QuitRequested() const { return _quitRequested; }

    // Called at its stage of every frame while the returned hook lives.
    FrameHook AddFrameHook(FrameStage stage, std::function<void()> hook);

    // Time, in seconds.
    float EngineTime() const { return static_cast<float>(_engineTime.TotalSeconds()); }
    // The same moment, exact.
    TimeSpan EngineTimeSpan() const { return _engineTime; }
    float DeltaTime() const { return static_cast<float>(_deltaTime.TotalSeconds()); }
    float RealtimeSinceStartup() const;
    int FrameCount() const { return _frameCount; }

    // Scenes (see SceneManager).
    void LoadScene(const std::string& name);
    Scene& ActiveScene();
    std::vector<Scene*> LoadedScenes();
    Scene& PersistentScene() { return *_persistent; }
    Event<Scene&, LoadSceneMode>& SceneLoaded() { return _sceneLoaded; }
    std::filesystem::path ScenePath(const std::string& name) const;

    // Objects.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Keeps the template's local placement under parent, or places it at the top of the active scene.
    SceneObject& Instantiate(const SceneTemplate& original, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneTemplate& original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Removed at the end of the frame; OnDisable and OnDestroy run then.
    void Destroy(SceneObject& object);
    // Throws InvalidOperationError for a Transform.
    void Destroy(Component& component);
    // Moves a root object to the persistent scene; a child object is refused with a warning.
    void DontDestroyOnLoad(SceneObject& object);

    // Every component of type T in the loaded and the persistent scenes, in scene and hierarchy order.
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        for (Scene* scene : AllScenes()) {
            for (const auto& root : scene->RootObjects()) {
                for (T* component : root->GetComponentsInChildren<T>(includeInactive)) {
                    found.push_back(component);
                }
            }
        }
        return found;
    }
    template <typename T> T* FindObjectOfType(bool includeInactive = false) {
        auto found = FindObjectsOfType<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }
    // The enabled components of type T (those between their OnEnable and OnDisable), in scene
    // and hierarchy order. Kept as components come and go, and refilled from the tree only
    // after one of type T was enabled or objects were moved, so that what reads it every frame
    // walks no scene tree. A callback may change it: copy it before calling out.
    template <typename T> const std::vector<T*>& EnabledComponents() {
        const std::size_t slot = EnabledListSlot<T>();
        if (slot >= _enabledLists.size()) {
            _enabledLists.resize(slot + 1);
        }
        if (!_enabledLists[slot]) {
            _enabledLists[slot] = std::make_unique<TypedEnabledList<T>>();
        }
        auto& list = static_cast<TypedEnabledList<T>&>(*_enabledLists[slot]);
        if (list.Stale) {
            Refill(list);
        } else {
            list.Settle();
        }
        return list.Items;
    }
    // Moves on whenever a component joins the list of enabled components of type T (it is
    // enabled, or the list is refilled), so that what is derived from the members can be kept
    // while they only leave.
    template <typename T> std::uint64_t EnabledJoins() {
        EnabledComponents<T>();
        return _enabledLists[EnabledListSlot<T>()]->Joins;
    }
    // Moves on whenever a component is added or marked destroyed, or an object is placed,
    // moved or removed, so that what is derived from the hierarchy can be kept until then.
    std::uint64_t StructureVersion() const { return _structureVersion; }
    // An active object by name, or by "/"-separated path from a root (see ObjectPath.h).
    SceneObject* Find(const std::string& nameOrPath);

private:
    friend class SceneLoader;
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class Resources;
    friend class FrameHook;

    std::shared_ptr<ResourceRequest> LoadResourceAsync(const std::string& name, bool sprite);
    // Component life: Awake once, then OnEnable/OnDisable as the component and its object
    // become active and enabled or stop being so.
    void Activate(Component& component);
    void Deactivate(Component& component);
    void OnActiveChanged(SceneObject& object, bool wasActive);
    // Runs a component callback; an error goes to the console log.
    void Call(Component& component, void (*callback)(Component&));
    struct PendingResource {
        std::shared_ptr<ResourceRequest> Request;
        std::string Name;
        bool Sprite;
        int Frame;
    };

    // One list per component type asked for, one per frame callback and one of components
    // waiting to start. A component joins at its place in hierarchy order; one leaving is noted
    // by address and taken out when the list is next read or a component is freed, so that one
    // leaving from its destructor is found and a frame of many departures compacts a list once.
    class EnabledList {
    public:
        virtual ~EnabledList() = default;
        virtual bool Matches(Component& component) const = 0;
        // Appends component if it matches.
        virtual void Add(Component& component) = 0;
        // Puts a matching component at its place; every object listed is numbered in this epoch.
        virtual void Insert(Component& component) = 0;
        void Withdraw(const Component& component) { Leaving.push_back(&component); }
        // Takes out the components that left.
        virtual void Settle() = 0;
        void Clear() {
            Owners.clear();
            Leaving.clear();
            ClearItems();
        }
        std::vector<const Component*> Owners;
        std::vector<const Component*> Leaving;
        bool Stale = true;
        std::uint64_t Joins = 0;

    private:
        virtual void ClearItems() = 0;
    };
    template <typename T> class TypedEnabledList : public EnabledList {
    public:
        // Whether a type matches is asked whenever a component is enabled, of every list; the
        // answer is kept per dynamic type, as a cast that fails compares type names.
        bool Matches(Component& component) const override {
            const std::type_info* type = &typeid(component);
            for (const auto& [known, matches] : _matches) {
                if (known == type) {
                    return matches;
                }
            }
            const bool matches = Cast(component) != nullptr;
            _matches.emplace_back(type, matches);
            return matches;
        }
        void Add(Component& component) override {
            if (Matches(component)) {
                Items.push_back(Convert(component));
                Owners.push_back(&component);
                ++Joins;
            }
        }
        // A leaving entry still exists (lists settle whenever a component is freed), so the
        // search may pass it; one that comes back before the list settled simply stays.
        void Insert(Component& component) override {
            if (const auto back = std::remove(Leaving.begin(), Leaving.end(), &component);
                back != Leaving.end()) {
                Leaving.erase(back, Leaving.end());
                return;
            }
            T* match = Convert(component);
            const auto at = std::upper_bound(
                Owners.begin(), Owners.end(), &component,
                [](const Component* a, const Component* b) { return Engine::ComesBefore(*a, *b); });
            const auto index = static_cast<std::size_t>(at - Owners.begin());
            if (Running && !Running->Detached && index < Running->Next) {
                ++Running->Next;
            }
            Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(index), match);
            Owners.insert(at, &component);
            ++Joins;
        }
        void Settle() override {
            if (Leaving.empty()) {
                return;
            }
            DetachPass();
            std::sort(Leaving.begin(), Leaving.end());
            const auto left = [this](const Component* owner) {
                return Leaving.size() <= 4 ? std::find(Leaving.begin(), Leaving.end(), owner) != Leaving.end()
                                           : std::binary_search(Leaving.begin(), Leaving.end(), owner);
            };
            std::size_t kept = 0;
            for (std::size_t i = 0; i < Owners.size(); ++i) {
                if (!left(Owners[i])) {
                    Owners[kept] = Owners[i];
                    Items[kept] = Items[i];
                    ++kept;
                }
            }
            Owners.resize(kept);
            Items.resize(kept);
            Leaving.clear();
        }
        std::vector<T*> Items;

        // A walk over Items in place: the index of the next item, kept right while components
        // join. Should the list be refilled or compacted meanwhile (a frame run from inside a
        // callback), the walk goes on over a copy of the items it had left.
        struct Pass {
            std::size_t Next = 0;
            bool Detached = false;
            std::vector<T*> Left;
        };
        Pass* Running = nullptr;
        void DetachPass() {
            if (Running && !Running->Detached) {
                Running->Left.assign(Items.begin() + static_cast<std::ptrdiff_t>(Running->Next), Items.end());
                Running->Detached = true;
            }
        }

    private:
        virtual T* Cast(Component& component) const { return dynamic_cast<T*>(&component); }
        // A component known to match.
        static T* Convert(Component& component) {
            if constexpr (std::is_base_of_v<Component, T>) {
                return static_cast<T*>(&component);
            } else {
                return dynamic_cast<T*>(&component);
            }
        }
        mutable std::vector<std::pair<const std::type_info*, bool>> _matches;
        void ClearItems() override {
            DetachPass();
            Items.clear();
        }
    };
    // The components whose frame callback is not known to be empty.
    class CallbackList final : public TypedEnabledList<Component> {
    public:
        explicit CallbackList(std::uint8_t empty) : Empty(empty) {}
        const std::uint8_t Empty;
        bool Matches(Component& component) const override { return Cast(component) != nullptr; }

    private:
        Component* Cast(Component& component) const override {
            return &component == component._owner->_transform || (component._emptyCallbacks & Empty)
                       ? nullptr
                       : &component;
        }
    };
    // The components that have not started yet.
    class StartList final : public TypedEnabledList<Component> {
    public:
        bool Matches(Component& component) const override { return Cast(component) != nullptr; }

    private:
        Component* Cast(Component& component) const override {
            return &component == component._owner->_transform || component._started ? nullptr : &component;
        }
    };
    // Scene and hierarchy order of two listed components, by their objects' numbers.
    static bool ComesBefore(const Component& a, const Component& b);
    static std::size_t NextEnabledListSlot();
    template <typename T> static std::size_t EnabledListSlot() {
        static const std::size_t slot = NextEnabledListSlot();
        return slot;
    }
    void Refill(EnabledList& list);
    template <typename Action> void ForEachList(Action&& action);
    void List(Component& component);
    void Unlist(const Component& component);
    // The base callback ran: the component leaves that callback's list.
    void CallbackFoundEmpty(Component& component, std::uint8_t empty);
    // Components were freed: no list may keep their addresses.
    void SettleLists();
    // Objects were placed or moved: every list is refilled in the new order when next read.
    void Reordered();

    std::vector<Scene*> AllScenes();
    void CompleteSceneLoad();
    void BringToLife(SceneObject& object);
    void MarkLive(SceneObject& object);
    void Wake(SceneObject& object);
    void ForEachObject(const std::function<void(SceneObject&)>& action);
    // Of the components taken before a callback ran, those that still exist after the removals
    // counted since `removals`.
    template <typename Pass>
    void ForEachStillThere(const std::vector<Component*>& taken, std::uint64_t removals, Pass&& pass);
    void StartComponents();
    // Runs callback on every started, active and enabled component of the list.
    void RunCallbacks(CallbackList& list, void (*callback)(Component&));
    FrameHookList& HooksOf(FrameStage stage) { return _hooks[static_cast<std::size_t>(stage)]; }
    void RunHooks(FrameStage stage);
    void CompleteResources();
    void RemoveDestroyed();
    void TearDown(SceneObject& object);
    void Pause(bool paused);
    void Pace();
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void AttachRoot(Scene& scene, std::unique_ptr<SceneObject> object);
    SceneObject& PlaceInstance(std::unique_ptr<SceneObject> object, Transform* parent);

    EngineOptions _options;
    VirtualClock _virtualClock;
    std::optional<ScopedInstall<IClock>> _clockScope;
    FrameWorkQueue _workQueue;
    ScopedInstall<IWorkQueue> _queueScope;
    // Made once the engine is built, and ended once its objects are gone.
    std::optional<ScopedInstall<Engine>> _installation;
    ComponentRegistry _registry;
    SceneTemplateCache _templates;
    InputState _input;

    DateTime _startUtc;
    DateTime _frameStartUtc;
    TimeSpan _engineTime;
    TimeSpan _deltaTime;
    int _frameCount = 0;
    bool _quitRequested = false;
    bool _paused = false;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::optional<std::string> _pendingScene;
    Event<Scene&, LoadSceneMode> _sceneLoaded;
    std::vector<Handle<SceneObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    std::vector<PendingResource> _pendingResources;
    std::array<FrameHookList, 5> _hooks;
    // Lets a hook tell whether its engine is still there.
    std::shared_ptr<const void> _life = std::make_shared<int>(0);
    std::vector<std::unique_ptr<EnabledList>> _enabledLists;
    std::uint64_t _structureVersion = 0;
    // Moves on whenever objects are placed or moved; objects are numbered in hierarchy order
    // for the lists in each epoch.
    std::uint64_t _hierarchyEpoch = 1;
    CallbackList _updates{Component::EmptyUpdate}, _lateUpdates{Component::EmptyLateUpdate},
        _guis{Component::EmptyGui};
    StartList _starts;
    // Counts the removals of destroyed objects and components, after which a pointer taken
    // earlier in the frame may dangle.
    std::uint64_t _removals = 0;
};

template <> inline constexpr bool IsInstalledService<Engine> = true;

// The current engine's objects.
inline SceneObject& CreateObject(std::string name, Transform* parent = nullptr) {
    return Engine::Current().CreateObject(std::move(name), parent);
}
inline SceneObject& Instantiate(const SceneTemplate& original, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline SceneObject& Instantiate(const SceneTemplate& original, Vector3 position, Quaternion rotation,
                                Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(SceneObject& object) {
    Engine::Current().Destroy(object);
}
inline void Destroy(Component& component) {
    Engine::Current().Destroy(component);
}
inline void DontDestroyOnLoad(SceneObject& object) {
    Engine::Current().DontDestroyOnLoad(object);
}
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <typename T> T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}

} // namespace vanta
