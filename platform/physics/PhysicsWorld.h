#pragma once
// The physics step of one engine: finds the overlapping collider pairs and raises
// OnTriggerEnter/Stay/Exit or OnCollisionEnter/Stay/Exit on the components of both objects
// (and of the body's object when the body sits on an ancestor). Contacts are reported in the
// creation order of their colliders, so runs repeat exactly. Disabled components hear them too,
// so that a handler may switch itself back on. A collider that is disabled,
// deactivated or destroyed while in contact ends its contacts at once, while both sides exist.
#include "Collider.h"
#include "ColliderIndex.h"
#include "platform/core/Event.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace vanta {

class Engine;

class PhysicsWorld {
public:
    // Runs Step at the engine's physics stage until destroyed; destroy it before the engine.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world running on engine, or nullptr.
    static PhysicsWorld* Of(const Engine& engine);

    void Step();

    struct Pair {
        Collider* A; // the one created first
        Collider* B;
        bool Trigger;
    };
    // The pairs that overlap now and report, in creation order.
    std::vector<Pair> FindContacts() const;

    bool InContact(const Collider& a, const Collider& b) const;
    std::size_t ContactCount() const { return _contacts.size(); }
    void EndContacts(Collider& collider);

private:
    enum class Phase { Enter, Stay, Exit };
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Contact {
        Handle<Collider> A;
        Handle<Collider> B;
        bool Trigger;
    };
    static Key KeyOf(const Collider& a, const Collider& b);
    static void Raise(Collider& a, Collider& b, bool trigger, Phase phase);
    // Forgets the contacts the predicate picks, then raises their exits.
    void EndContactsWhere(const std::function<bool(const Key&, const Contact&)>& ends);
    static void Deliver(Collider& self, Collider& other, bool trigger, Phase phase);

    Engine& _engine;
    FrameHook _hook;
    // Kept across steps; FindContacts only refreshes it.
    mutable ColliderIndex _index;
    std::map<Key, Contact> _contacts;
};

} // namespace vanta
