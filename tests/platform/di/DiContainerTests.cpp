/*
 * Checks a dependency container in which registrations say how to make a type and Resolve makes or
 * finds the object. Containers form a tree: a child looks in itself first and then in its parent,
 * and the lifestyle decides which container keeps the object. The helper types leave traces for
 * the tests, a shared Counter for constructions and a log for disposals. Each test builds its own
 * root, configures it and then resolves.
 */
#include "platform/di/DiContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vanta;
using ::testing::HasSubstr;

namespace {

struct Counter {
    int Created = 0;
};

struct Engine {
    // The parameter has been moved from by the time the body runs, so the count goes through the
    // member.
    explicit Engine(std::shared_ptr<Counter> counter) : Count(std::move(counter)) { ++Count->Created; }
    std::shared_ptr<Counter> Count;
    bool Loaded = false;
};

struct IWheel {
    virtual ~IWheel() = default;
    virtual int Size() const = 0;
};
struct IPart {
    virtual ~IPart() = default;
};
// IWheel is the second base and so normally sits at a different address from the whole object. A
// container that skipped the pointer adjustment would hand out a wrong IWheel.
struct Wheel : IPart, IWheel {
    int Size() const override { return 17; }
};

struct Car {
    Car(std::shared_ptr<Engine> engine, std::shared_ptr<IWheel> wheel) : TheEngine(engine), TheWheel(wheel) {}
    std::shared_ptr<Engine> TheEngine;
    std::shared_ptr<IWheel> TheWheel;
};

// Holds a reference to the test's log, so the log has to outlive every container that may dispose
// the object.
struct Tracked : IDisposable {
    Tracked(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Dispose() override { _log.push_back(_name); }
    std::vector<std::string>& _log;
    std::string _name;
};
// A separate type with the same behaviour, because registrations are told apart by type.
struct First : Tracked {
    using Tracked::Tracked;
};
struct Second : Tracked {
    using Tracked::Tracked;
};

std::shared_ptr<DiContainer> RootWithCounter(std::shared_ptr<Counter>& counter) {
    // The counter must exist before Configure, since registering a null instance throws.
    counter = std::make_shared<Counter>();
    auto root = DiContainer::CreateRoot();
    root->Configure([&](ContainerBuilder& b) { b.RegisterInstance(counter); });
    return root;
}

} // namespace

TEST(DiContainer, LifestylesDecideHowManyObjectsAreMade) {
    struct Case {
        Lifestyle lifestyle;
        bool sameInRoot; // two requests to the root
        bool sameAcross; // root versus a child
        int created;     // after root, root, child, child
    };
    // Four requests are made, two to each container. Transient makes an object for each of them
    // (4), Singleton one for the whole tree (1), and SingletonPerScope one for each container (2).
    for (auto c : {Case{Lifestyle::Transient, false, false, 4}, Case{Lifestyle::Singleton, true, true, 1},
                   Case{Lifestyle::SingletonPerScope, true, false, 2}}) {
        std::shared_ptr<Counter> counter;
        auto root = RootWithCounter(counter);
        root->Configure(
            [&](ContainerBuilder& b) { b.Register<Engine, Counter>().WithLifestyle(c.lifestyle); });
        auto child = root->CreateChild("Scene");
        auto r1 = root->Resolve<Engine>();
        auto r2 = root->Resolve<Engine>();
        auto c1 = child->Resolve<Engine>();
        auto c2 = child->Resolve<Engine>();
        EXPECT_EQ(r1 == r2, c.sameInRoot);
        EXPECT_EQ(r1 == c1, c.sameAcross);
        EXPECT_EQ(c1 == c2, c.lifestyle != Lifestyle::Transient);
        EXPECT_EQ(counter->Created, c.created);
    }
}

TEST(DiContainer, FactoryResolvesConstructorParametersAndInterfaceBindings) {
    auto root = DiContainer::CreateRoot();
    root->Configure([](ContainerBuilder& b) {
        b.Register<Counter>().Singleton();
        // The first type is the one to make, and those after it are the constructor parameters the
        // container resolves. Car does the same by hand in its factory.
        b.Register<Engine, Counter>().Singleton();
        b.Register<Wheel>().As<IWheel>().As<IPart>().Singleton();
        b.Register<Car>([](ResolveContext& c) {
            return std::make_shared<Car>(c.Resolve<Engine>(), c.Resolve<IWheel>());
        });
    });
    auto car = root->Resolve<Car>();
    EXPECT_EQ(car->TheEngine, root->Resolve<Engine>());
    EXPECT_EQ(car->TheWheel->Size(), 17);
    // Both interfaces reach the same object, at the right sub-object address.
    EXPECT_EQ(dynamic_cast<IPart*>(root->Resolve<IWheel>().get()), root->Resolve<IPart>().get());
    // As replaces the binding to the type itself.
    EXPECT_FALSE(root->IsRegistered<Wheel>());
}

TEST(DiContainer, InstancesAreHandedOutAsGivenAndLaterRegistrationWins) {
    auto root = DiContainer::CreateRoot();
    auto first = std::make_shared<Counter>();
    auto second = std::make_shared<Counter>();
    root->Configure([&](ContainerBuilder& b) { b.RegisterInstance(first); });
    EXPECT_EQ(root->Resolve<Counter>(), first);
    // The new registration replaces the first even though the type has already been resolved.
    root->Configure([&](ContainerBuilder& b) { b.RegisterInstance(second); });
    EXPECT_EQ(root->Resolve<Counter>(), second);
    EXPECT_THROW(root->Configure([](ContainerBuilder& b) { b.RegisterInstance(std::shared_ptr<Counter>()); }),
                 ArgumentNullError);
}

TEST(DiContainer, AfterCreationRunsOncePerNewObjectBeforeItIsHandedOut) {
    std::shared_ptr<Counter> counter;
    auto root = RootWithCounter(counter);
    int actions = 0;
    root->Configure([&](ContainerBuilder& b) {
        b.Register<Engine, Counter>().Singleton().OnCreated([&](Engine& e) {
            // The action sees the object before the caller does, so Loaded must still be false
            // here.
            EXPECT_FALSE(e.Loaded);
            e.Loaded = true;
            ++actions;
        });
    });
    EXPECT_TRUE(root->Resolve<Engine>()->Loaded);
    // This request finds the existing singleton, so the action must not run again.
    root->Resolve<Engine>();
    EXPECT_EQ(actions, 1);
}

TEST(DiContainer, ChildFallsBackToParentSharesItsSingletonsAndShadowsIt) {
    auto root = DiContainer::CreateRoot();
    auto rootCounter = std::make_shared<Counter>();
    root->Configure([&](ContainerBuilder& b) {
        b.RegisterInstance(rootCounter);
        b.Register<Engine, Counter>().Singleton();
    });
    auto child = root->CreateChild("Game");
    auto childCounter = std::make_shared<Counter>();
    // Hides the root's counter for requests to the child only; the root goes on returning its own.
    child->Configure([&](ContainerBuilder& b) { b.RegisterInstance(childCounter); });
    EXPECT_EQ(child->Name(), "Game");
    EXPECT_EQ(child->Resolve<Counter>(), childCounter);
    // A singleton of the root is built from the root's registrations, wherever it is first asked for.
    EXPECT_EQ(child->Resolve<Engine>()->Count, rootCounter);
    EXPECT_EQ(root->Resolve<Counter>(), rootCounter);
}

TEST(DiContainer, ScopeParameterReceivesTheCreatingContainer) {
    struct NeedsScope {
        explicit NeedsScope(std::shared_ptr<DiContainer> scope) : Scope(std::move(scope)) {}
        std::shared_ptr<DiContainer> Scope;
    };
    auto root = DiContainer::CreateRoot();
    // DiContainer is not registered here; the container passes itself. With one object per scope,
    // the child and the root each make their own and each object points back to its maker.
    root->Configure([](ContainerBuilder& b) { b.Register<NeedsScope, DiContainer>().SingletonPerScope(); });
    auto child = root->CreateChild("Scene");
    EXPECT_EQ(child->Resolve<NeedsScope>()->Scope, child);
    EXPECT_EQ(root->Resolve<NeedsScope>()->Scope, root);
    // The child's object holds the child in the same kind of cycle, so the child is disposed too.
    child->Dispose();
    root->Dispose(); // breaks the cycle root -> object -> root
}

TEST(DiContainer, ExtraDataReachesOnlyTheRequestedObject) {
    struct Labelled {
        std::string Label;
        std::shared_ptr<Labelled> Inner;
    };
    auto root = DiContainer::CreateRoot();
    root->Configure([](ContainerBuilder& b) {
        // The string is requested later without extra data, so "leaked" would mean that data from
        // the earlier request was still there.
        b.Register<std::string>([](ResolveContext& c) {
            return std::make_shared<std::string>(c.ExtraData().has_value() ? "leaked" : "none");
        });
        b.Register<Labelled>([](ResolveContext& c) {
            auto label = std::any_cast<std::string>(c.ExtraData());
            return std::make_shared<Labelled>(Labelled{label, nullptr});
        });
    });
    // The argument is made a std::string explicitly because any_cast matches the exact type, and a
    // plain literal would be stored as a pointer.
    EXPECT_EQ(root->Resolve<Labelled>(std::string("coin"))->Label, "coin");
    EXPECT_EQ(*root->Resolve<std::string>(), "none");
    // Without extra data the std::any is empty, and the factory's cast error must reach the caller
    // unchanged.
    EXPECT_THROW(root->Resolve<Labelled>(), std::bad_any_cast);
}

TEST(DiContainer, UnregisteredTypeFailsNamingTypeAndContainer) {
    auto root = DiContainer::CreateRoot();
    auto child = root->CreateChild("Lobby");
    try {
        // The search goes on to the root, but the message names the container that was asked.
        child->Resolve<Engine>();
        FAIL() << "expected a KeyNotFoundError";
    } catch (const KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "No registration for type 'Engine' in container 'Lobby'");
    }
    // A missing dependency names the dependency, not the requested type.
    root->Configure([](ContainerBuilder& b) { b.Register<Engine, Counter>(); });
    EXPECT_THAT([&] { root->Resolve<Engine>(); },
                ::testing::ThrowsMessage<KeyNotFoundError>(HasSubstr("'Counter'")));
}

