/*
 * Gives physics tests an engine, a physics world and one shared list of contact lines to assert
 * on. PhysicsTest builds the engine on its own Front and then the world on that engine. Load or
 * Make fills the scene, and as callbacks arrive each ContactLog turns them into lines in
 * Contacts(). A test collects them through TakeContacts, which also empties the list so that the
 * next step starts from nothing.
 */
#pragma once
// An engine on the null front with a physics world, and a component that writes down every
// contact callback it receives as "Self.Callback(Other)".
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vanta::testing {

// The list is a static inside an inline function, so the test files that include this header share
// one list and it outlives each test. Code that starts a new run has to clear it first.
inline std::vector<std::string>& Contacts() {
    static std::vector<std::string> contacts;
    return contacts;
}

class ContactLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(Collision& c) override { Note("CollisionEnter", c.GetCollider()); }
    void OnCollisionStay(Collision& c) override { Note("CollisionStay", c.GetCollider()); }
    void OnCollisionExit(Collision& c) override { Note("CollisionExit", c.GetCollider()); }
    void Note(const std::string& what, Collider& other) {
        Contacts().push_back(Name() + "." + what + "(" + other.Name() + ")");
    }
    // Only here to show that a scene can refer to a collider of any kind.
    Handle<Collider> _watch;
    static constexpr auto Fields = std::tuple{Field("_watch", &ContactLog::_watch)};
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Contacts().clear();
        EngineOptions options;
        options.AssetsDirectory = PHYSICS_TEST_DATA;
        options.Front = &Front;
        engine = std::make_unique<Engine>(options);
        RegisterPhysicsComponents(engine->Components());
        engine->Components().Register<ContactLog>("ContactLog");
        world = std::make_unique<PhysicsWorld>(*engine);
    }
    // The world was built on the engine, so it goes first. The engine then goes while Front, whose
    // address it was given, still exists.
    ~PhysicsTest() override {
        world.reset();
        engine.reset();
    }
    void Load(const std::string& name) {
        engine->LoadScene(name);
        engine->Frame();
    }
    static std::vector<std::string> TakeContacts() {
        auto taken = Contacts();
        Contacts().clear();
        return taken;
    }
    // The object has no collider or body yet; the test adds those. Contact lines will use the name
    // given here.
    SceneObject& Make(const std::string& name, Vector3 position) {
        SceneObject& object = engine->CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<ContactLog>();
        return object;
    }

    LogCapture Quiet{LogCapture::Discard()};
    NullFront Front;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;
};

} // namespace vanta::testing
