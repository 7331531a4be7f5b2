/*
 * Turns overlapping colliders into enter, stay and exit callbacks, once per physics stage of the
 * engine. Each step gathers the reporting pairs with FindContacts, ends the remembered contacts
 * that are gone or changed kind, then raises Enter or Stay for the rest through Raise and Deliver.
 * The contact map is the state carried from step to step, keyed by the creation order of both
 * colliders. Callbacks run in the middle of this work and may destroy or disable things, so
 * handles are checked again between calls.
 */
#include "PhysicsWorld.h"

#include "Collision.h"
#include "Rigidbody.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace vanta {

namespace {

// Built on first use, so a world made during static initialisation still finds it ready.
std::vector<std::pair<const Engine*, PhysicsWorld*>>& Worlds() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> worlds;
    return worlds;
}

bool Participates(const Collider& collider) {
    return collider.IsActiveAndEnabled() && !collider.IsDestroyRequested() &&
           !collider.GetSceneObject().IsDestroyRequested();
}

// The placement is the collider's own, which holds while the step only reads.
struct Entry {
    Collider* collider;
    const Collider::Placement* placed;
    Rigidbody* body;
};

// Whether the pair reports at all, and as which kind.
bool Reports(const Entry& a, const Entry& b, bool& trigger) {
    if (&a.collider->GetSceneObject() == &b.collider->GetSceneObject()) {
        return false;
    }
    if (a.body && a.body == b.body) {
        return false;
    }
    // One trigger side makes the whole pair a trigger. A kinematic body touching a still wall
    // therefore reports when either collider is a trigger, and not at all otherwise, since a
    // collision needs a body that is not kinematic.
    trigger = a.collider->IsTrigger() || b.collider->IsTrigger();
    if (trigger) {
        return a.body || b.body;
    }
    return (a.body && !a.body->IsKinematic()) || (b.body && !b.body->IsKinematic());
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    Worlds().emplace_back(&engine, this);
    _hook = engine.AddFrameHook(FrameStage::Physics, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook goes first because its callback captures this; the world then leaves the list so
    // that Of no longer finds it.
    _hook.Reset();
    auto& worlds = Worlds();
    worlds.erase(std::remove_if(worlds.begin(), worlds.end(),
                                [this](const auto& entry) { return entry.second == this; }),
                 worlds.end());
}

PhysicsWorld* PhysicsWorld::Of(const Engine& engine) {
    for (const auto& [owner, world] : Worlds()) {
        if (owner == &engine) {
            return world;
        }
    }
    return nullptr;
}

PhysicsWorld::Key PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    // The lower order comes first, so orders 7 and 3 give (3, 7) whichever way round they are
    // passed. minmax yields a pair of references, which the return type copies into values before
    // they can dangle.
    return std::minmax(a.CreationOrder(), b.CreationOrder());
}

std::vector<PhysicsWorld::Pair> PhysicsWorld::FindContacts() const {
    // Only a pair with a body on at least one side reports, so each collider on a body is tested
    // against the other bodied ones and against the still colliders near it, which the index
    // finds along the track; the many still ones are never tested among themselves.
    std::vector<Pair> pairs;
    std::vector<Entry> bodied;
    // The second attempt runs only when a collider listed as bodied turned out to have no body,
    // which makes the index rebuild its lists. Two is the limit, so the loop ends even if that
    // happens again; such an entry is then tested with a null body.
    for (int attempt = 0; attempt < 2; ++attempt) {
        _index.Refresh(_engine);
        bodied.clear();
        bool bodyGone = false;
        for (const Handle<Collider>& handle : _index.Bodied()) {
            Collider* collider = handle.Get();
            if (!collider || !Participates(*collider)) {
                continue;
            }
            Rigidbody* body = collider->AttachedRigidbody();
            bodyGone = bodyGone || !body;
            bodied.push_back({collider, &collider->WorldPlacement(), body});
        }
        if (!bodyGone) {
            break;
        }
        // A body went from under a collider, which is still now.
        _index.Invalidate();
    }
    if (bodied.empty()) {
        return pairs;
    }
    auto test = [&pairs](const Entry& x, const Entry& y) {
        bool trigger = false;
        // Cheapest test first: the boxes, then the reporting rules, and the exact shapes only for
        // pairs that pass both.
        if (!x.placed->Box.Intersects(y.placed->Box) || !Reports(x, y, trigger) ||
            !Overlaps(x.placed->Shape, y.placed->Shape)) {
            return;
        }
        Collider* a = x.collider;
        Collider* b = y.collider;
        if (b->CreationOrder() < a->CreationOrder()) {
            std::swap(a, b);
        }
        pairs.push_back({a, b, trigger});
    };
    for (std::size_t i = 0; i < bodied.size(); ++i) {
        // Starting at i + 1 tests each bodied pair once and no collider against itself.
        for (std::size_t j = i + 1; j < bodied.size(); ++j) {
            test(bodied[i], bodied[j]);
        }
    }
    for (const Entry& moving : bodied) {
        _index.ForEachStillNear(moving.placed->Box, [&](const ColliderIndex::Still& still) {
            Collider* collider = still.Life.Get();
            if (collider && Participates(*collider)) {
                // The null body leaves it to the moving side to decide whether the pair reports.
                test(moving, {collider, &collider->WorldPlacement(), nullptr});
            }
        });
    }
    // Pairs come out in index order, bodied ones first; sorting by key makes the callback order
    // independent of how the index stores them.
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return KeyOf(*x.A, *x.B) < KeyOf(*y.A, *y.B); });
    return pairs;
}