namespace {
// Declared ahead because each constructor takes a pointer to the other type, which is the cycle
// tested below.
struct Ping;
struct Pong {
    explicit Pong(std::shared_ptr<Ping>) {}
};
struct Ping {
    explicit Ping(std::shared_ptr<Pong>) {}
};
} // namespace

TEST(DiContainer, DependencyCycleIsReportedAndContainerStaysUsable) {
    auto root = DiContainer::CreateRoot();
    root->Configure([](ContainerBuilder& b) {
        b.Register<Ping, Pong>().Singleton();
        b.Register<Pong, Ping>().Singleton();
        b.Register<Counter>().Singleton();
    });
    EXPECT_THAT([&] { root->Resolve<Ping>(); }, ::testing::ThrowsMessage<InvalidOperationError>(
                                                    "Circular dependency detected: Ping -> Pong -> Ping"));
    // A cycle through an after-creation action too, instead of a second singleton.
    auto child = root->CreateChild("Scene");
    child->Configure([&](ContainerBuilder& b) {
        b.Register<Engine, Counter>().SingletonPerScope().OnCreated(
            [&](Engine&) { child->Resolve<Engine>(); });
    });
    EXPECT_THROW(child->Resolve<Engine>(), InvalidOperationError);
    // The failed requests must leave no trace of types still being made, or later requests would
    // be reported as cycles.
    EXPECT_NE(root->Resolve<Counter>(), nullptr);
}

