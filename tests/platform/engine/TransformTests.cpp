/*
 * Checks the arithmetic of transforms and the lookup of objects in the hierarchy. The placement
 * tests set values on one side, local or world, and read them back on the other, with quarter
 * turns and a scale of 2 so that the results can be worked out by hand. The hierarchy tests build
 * small trees, then reorder, hide or destroy parts of them and check which object is found at an
 * index, a name or a path.
 */
#include "EngineFixture.h"
#include "platform/engine/ObjectPath.h"
#include "platform/engine/SceneManager.h"

namespace vanta::testing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Compares the angle between the rotations and not their components, because a quaternion and its
// negative describe the same rotation.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(Quaternion::Angle(actual, expected), 0.0f, 0.05f);
}

struct DirectionCase {
    Vector3 Euler;
    Vector3 Forward, Right, Up;
};

TEST_F(EngineTest, DirectionsFollowTheEulerConvention) {
    // z first, then x, then y, all about world axes.
    const DirectionCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // x turns the nose down first, then y swings it right: the z-then-x-then-y order shows.
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    Transform& t = CreateObject("T").GetTransform();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Euler.x << "," << c.Euler.y << "," << c.Euler.z);
        // For {90, 90, 0}, up starts as (0, 1, 0), the x turn takes it to (0, 0, 1), and the y
        // turn takes that to (1, 0, 0). Turning about y first would leave it at (0, 0, 1).
        t.SetEulerAngles(c.Euler);
        ExpectNear(t.Forward(), c.Forward);
        ExpectNear(t.Right(), c.Right);
        ExpectNear(t.Up(), c.Up);
        // The angles read back may differ from those written, since several triples can describe
        // one rotation. So the rotations they produce are compared.
        ExpectSameRotation(Quaternion::Euler(t.EulerAngles()), Quaternion::Euler(c.Euler));
    }
}

TEST_F(EngineTest, WorldPlacementComposesThroughParents) {
    Transform& parent = CreateObject("Parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = CreateObject("Child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    child.SetLocalEulerAngles({0, 90, 0});

    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the parent to (2, 0, 0) and moved by
    // (10, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectSameRotation(child.Rotation(), Quaternion::Euler(0, 180, 0));
    ExpectNear(child.Forward(), {0, 0, -1});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // Writing world values stores the matching local ones.
    child.SetPosition({10, 4, 0});
    // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), the y turn leaves that
    // alone, and dividing by the scale of 2 gives (0, 2, 0).
    ExpectNear(child.LocalPosition(), {0, 2, 0});
    child.SetRotation(Quaternion::Euler(-90, 30, 90));
    ExpectSameRotation(parent.Rotation() * child.LocalRotation(), Quaternion::Euler(-90, 30, 90));
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});

    // Rotate turns about the object's own axes, so the new turn stands on the right of the
    // product.
    child.Rotate({0, 0, -45});
    ExpectSameRotation(child.Rotation(), Quaternion::Euler(-90, 30, 90) * Quaternion::Euler(0, 0, -45));
    // In world space the step is taken as it is, without the object's rotation or the parent's
    // scale.
    child.Translate({0, 0, 1}, Space::World);
    ExpectNear(child.Position(), Vector3(10, 4, 0) + Vector3(0, 0, 1));
}

TEST_F(EngineTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
    Transform& a = CreateObject("A").GetTransform();
    a.SetPosition({5, 0, 0});
    a.SetEulerAngles({0, 90, 0});
    Transform& b = CreateObject("B").GetTransform();
    b.SetPosition({5, 0, 3});

    // Keeping the world place means working out a new local one: B is (0, 0, 3) away from A, and
    // undoing A's quarter turn makes that (-3, 0, 0).
    b.SetParent(&a, true);
    ExpectNear(b.Position(), {5, 0, 3});
    ExpectNear(b.LocalPosition(), {-3, 0, 0});
    EXPECT_EQ(a.ChildCount(), 1);
    EXPECT_EQ(&b.Root(), &a);

    // Keeping the local values instead makes (-3, 0, 0) the world position, so the object jumps.
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), {-3, 0, 0});
    EXPECT_EQ(b.Parent(), nullptr);

    b.SetParent(&a, false);
    // B is below A at this point, so the call would close a loop in the hierarchy and is refused.
    EXPECT_THROW(a.SetParent(&b), InvalidOperationError);
}