void PhysicsWorld::Step() {
    std::vector<Pair> found = FindContacts();
    std::map<Key, bool> now;
    for (const Pair& pair : found) {
        now.emplace(KeyOf(*pair.A, *pair.B), pair.Trigger);
    }
    // Exits come before any Enter or Stay of the step. A pair that turned from collision to
    // trigger is ended here as a collision, so the loop below no longer finds it and enters it as
    // a trigger.
    EndContactsWhere([&now](const Key& key, const Contact& contact) {
        auto match = now.find(key);
        return match == now.end() || match->second != contact.Trigger;
    });
    for (const Pair& pair : found) {
        Handle<Collider> a(pair.A), b(pair.B);
        // An earlier callback of this step may have switched either side off.
        if (!a || !b || !Participates(*a) || !Participates(*b)) {
            continue;
        }
        Key key = KeyOf(*a, *b);
        if (_contacts.count(key)) {
            Raise(*a, *b, pair.Trigger, Phase::Stay);
        } else {
            // Recorded before the callbacks, so that a handler that disables a collider finds this
            // contact to end and InContact already answers true.
            _contacts.emplace(key, Contact{a, b, pair.Trigger});
            Raise(*a, *b, pair.Trigger, Phase::Enter);
        }
    }
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    return _contacts.count(KeyOf(a, b)) > 0;
}

void PhysicsWorld::EndContacts(Collider& collider) {
    EndContactsWhere([&collider](const Key&, const Contact& contact) {
        return contact.A.Get() == &collider || contact.B.Get() == &collider;
    });
}

void PhysicsWorld::EndContactsWhere(const std::function<bool(const Key&, const Contact&)>& ends) {
    // Erasing returns the next iterator, and the copies keep the map's key order for the exits
    // below.
    std::vector<Contact> ended;
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (ends(it->first, it->second)) {
            ended.push_back(it->second);
            it = _contacts.erase(it);
        } else {
            ++it;
        }
    }
    // Raised after the map settled, since an exit callback may end or start contacts itself.
    for (const Contact& contact : ended) {
        // A contact with a side already gone is forgotten without an exit.
        if (contact.A && contact.B) {
            Raise(*contact.A, *contact.B, contact.Trigger, Phase::Exit);
        }
    }
}

void PhysicsWorld::Raise(Collider& a, Collider& b, bool trigger, Phase phase) {
    // Taken before the first delivery, whose handlers may destroy either collider; the second side
    // then hears nothing.
    Handle<Collider> first(a), second(b);
    Deliver(a, b, trigger, phase);
    if (first && second) {
        Deliver(b, a, trigger, phase);
    }
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, bool trigger, Phase phase) {
    std::vector<SceneObject*> receivers{&self.GetSceneObject()};
    // For a collider on a child of the body's object, the child's components hear first and the
    // body's object second. When both are the same object it is listed once, so no component hears
    // twice.
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->GetSceneObject() != receivers.front()) {
        receivers.push_back(&body->GetSceneObject());
    }
    // A snapshot, since handlers may add or remove components while it is walked. Components added
    // meanwhile do not hear this event, and removed ones are skipped through their handles.
    std::vector<Handle<Component>> targets;
    for (SceneObject* object : receivers) {
        for (const auto& component : object->Components()) {
            targets.emplace_back(component.get());
        }
    }
    Handle<Collider> otherHandle(other);
    for (const auto& handle : targets) {
        Component* component = handle.Get();
        if (!component || component->IsDestroyRequested() || !otherHandle) {
            continue;
        }
        // Caught per component, so one throwing handler is logged and the others still hear the
        // event.
        try {
            if (trigger) {
                switch (phase) {
                case Phase::Enter:
                    component->OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    component->OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    component->OnTriggerExit(other);
                    break;
                }
            } else {
                Collision collision(other);
                switch (phase) {
                case Phase::Enter:
                    component->OnCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    component->OnCollisionStay(collision);
                    break;
                case Phase::Exit:
                    component->OnCollisionExit(collision);
                    break;
                }
            }
        } catch (...) {
            ConsoleLog::LogException(std::current_exception());
        }
    }
}

} // namespace vanta
