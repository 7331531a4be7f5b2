#pragma once
// An engine on the null front over the test scenes under tests/game/data, with the game's
// components and a few probes registered, an in-memory store and the console log captured.
#include "StoreFixture.h"
#include "game/composition/CompositionComponents.h"
#include "game/composition/DIService.h"
#include "game/context/AddToDIContainerAttribute.h"
#include "game/context/IInjected.h"
#include "game/materials/MaterialComponents.h"
#include "game/race/RaceComponents.h"
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

// Names of the objects whose probes were injected, in injection order.
inline std::vector<std::string>& Injections() {
    static std::vector<std::string> injections;
    return injections;
}

class Probe : public vanta::Component, public IInjected {
public:
    ::InjectionOrder InjectionOrder() const override { return _order; }
    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override {
        Injections().push_back(GetSceneObject().Name());
        Scope = injectionScope;
        Extra = extraData;
        OnInject(*injectionScope);
    }
    virtual void OnInject(vanta::DiContainer&) {}

    std::shared_ptr<vanta::DiContainer> Scope;
    IExtraDataPtr Extra;
    ::InjectionOrder _order = ::InjectionOrder::DefaultOrder;

    static constexpr auto Fields = std::tuple{vanta::Field("_order", &Probe::_order)};
};

class MarkedProbe : public Probe, public AddToDIContainerAttribute<false> {};
class GlobalMarkedProbe : public Probe, public AddToDIContainerAttribute<true> {};

// Resolves the scene's marked probe, like a screen asking for a scene component.
class Consumer : public Probe {
public:
    void OnInject(vanta::DiContainer& scope) override { Found = scope.Resolve<MarkedProbe>().get(); }
    MarkedProbe* Found = nullptr;
};

// Leaves its scene from Inject, as the lobby does.
class ContextChanger : public Probe {
public:
    void OnInject(vanta::DiContainer& scope) override {
        scope.Resolve<IDIService>()->ChangeContext("Game", nullptr, _target);
    }
    std::string _target;
    static constexpr auto Fields =
        std::tuple{vanta::Field("_order", &Probe::_order), vanta::Field("_target", &ContextChanger::_target)};
};

class FailingProbe : public Probe {
public:
    void OnInject(vanta::DiContainer&) override { throw vanta::InvalidOperationError("inject failed"); }
};

class SceneTest : public StoreTest {
protected:
    SceneTest() {
        Injections().clear();
        vanta::EngineOptions options;
        options.AssetsDirectory = GAME_TEST_DATA;
        options.Front = &Front;
        Engine = std::make_unique<vanta::Engine>(options);
        RegisterCompositionComponents(Engine->Components());
        RegisterMaterialComponents(Engine->Components());
        RegisterRaceComponents(Engine->Components());
        Engine->Components().Register<Probe>("Probe");
        Engine->Components().Register<MarkedProbe>("MarkedProbe");
        Engine->Components().Register<GlobalMarkedProbe>("GlobalMarkedProbe");
        Engine->Components().Register<Consumer>("Consumer");
        Engine->Components().Register<ContextChanger>("ContextChanger");
        Engine->Components().Register<FailingProbe>("FailingProbe");
    }
    ~SceneTest() override { Engine.reset(); }

    // Loads a scene and runs the frame that completes the load.
    void Load(const std::string& name) {
        Engine->LoadScene(name);
        Engine->Frame();
    }
    template <typename T> T& Find(const std::string& objectName) {
        for (T* component : Engine->FindObjectsOfType<T>(true)) {
            if (component->GetSceneObject().Name() == objectName) {
                return *component;
            }
        }
        throw vanta::KeyNotFoundError("no " + objectName);
    }
    DIService& Root() { return Find<DIService>("Composition"); }

    vanta::NullFront Front;
    std::unique_ptr<vanta::Engine> Engine;
};