TEST_F(EngineTest, SiblingOrderCanBeChanged) {
    Transform& root = CreateObject("Root").GetTransform();
    for (const char* name : {"0", "1", "2", "3"}) {
        CreateObject(name, &root);
    }
    // Moving index 3 to the front turns 0123 into 3012. Index 1 is then "0", and sending it to the
    // end gives 3120.
    root.GetChild(3).SetSiblingIndex(0);
    root.GetChild(1).SetAsLastSibling();
    std::string order;
    for (int i = 0; i < root.ChildCount(); ++i) {
        order += root.GetChild(i).GetSceneObject().Name();
    }
    EXPECT_EQ(order, "3120");
    EXPECT_EQ(root.Find("2")->GetSiblingIndex(), 2);
    // With four children the valid indexes are 0 to 3, so 4 is the first one outside.
    EXPECT_THROW(root.GetChild(4), IndexOutOfRangeError);
}

// One lookup serves names and paths everywhere: a name may hold '/', the first object in hierarchy
// order that spells the path wins, and the reach decides what may stand on the way.
TEST_F(EngineTest, PathsAndNamesAreFoundInHierarchyOrderWithinTheirReach) {
    Load("Empty");
    // The Empty scene already has a root of this name, so the paths below also have to get past a
    // first Root without these children.
    SceneObject& root = CreateObject("Root");
    // Created before the other Panel, so it comes first in hierarchy order and wins unless the
    // reach excludes inactive objects.
    SceneObject& hidden = CreateObject("Panel", &root.GetTransform());
    CreateObject("Other", &hidden.GetTransform());
    SceneObject& shown = CreateObject("Panel", &root.GetTransform());
    SceneObject& button = CreateObject("Button", &shown.GetTransform());
    SceneObject& slashed = CreateObject("A/B", &root.GetTransform());
    SceneObject& doomed = CreateObject("Doomed", &root.GetTransform());
    hidden.SetActive(false);
    // No frame runs in this test, so the object is marked but still in the tree. That is what
    // tells Everything from NotDestroyed.
    Destroy(doomed);
    const ObjectLevel& roots = SceneManager::GetActiveScene().RootObjects();

    struct Case {
        const char* path;
        Reach reach;
        SceneObject* expected;
    };
    // The reach applies to the whole way and not just to its end: Other is out of reach for Active
    // because it lies below the hidden Panel. A path ending in '/' asks for a child with an empty
    // name and finds none.
    for (const Case& c : {
             Case{"Root/Panel/Button", Reach::Everything, &button}, // past the first Panel, which lacks it
             Case{"Root/Panel", Reach::Everything, &hidden},
             Case{"Root/Panel", Reach::Active, &shown},
             Case{"Root/Panel/Other", Reach::Active, nullptr},
             Case{"Root/A/B", Reach::Active, &slashed},
             Case{"Root/Doomed", Reach::Everything, &doomed},
             Case{"Root/Doomed", Reach::NotDestroyed, nullptr},
             Case{"Root/Missing", Reach::Everything, nullptr},
             Case{"Root/", Reach::Everything, nullptr},
         }) {
        EXPECT_EQ(FindAtPath(roots, c.path, c.reach), c.expected) << c.path;
    }
    EXPECT_EQ(FindNamed(roots, "Panel", Reach::Active), &shown);
    // A search by name goes down through the levels, and NotDestroyed lets it pass through the
    // inactive Panel to Other.
    EXPECT_EQ(FindNamed(roots, "Other", Reach::NotDestroyed), hidden.Children()[0].get());
    EXPECT_EQ(engine->Find("Root/Panel/Button"), &button);
    // Starting from a transform, the path begins with the names of its children, and inactive
    // objects may stand on the way.
    EXPECT_EQ(root.GetTransform().Find("Panel/Other"), &hidden.Children()[0]->GetTransform());
}

} // namespace
} // namespace vanta::testing
