/*
 * Checks how a scene's objects factory creates things: instances of a template, plain objects
 * resolved from the container, and components added to an existing object. Extra data given by the
 * caller travels along on these routes, and components marked for the container are registered in
 * it. The fixture loads First and then clears Injections(), so the list holds only what the
 * factory caused.
 */
#include "SceneFixture.h"
#include "game/context/IdExtraData.h"
#include "game/context/SceneletEvents.h"

#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct Greeting {
    std::string Text;
};

class ObjectsFactoryTest : public SceneTest {
protected:
    // The root and the Early probe can be found only after Load, and the clearing comes last
    // because loading First fills the list with the scene's own probes.
    ObjectsFactoryTest() {
        Load("First");
        Factory = Root().ObjectsFactory();
        Scope = Find<Probe>("Early").Scope;
        Widget = Engine->Templates().Get("templates/Widget.json");
        Injections().clear();
    }
    std::shared_ptr<ObjectsFactory> Factory;
    std::shared_ptr<vanta::DiContainer> Scope;
    vanta::TemplateRef Widget;
};

// Gives "none" both for null extra data and for extra data of another type, since the cast yields
// null in either case.
std::string IdOf(const IExtraDataPtr& extra) {
    auto id = std::dynamic_pointer_cast<IdExtraData>(extra);
    return id ? id->Id : "none";
}

} // namespace

TEST_F(ObjectsFactoryTest, TemplateInstanceIsRegisteredAndInjectedWithItsExtraData) {
    auto& parent = vanta::CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The callback is asked per component and names the extra data after that component's object,
    // so the checks can tell which data went where.
    auto* created = Factory->CreateNewSceneObjectInstance<MarkedProbe>(
        Widget, &parent.GetTransform(), [](vanta::Component& component) {
            return std::make_shared<IdExtraData>(component.GetSceneObject().Name());
        });

    ASSERT_NE(created, nullptr);
    // Probes add their object's name, so two Widget entries mean two injected components on that
    // object. The child is injected before its parent.
    EXPECT_THAT(Injections(), ElementsAre("Inner", "Widget", "Widget"));
    EXPECT_EQ(IdOf(created->Extra), "Widget");
    EXPECT_EQ(IdOf(created->GetSceneObject()
                       .GetTransform()
                       .GetChild(0)
                       .GetSceneObject()
                       .GetComponent<Probe>()
                       ->Extra),
              "Inner");
    EXPECT_EQ(created->Scope, Scope);
    // Registered in the scene's container, replacing the scene's own marked probe.
    EXPECT_EQ(Scope->Resolve<MarkedProbe>().get(), created);
    // Under the parent, keeping the template's local placement.
    EXPECT_EQ(created->GetTransform().Parent(), &parent.GetTransform());
    // The parent stands at x = 10 and the template's local offset adds 1, giving 11.
    EXPECT_EQ(created->GetTransform().Position().x, 11);

    // This overload takes a position and rotation. Without a callback the components receive no
    // extra data, hence "none" below.
    auto& placed =
        Factory->CreateNewSceneObjectInstance(Widget, {5, 6, 7}, vanta::Quaternion(), nullptr, nullptr);
    EXPECT_EQ(placed.GetTransform().Position().z, 7);
    EXPECT_EQ(IdOf(placed.GetComponent<MarkedProbe>()->Extra), "none");
}

TEST_F(ObjectsFactoryTest, MissingTemplateIsANullArgument) {
    try {
        Factory->CreateNewSceneObjectInstance(nullptr, nullptr, nullptr);
        FAIL() << "expected an ArgumentNullError";
    } catch (const vanta::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "template");
    }
}

TEST_F(ObjectsFactoryTest, CreateNewInstancePassesExtraDataAndLogsFailures) {
    Scope->Configure([](vanta::ContainerBuilder& builder) {
        builder.Register<Greeting>([](vanta::ResolveContext& context) {
            // The extra data arrives as std::any, and any_cast needs the exact stored type:
            // IExtraDataPtr, not a pointer to IdExtraData.
            return std::make_shared<Greeting>(
                Greeting{"hello " + IdOf(std::any_cast<IExtraDataPtr>(context.ExtraData()))});
        });
    });
    EXPECT_EQ(Factory->CreateNewInstance<Greeting>(std::make_shared<IdExtraData>("rider"))->Text,
              "hello rider");

    Logged.clear();
    // A failure is both logged and passed on to the caller, so the test checks the exception and
    // the log.
    EXPECT_THROW(Factory->CreateNewInstance<int>(nullptr), vanta::KeyNotFoundError);
    EXPECT_THAT(Logged, Contains(HasSubstr("Exception: No registration for type 'int'")));
}

TEST_F(ObjectsFactoryTest, AddComponentRegistersAndInjects) {
    auto& host = vanta::CreateObject("Host");
    auto& added = Factory->AddComponent<GlobalMarkedProbe>(host, std::make_shared<IdExtraData>("added"));
    EXPECT_THAT(Injections(), ElementsAre("Host"));
    EXPECT_EQ(IdOf(added.Extra), "added");
    EXPECT_EQ(Scope->Resolve<GlobalMarkedProbe>().get(), &added);

    // Only IInjected components can be injected.
    auto& plain = host.AddComponent<SceneletEvents>();
    EXPECT_THROW(Factory->InjectToComponent(plain, nullptr), vanta::InvalidOperationError);
    Factory->AddToContainer(plain); // not marked: nothing happens
    EXPECT_FALSE(Scope->IsRegistered<SceneletEvents>());
}
