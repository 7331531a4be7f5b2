#include "tests/game/ui/UiBaseFixture.h"

#include "game/ui/ColliderHelper.h"
#include "game/ui/DragListener.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace {

using vanta::Vector2;

struct DragJournal {
    std::vector<std::string> Entries;
    void Listen(DragListener& listener) {
        listener.OnStartDragGraphic += [this](Vector2 p) { Add("start", p); };
        listener.OnPointerUnderGraphic += [this](Vector2 p) { Add("under", p); };
        listener.OnStopDragGraphic += [this](Vector2 p) { Add("stop", p); };
    }
    void Add(const char* what, Vector2 p) {
        Entries.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," +
                          std::to_string(int(p.y)));
    }
};

TEST_F(UiBaseTest, DragListenerStartsOnTheDragOrOnThePress) {
    struct Case {
        const char* object;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Canvas/Steer", {"start 600,500", "under 600,500", "under 700,500", "stop 700,500"}},
        {"Canvas/ForcedSteer", {"start 500,500", "under 600,500", "under 700,500", "stop 700,500"}},
    };
    for (const Case& c : cases) {
        Load("Screens");
        Object("Canvas").Children()[2]->SetActive(std::string(c.object) == "Canvas/Steer");
        Object("Canvas").Children()[3]->SetActive(std::string(c.object) == "Canvas/ForcedSteer");
        Object("Canvas").Children()[0]->SetActive(false); // the agreement prompt would cover the screen
        DragJournal journal;
        journal.Listen(Get<DragListener>(c.object));
        Front.Down({500, 500}).Move({600, 500}).Move({700, 500}).Up();
        Engine->RunFrames(5);
        EXPECT_EQ(journal.Entries, c.expected) << c.object;
    }
}

TEST_F(UiBaseTest, ColliderHelperReraisesTriggerContactsForItsOwner) {
    Load("Screens");
    auto& helper = Get<ColliderHelper>("Gate");
    std::vector<std::string> seen;
    helper.OnTriggerEnterEvent +=
        [&](vanta::Collider& other) { seen.push_back("enter " + other.GetSceneObject().Name()); };
    helper.OnTriggerExitEvent +=
        [&](vanta::Collider& other) { seen.push_back("exit " + other.GetSceneObject().Name()); };
    auto& visitor = Object("Visitor").GetTransform();
    visitor.SetPosition({0, 0, 0});
    Engine->RunFrames(2);
    visitor.SetPosition({0, 0, 10});
    Engine->Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Visitor", "exit Visitor"}));
    EXPECT_EQ(helper.GetComponentFromOwner<vanta::Camera>(), &Get<vanta::Camera>("Owner"));
    EXPECT_EQ(helper.GetComponentFromOwner<ColliderHelper>(), nullptr);
}

} // namespace