TEST(DiContainer, FailedCreationLeavesNoSingletonBehind) {
    std::shared_ptr<Counter> counter;
    auto root = RootWithCounter(counter);
    bool fail = true;
    root->Configure([&](ContainerBuilder& b) {
        // The action fails after the Engine is built. That object must be thrown away, so the
        // retry builds another one and the count reaches 2.
        b.Register<Engine, Counter>().Singleton().OnCreated([&](Engine&) {
            if (fail) {
                throw FormatError("bad");
            }
        });
    });
    EXPECT_THROW(root->Resolve<Engine>(), FormatError);
    fail = false;
    EXPECT_NE(root->Resolve<Engine>(), nullptr);
    EXPECT_EQ(counter->Created, 2);
}

TEST(DiContainer, DisposingChildDisposesWhatItOwnsNewestFirstAndEndsIt) {
    std::vector<std::string> log;
    auto root = DiContainer::CreateRoot();
    root->Configure([&](ContainerBuilder& b) {
        b.Register<First>([&](ResolveContext&) {
             return std::make_shared<First>(log, "root singleton");
         }).Singleton();
        // Registered in the root, yet each container that asks makes and owns its own object.
        b.Register<Second>([&](ResolveContext&) {
             return std::make_shared<Second>(log, "scoped");
         }).SingletonPerScope();
    });
    auto child = root->CreateChild("Game");
    // Created outside the container, which therefore does not own it: its name must not show up in
    // the log when the child is disposed.
    auto registered = std::make_shared<First>(log, "registered instance");
    auto grandChild = child->CreateChild("Popup");
    child->Configure([&](ContainerBuilder& b) {
        b.Register<Tracked>([&](ResolveContext&) {
             return std::make_shared<Tracked>(log, "child singleton");
         }).Singleton();
        b.RegisterInstance(registered);
    });
    // Returns the registered instance, which hides the root's First. The root's singleton is
    // therefore not made until the "Lobby" child asks for it near the end.
    child->Resolve<First>();
    child->Resolve<Tracked>();
    child->Resolve<Second>();
    grandChild->Resolve<Second>();
    // A weak pointer does not keep the object alive, so it can show that the container let go of
    // it.
    std::weak_ptr<Second> scoped = child->Resolve<Second>();

    child->Dispose();
    // One "scoped" entry is from the grandchild and one from the child. The child's singleton
    // comes last because it was made before the child's scoped object.
    EXPECT_EQ(log, (std::vector<std::string>{"scoped", "scoped", "child singleton"}));
    EXPECT_TRUE(grandChild->IsDisposed());
    EXPECT_TRUE(scoped.expired());
    EXPECT_THROW(child->Resolve<Tracked>(), ObjectDisposedError);
    EXPECT_THROW(grandChild->Resolve<Second>(), ObjectDisposedError);
    EXPECT_THROW(child->CreateChild("Again"), ObjectDisposedError);
    // Disposing again does nothing, so the log keeps its three entries.
    child->Dispose();
    EXPECT_EQ(log.size(), 3u);
    // The parent and its singleton go on.
    EXPECT_NE(root->CreateChild("Lobby")->Resolve<First>(), nullptr);
    root->Dispose();
    EXPECT_EQ(log.back(), "root singleton");
}

TEST(DiContainer, DynamicRegistrationAnswersRequestsForTheExactType) {
    auto root = DiContainer::CreateRoot();
    Wheel wheel;
    IWheel* asBase = &wheel;
    root->Configure([&](ContainerBuilder& b) {
        // typeid on a reference to a polymorphic object gives its real type, so the key is Wheel
        // although the pointer is an IWheel.
        b.RegisterDynamic(TypeKey(typeid(*asBase)), Lifestyle::Transient, [&](ResolveContext&) {
            // Not owned: the container hands out the object without keeping it alive.
            return std::shared_ptr<void>(std::shared_ptr<void>(), dynamic_cast<void*>(asBase));
        });
    });
    EXPECT_EQ(root->Resolve<Wheel>().get(), &wheel);
    // Only the exact key is bound; the interfaces of Wheel are not registered along with it.
    EXPECT_FALSE(root->IsRegistered<IWheel>());
}
