#pragma once
// An engine on the null front over the game's assets, whose scenes are the race test scenes
// (assets/scenes/tests), with physics, tweens, an in-memory store, the remote configuration
// and a scene container that registers and injects the loaded scene as the composition root does.
#include "game/context/IInjected.h"
#include "game/context/ObjectsFactory.h"
#include "game/meta/SkinsModel.h"
#include "game/models/CoinsModel.h"
#include "game/race/RaceComponents.h"
#include "game/services/ApplicationUpdatedService.h"
#include "game/services/RemoteConfigsService.h"
#include "game/services/SoundService.h"
#include "game/ui/ColliderHelper.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/backends/null/NullFront.h"
#include "platform/core/Cancellation.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Engine.h"
#include "platform/host/PlatformHost.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class RaceTest : public ::testing::Test {
protected:
    RaceTest()
        : Front(vanta::ScreenMetrics::Portrait(1080, 1920)), Store(vanta::KeyValueStore::OpenInMemory()),
          _prefs(*Store) {
        MakeAssets();
        vanta::EngineOptions options;
        options.AssetsDirectory = _assets;
        options.Front = &Front;
        Host = std::make_unique<vanta::PlatformHost>(options);
        Engine = &Host->Engine();
        auto& registry = Engine->Components();
        vanta::RegisterPhysicsComponents(registry);
        vanta::RegisterRenderComponents(registry);
        vanta::RegisterAnimationComponents(registry);
        // The finish line's helper; the rest of the UI base is not part of a race.
        registry.Register<ColliderHelper>("ColliderHelper");
        RegisterRaceComponents(registry);
        Configs = std::make_shared<RemoteConfigsService>(std::make_shared<ApplicationUpdatedService>());
    }
    ~RaceTest() override {
        // Ends what a test left running, as leaving the scene would, and lets the ticks of the
        // ended waits run so that nothing is left queued.
        Scene.Cancel();
        Engine->Frame();
        if (Scope) {
            Scope->Dispose();
        }
        Host.reset();
        std::filesystem::remove_all(_assets);
    }

    // Loads the scene, runs the frame that completes the load, then registers and injects it.
    void Load(const std::string& name) {
        if (Scope) {
            Scope->Dispose();
        }
        Engine->LoadScene(name);
        Engine->Frame();
        ASSERT_TRUE(Logged.empty()) << Logged.front();
        auto root = vanta::DiContainer::CreateRoot();
        root->Configure([this](vanta::ContainerBuilder& builder) {
            builder.RegisterInstance(Configs);
            // The car wears the active skin.
            builder.Register<CoinsModel>().Singleton();
            builder.Register<SkinsModel, CoinsModel, RemoteConfigsService>().Singleton().OnCreated(
                [](SkinsModel& model) { model.Load(); });
            builder.Register<GameSettingsModel>().Singleton();
            builder.Register<SoundService, GameSettingsModel>().Singleton();
        });
        Scope = root->CreateChild("Game");
        ObjectsFactory factory(root, Scope);
        auto components = Engine->FindObjectsOfType<vanta::Component>(true);
        for (vanta::Component* component : components) {
            factory.AddToContainer(*component);
        }
        for (vanta::Component* component : components) {
            if (dynamic_cast<IInjected*>(component)) {
                factory.InjectToComponent(*component, nullptr);
            }
        }
    }
    vanta::SceneObject& Object(const std::string& path) {
        for (const auto& root : Engine->ActiveScene().RootObjects()) {
            const auto slash = path.find('/');
            if (root->Name() != path.substr(0, slash)) {
                continue;
            }
            if (slash == std::string::npos) {
                return *root;
            }
            if (vanta::Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
                return found->GetSceneObject();
            }
        }
        throw vanta::KeyNotFoundError("no object " + path);
    }
    template <typename T> T& Get(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) {
            throw vanta::KeyNotFoundError("no such component on " + path);
        }
        return *component;
    }
    void Seconds(float seconds) { Engine->RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    std::vector<std::string> Logged;
    vanta::testing::LogCapture Log{vanta::testing::LogCapture::WithKindInto(Logged)};
    vanta::NullFront Front;
    std::unique_ptr<vanta::KeyValueStore> Store;
    std::unique_ptr<vanta::PlatformHost> Host;
    vanta::Engine* Engine = nullptr;
    std::shared_ptr<RemoteConfigsService> Configs;
    std::shared_ptr<vanta::DiContainer> Scope;
    vanta::CancellationTokenSource Scene;

private:
    // The game's templates and configuration with the race test scenes as the scenes folder.
    void MakeAssets() {
        const std::filesystem::path source = GAME_ASSETS;
        _assets = std::filesystem::temp_directory_path() /
                  ("carvella_race_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_assets);
        std::filesystem::create_directories(_assets);
        std::filesystem::create_directory_symlink(source / "templates", _assets / "templates");
        std::filesystem::create_directory_symlink(source / "scenes" / "tests", _assets / "scenes");
        std::filesystem::create_symlink(source / "config.json", _assets / "config.json");
    }

    vanta::ScopedInstall<vanta::KeyValueStore> _prefs;
    std::filesystem::path _assets;
};
