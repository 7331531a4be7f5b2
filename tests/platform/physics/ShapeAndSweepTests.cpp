/*
 * Checks collider overlap in two stages. A table of hand-placed shapes tests Overlaps itself; then
 * Overlaps serves as the brute-force reference for PhysicsWorld::FindContacts on random fields
 * made by BuildField. The same builder feeds a determinism check, which runs one scene twice and
 * compares the logged callbacks. The last test edits still colliders between queries and compares
 * the reported pairs by object name, so the names within a scene have to be unique.
 */
#include "PhysicsFixture.h"

#include "platform/physics/ColliderShape.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

namespace vanta::testing {
namespace {

struct OverlapCase {
    const char* Name;
    ColliderShape A;
    ColliderShape B;
    bool Expected;
};

// half holds half extents and euler is in degrees: a unit box turned by 45 about y puts its
// corners at 1.414 on the x and z axes.
WorldBox Box(Vector3 center, Vector3 half, Vector3 euler = {}) {
    return {center, half, Quaternion::Euler(euler)};
}

// The distances sit close to the limit. The sphere near the box corner has a gap of 0.6 on x and
// on y, which is 0.849 across the diagonal and more than its radius 0.8, though its bounding box
// does overlap the box. The sphere on the turned corner is 1.5 - 1.414 = 0.086 away, inside its
// radius 0.2.
TEST(ColliderShapeTest, OverlapTable) {
    const OverlapCase cases[] = {
        {"spheres apart", WorldSphere{{0, 0, 0}, 1}, WorldSphere{{2.1f, 0, 0}, 1}, false},
        {"spheres overlapping", WorldSphere{{0, 0, 0}, 1}, WorldSphere{{1.9f, 0, 0}, 1}, true},
        {"sphere near box corner", Box({0, 0, 0}, {1, 1, 1}), WorldSphere{{1.6f, 1.6f, 0}, 0.8f}, false},
        {"sphere over box face", Box({0, 0, 0}, {1, 1, 1}), WorldSphere{{1.7f, 0, 0}, 0.8f}, true},
        {"sphere beside turned box", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         WorldSphere{{1.3f, 0, 1.3f}, 0.4f}, false},
        {"sphere on turned box corner", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         WorldSphere{{1.5f, 0, 0}, 0.2f}, true},
        {"sphere inside box", Box({0, 0, 0}, {2, 2, 2}), WorldSphere{{0.5f, 0, 0}, 0.1f}, true},
        {"aligned boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({2.1f, 0, 0}, {1, 1, 1}), false},
        {"aligned boxes overlapping", Box({0, 0, 0}, {1, 1, 1}), Box({1.9f, 0.5f, 0}, {1, 1, 1}), true},
        // Bounding boxes overlap; only a face axis of the turned box separates them.
        {"turned box clear of corner", Box({0, 0, 0}, {1, 1, 1}), Box({2.6f, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         false},
        {"turned box corner inside", Box({0, 0, 0}, {1, 1, 1}), Box({2.3f, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         true},
        // Two long bars crossed at right angles but passing at different heights: only an
        // edge-edge axis shows they miss.
        {"crossed bars at different heights", Box({0, 0, 0}, {3, 0.2f, 0.2f}, {0, 0, 45}),
         Box({0, 1.5f, 0}, {3, 0.2f, 0.2f}, {0, 90, -45}), false},
        {"crossed bars touching", Box({0, 0, 0}, {3, 0.2f, 0.2f}, {0, 0, 45}),
         Box({0, 0.1f, 0}, {3, 0.2f, 0.2f}, {0, 90, -45}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Overlaps(c.A, c.B), c.Expected) << c.Name;
        // The two arguments may hold different kinds of shape, so the answer is checked in both
        // orders.
        EXPECT_EQ(Overlaps(c.B, c.A), c.Expected) << c.Name << " (swapped)";
    }
}

// Builds the same field of bodies from a seed: boxes and spheres, turned and scaled, spread
// over [-extent, extent] on each axis.
void BuildField(Engine& engine, std::uint32_t seed, int count, Vector3 extent = {8, 8, 8}) {
    // The order of the draws below is part of the field: adding, dropping or moving one changes
    // each later object for the same seed.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1, 1), angle(0, 360), size(0.2f, 2.5f);
    for (int i = 0; i < count; ++i) {
        SceneObject& object = engine.CreateObject("O" + std::to_string(i));
        object.AddComponent<ContactLog>();
        object.AddComponent<Rigidbody>().SetIsKinematic(true);
        // Braced arguments are evaluated left to right, so the draws go to x, y and z in a fixed
        // order. Plain call arguments would not promise that.
        object.GetTransform().SetPosition(
            {unit(random) * extent.x, unit(random) * extent.y, unit(random) * extent.z});
        object.GetTransform().SetEulerAngles({angle(random), angle(random), angle(random)});
        // Stretches x alone, by 0.6 to 1.75, so the world shapes have to take an uneven scale into
        // account.
        object.GetTransform().SetLocalScale({size(random) * 0.5f + 0.5f, 1, 1});
        // Even objects are trigger boxes and odd ones plain spheres, so two spheres never form a
        // trigger pair.
        if (i % 2 == 0) {
            auto& box = object.AddComponent<BoxCollider>();
            box.SetSize({size(random), size(random), size(random)});
            box.SetIsTrigger(true);
        } else {
            object.AddComponent<SphereCollider>().SetRadius(size(random) * 0.5f);
        }
    }
}

class SweepTest : public PhysicsTest, public ::testing::WithParamInterface<Vector3> {};

TEST_P(SweepTest, FindsExactlyThePairsThatOverlap) {
    BuildField(*engine, 7, 300, GetParam());
    auto colliders = engine->FindObjectsOfType<Collider>();
    std::set<std::pair<std::string, std::string>> expected;
    // Compares each unordered pair once, 44850 for 300 colliders. The lower index goes first, and
    // FindContacts has to name its pairs in that same order to match.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            // Bodies need no check here, because BuildField gives each object a Rigidbody.
            bool trigger = colliders[i]->IsTrigger() || colliders[j]->IsTrigger();
            if (trigger && Overlaps(colliders[i]->WorldShape(), colliders[j]->WorldShape())) {
                expected.emplace(colliders[i]->Name(), colliders[j]->Name());
            }
        }
    }
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& pair : world->FindContacts()) {
        found.emplace(pair.A->Name(), pair.B->Name());
    }
    // Guards against a field so sparse that two nearly empty sets would agree.
    EXPECT_GT(expected.size(), 50u);
    EXPECT_EQ(found, expected);
}

// A cube of items, and a long narrow track along each axis.
std::string LayoutName(const ::testing::TestParamInfo<Vector3>& info) {
    // Indexed by the position of the value in the suite below, so both lists must keep the same
    // order and length.
    const char* names[] = {"Cube", "TrackAlongZ", "TrackAlongX", "TrackAlongY"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Physics, SweepTest,
                         ::testing::Values(Vector3(8, 8, 8), Vector3(2, 1, 60), Vector3(60, 2, 1),
                                           Vector3(1, 60, 2)),
                         LayoutName);

TEST(PhysicsDeterminismTest, SameSceneGivesSameCallbacksInSameOrder) {
    auto run = [] {
        LogCapture quiet(LogCapture::Discard());
        // The log is shared between runs, so it is emptied before the scene is built.
        Contacts().clear();
        NullFront front;
        EngineOptions options;
        options.Front = &front;
        Engine engine(options);
        PhysicsWorld world(engine);
        BuildField(engine, 11, 120);
        for (int frame = 0; frame < 30; ++frame) {
            // Each collider shifts by the same 0.1 a frame, 3 units over the run, so apart from
            // rounding the bodies keep their places relative to each other.
            for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
                collider->GetTransform().Translate({0.1f, 0, 0}, Space::World);
            }
            engine.Frame();
        }
        // The lambda returns by value, so the clear in the second run leaves the first result
        // alone.
        return Contacts();
    };
    auto first = run();
    auto second = run();
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace vanta::testing

namespace vanta::testing {
namespace {

// The still colliders are indexed along the track between steps; whatever changes one of them
// shows at the next step: a parent moving it, its own size, a body under it, its end.
TEST_F(PhysicsTest, StillCollidersThatMoveResizeGainABodyOrGoAreSeenAtTheNextStep) {
    SceneObject& car = Make("Car", {0, 0, 0});
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    car.AddComponent<SphereCollider>().SetIsTrigger(true);
    SceneObject& holder = engine->CreateObject("Holder");
    holder.GetTransform().SetPosition({0, 0, 40});
    SceneObject& far = Make("Far", {0, 0, 0});
    // With false, Far keeps its local zero under Holder and so starts at z 40. Had it kept its
    // world position, it would touch Car in the first check.
    far.GetTransform().SetParent(&holder.GetTransform(), false);
    auto& farShape = far.AddComponent<SphereCollider>();
    farShape.SetIsTrigger(true);
    SceneObject& near = Make("Near", {0, 0, 0.5f});
    near.AddComponent<SphereCollider>().SetIsTrigger(true);
    SceneObject& side = Make("Side", {3, 0, 0});
    auto& sideShape = side.AddComponent<SphereCollider>();
    sideShape.SetIsTrigger(true);
    SceneObject& loner = Make("Loner", {0, 0, 80});
    loner.AddComponent<SphereCollider>().SetIsTrigger(true);
    engine->Frame();
    auto found = [&] {
        std::set<std::string> names;
        for (const auto& pair : world->FindContacts()) {
            names.insert(pair.A->Name() + "+" + pair.B->Name());
        }
        return names;
    };
    using Names = std::set<std::string>;
    EXPECT_EQ(found(), (Names{"Car+Near"}));

    // No Frame runs between this change and the query, so FindContacts itself has to notice it.
    // Far now also overlaps Near, but neither has a body and the pair is not expected.
    holder.GetTransform().SetPosition({0, 0, 0.2f});
    EXPECT_EQ(found(), (Names{"Car+Far", "Car+Near"})) << "moved by its parent";
    // Side sits at x 3, so a radius of 3 reaches the centre of Car.
    sideShape.SetRadius(3);
    EXPECT_EQ(found(), (Names{"Car+Far", "Car+Near", "Car+Side"})) << "grown";
    // A body of its own: the loner now meets the still colliders near it.
    loner.GetTransform().SetPosition({0, 0, 40});
    loner.AddComponent<Rigidbody>().SetIsKinematic(true);
    // Takes Far away from Car and onto Loner, which has just gained its body.
    holder.GetTransform().SetPosition({0, 0, 40});
    EXPECT_EQ(found(), (Names{"Car+Near", "Car+Side", "Far+Loner"})) << "under a body";
    engine->Destroy(near);
    engine->Frame();
    EXPECT_EQ(found(), (Names{"Car+Side", "Far+Loner"})) << "destroyed";
}

} // namespace
} // namespace vanta::testing
