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
#include "IFront.h"
#include "Input.h"
#include "Resources.h"
#include "Scene.h"
#include "SceneObject.h"
#include "SceneTemplate.h"
#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/WorkQueue.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

struct EngineOptions {
    // Holds scenes/, templates/ and the resources.
    std::filesystem::path AssetsDirectory;
    // Not owned; without one the input stays idle.
    IFront* Front = nullptr;
    // A virtual clock advanced by FrameStep each frame (headless runs, tests); otherwise the
    // system clock, paced to Application::TargetFrameRate().
    bool UseVirtualClock = true;
    // Rounded up from 1/60 s, so that sixty frames reach a whole second rather than fall 4 us short.
    TimeSpan FrameStep = TimeSpan::FromTicks(TimeSpan::TicksPerSecond / 60 + 1);
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    // Destroys every object (OnDisable, OnDestroy) and uninstalls the engine, its clock and queue.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws InvalidOperationError when no engine exists.
    static Engine& Current();
    static bool HasCurrent();

    ComponentRegistry& Components() { return _registry; }
    SceneTemplateCache& Templates() { return _templates; }
    FrameWorkQueue& WorkQueue() { return _workQueue; }
    InputState& Input() { return _input; }
    const std::filesystem::path& AssetsDirectory() const { return _options.AssetsDirectory; }

    // Runs one frame.
    void Frame();
    void RunFrames(int count);
    // Runs frames until Quit is asked for or, with a limit, engine time reaches it.
    void Run(std::optional<TimeSpan> limit = std::nullopt);
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Called at its stage of every frame while the returned hook lives.
    FrameHook AddFrameHook(FrameStage stage, std::function<void()> hook);

    // Time, in seconds.
    float EngineTime() const { return static_cast<float>(_engineTime.TotalSeconds()); }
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
    // An active object by name, or by "/"-separated path from a root.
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

    std::vector<Scene*> AllScenes();
    void CompleteSceneLoad();
    void BringToLife(SceneObject& object);
    void MarkLive(SceneObject& object);
    void Wake(SceneObject& object);
    void ForEachObject(const std::function<void(SceneObject&)>& action);
    void StartComponents();
    // Runs callback on every started, active and enabled component.
    void RunCallbacks(void (*callback)(Component&));
    Event<>& HooksOf(FrameStage stage) { return _hooks[static_cast<std::size_t>(stage)]; }
    void RunHooks(FrameStage stage) { HooksOf(stage).Invoke(); }
    void CompleteResources();
    void RemoveDestroyed();
    void TearDown(SceneObject& object);
    void Pause(bool paused);
    void Pace();
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void AttachRoot(Scene& scene, std::unique_ptr<SceneObject> object);
    SceneObject& PlaceInstance(std::unique_ptr<SceneObject> object, Transform* parent);

    EngineOptions _options;
    Engine* _previous;
    VirtualClock _virtualClock;
    std::optional<ScopedClock> _clockScope;
    FrameWorkQueue _workQueue;
    ScopedWorkQueue _queueScope;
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
    std::array<Event<>, 5> _hooks;
    // Lets a hook tell whether its engine is still there.
    std::shared_ptr<const void> _life = std::make_shared<int>(0);
};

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
