/*
 * Tests helpers that work on a live scene tree: building an object's path from the root, rounding
 * positions and moving a transform next to another. Each test creates its objects in the fixture's
 * engine, calls one helper and reads back names, positions or sibling order. The sibling checks
 * rely on one-letter names, which Order joins into a string such as "bcade".
 */
#include "sdk/utils/engine/SceneObjectExtensions.h"
#include "sdk/utils/engine/TransformExtensions.h"
#include "sdk/utils/engine/VantaObjectExtensions.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::tessel::utils {
namespace {

class Marker : public vanta::Component {};

class EngineUtilsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the engine exists before a test creates
    // objects and no scene carries over.
    vanta::Engine engine{vanta::EngineOptions{}};

    // Names of the children of parent, in sibling order.
    static std::string Order(const vanta::Transform& parent) {
        std::string order;
        for (int i = 0; i < parent.ChildCount(); ++i) {
            order += parent.GetChild(i).GetSceneObject().Name();
        }
        return order;
    }
};

TEST_F(EngineUtilsTest, PathsRunFromTheRoot) {
    vanta::SceneObject& root = vanta::CreateObject("Root");
    vanta::SceneObject& panel = vanta::CreateObject("Panel", &root.GetTransform());
    vanta::SceneObject& button = vanta::CreateObject("Button", &panel.GetTransform());
    auto& marker = button.AddComponent<Marker>();

    EXPECT_EQ(SceneObjectExtensions::HeirarchyPath(root), "Root");
    EXPECT_EQ(SceneObjectExtensions::HeirarchyPath(button), "Root/Panel/Button");
    EXPECT_EQ(VantaObjectExtensions::HierarchyPath(panel), "Root/Panel");
    EXPECT_EQ(VantaObjectExtensions::NameInScene(button), "Root/Panel/Button");
    EXPECT_EQ(VantaObjectExtensions::NameInScene(marker), "Root/Panel/Button");
    // Seen only as the base type, the component must still lead to the path of the object it sits
    // on.
    EXPECT_EQ(VantaObjectExtensions::NameInScene(static_cast<const vanta::Object&>(marker)),
              "Root/Panel/Button");
    // A value that is not a scene object falls back to its type name.
    EXPECT_EQ(VantaObjectExtensions::NameInScene(42), "int");
}

TEST_F(EngineUtilsTest, RoundPositionSendsHalvesToEven) {
    vanta::Transform& parent = vanta::CreateObject("P").GetTransform();
    vanta::Transform& child = vanta::CreateObject("C", &parent).GetTransform();
    vanta::Transform& grandchild = vanta::CreateObject("G", &child).GetTransform();
    parent.SetLocalPosition({0.5f, 1.5f, -2.5f});
    child.SetLocalPosition({2.4f, -0.6f, 3.5f});
    grandchild.SetLocalPosition({-0.5f, 7.49f, 8.51f});

    // Passing false limits rounding to this transform. Halves go to the even neighbour: 0.5 to 0,
    // 1.5 to 2 and -2.5 to -2.
    TransformExtensions::RoundPosition(parent, false);
    EXPECT_EQ(parent.LocalPosition(), vanta::Vector3(0, 2, -2));
    EXPECT_EQ(child.LocalPosition(), vanta::Vector3(2.4f, -0.6f, 3.5f));

    // By default the whole subtree is rounded, so the grandchild changes too. The parent is
    // already whole and stays put.
    TransformExtensions::RoundPosition(parent);
    EXPECT_EQ(child.LocalPosition(), vanta::Vector3(2, -1, 4));
    EXPECT_EQ(grandchild.LocalPosition(), vanta::Vector3(-0.0f, 7, 9));
}

struct MoveCase {
    char Current, Target;
    bool IsBefore;
    const char* Expected;
};

TEST_F(EngineUtilsTest, SetTransformAfterOrBeforeAmongSiblings) {
    // Taking the moved item out shifts later siblings down. For a after c, c drops from index 2 to
    // 1 and a lands at 2, giving "bcade"; for e after b nothing before the target moves, so e
    // lands at 2 directly. Placing c after b or b before c changes nothing.
    const MoveCase cases[] = {
        {'a', 'c', false, "bcade"}, {'e', 'b', false, "abecd"}, {'a', 'c', true, "bacde"},
        {'e', 'b', true, "aebcd"},  {'c', 'b', false, "abcde"}, {'b', 'c', true, "abcde"},
        {'a', 'e', false, "bcdea"}, {'e', 'a', true, "eabcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.Current) + (c.IsBefore ? " before " : " after ") + c.Target);
        // A new parent each round restores the order abcde, and looking children up through it
        // avoids same-named ones from earlier rounds.
        vanta::Transform& parent = vanta::CreateObject("Parent").GetTransform();
        for (char name : std::string("abcde")) {
            vanta::CreateObject(std::string(1, name), &parent);
        }
        TransformExtensions::SetTransformAfterOrBefore(*parent.Find(std::string(1, c.Current)),
                                                       *parent.Find(std::string(1, c.Target)), c.IsBefore);
        EXPECT_EQ(Order(parent), c.Expected);
    }
}

TEST_F(EngineUtilsTest, MovingUnderAnotherParentKeepsTheWorldPlacement) {
    vanta::Transform& left = vanta::CreateObject("Left").GetTransform();
    vanta::Transform& right = vanta::CreateObject("Right").GetTransform();
    // The offset makes local and world positions differ. To stay at world x = 1 under a parent at
    // x = 10, m needs a local x of -9; keeping its old local values would shift it.
    right.SetPosition({10, 0, 0});
    vanta::CreateObject("x", &right);
    vanta::CreateObject("y", &right);
    vanta::Transform& moved = vanta::CreateObject("m", &left).GetTransform();
    moved.SetPosition({1, 2, 3});

    TransformExtensions::SetTransformAfterOrBefore(moved, *right.Find("x"), false);
    // The move has to change the parent as well as the order, since m and x start under different
    // ones.
    EXPECT_EQ(moved.Parent(), &right);
    EXPECT_EQ(Order(right), "xmy");
    EXPECT_EQ(moved.Position(), vanta::Vector3(1, 2, 3));
    EXPECT_EQ(left.ChildCount(), 0);
}

} // namespace
} // namespace korvane::tessel::utils
