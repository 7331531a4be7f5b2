#pragma once
// An engine on the null front over tests/game/ui/data with the UI, physics, render and UI-base
// components, an event system, a physics world, an in-memory store and the console log captured.
#include "game/ui/UiBaseComponents.h"
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"
#include "platform/host/PlatformHost.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RegisterUiComponents.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

class UiBaseTest : public ::testing::Test {
protected:
    UiBaseTest()
        : Front(vanta::ScreenMetrics::Portrait(1080, 1920)), Store(vanta::KeyValueStore::OpenInMemory()),
          _prefs(*Store) {
        vanta::EngineOptions options;
        options.AssetsDirectory = UI_TEST_DATA;
        options.Front = &Front;
        Host = std::make_unique<vanta::PlatformHost>(options);
        Engine = &Host->Engine();
        Events = &Host->Events();
        Physics = &Host->Physics();
        vanta::ui::RegisterUiComponents(Engine->Components());
        vanta::RegisterPhysicsComponents(Engine->Components());
        vanta::RegisterRenderComponents(Engine->Components());
        RegisterUiBaseComponents(Engine->Components());
    }
    // Before the prefs go, as objects may save while they are destroyed.
    ~UiBaseTest() override { Host.reset(); }

    void Load(const std::string& name) {
        Engine->LoadScene(name);
        Engine->Frame();
        ASSERT_TRUE(Logged.empty()) << Logged.front();
    }
    vanta::SceneObject& Object(const std::string& path) {
        vanta::SceneObject* found = Engine->Find(path);
        if (!found) {
            throw vanta::KeyNotFoundError("no object " + path);
        }
        return *found;
    }
    template <typename T> T& Get(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) {
            throw vanta::KeyNotFoundError("no component on " + path);
        }
        return *component;
    }

    std::vector<std::string> Logged;
    vanta::testing::LogCapture Log{vanta::testing::LogCapture::Into(Logged)};
    vanta::NullFront Front;
    std::unique_ptr<vanta::KeyValueStore> Store;
    std::unique_ptr<vanta::PlatformHost> Host;
    vanta::Engine* Engine = nullptr;
    vanta::ui::EventSystem* Events = nullptr;
    vanta::PhysicsWorld* Physics = nullptr;

private:
    vanta::ScopedInstall<vanta::KeyValueStore> _prefs;
};
