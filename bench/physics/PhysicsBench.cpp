// Finding the overlapping pairs of a level-sized field of colliders: the physics step's sort
// and sweep against testing every pair, measured in the same run.
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace vanta;

// Items along a track 3 units wide and 2 units of length per item, and the car's trigger.
struct Level {
    explicit Level(int items) {
        ConsoleLog::SetOutput(nullptr);
        engine = std::make_unique<Engine>(EngineOptions{});
        world = std::make_unique<PhysicsWorld>(*engine);
        std::mt19937 random(1);
        std::uniform_real_distribution<float> lane(-1.5f, 1.5f), along(0, 2.0f * items), turn(0, 360);
        SceneObject& car = engine->CreateObject("Car");
        car.AddComponent<Rigidbody>().SetIsKinematic(true);
        car.AddComponent<BoxCollider>().SetIsTrigger(true);
        for (int i = 0; i < items; ++i) {
            SceneObject& item = engine->CreateObject("Item");
            item.GetTransform().SetPosition({lane(random), 0.5f, along(random)});
            item.GetTransform().SetEulerAngles({0, turn(random), 0});
            if (i % 2) {
                item.AddComponent<SphereCollider>().SetIsTrigger(true);
            } else {
                item.AddComponent<BoxCollider>().SetIsTrigger(true);
            }
            // Some items move, so item pairs report too.
            if (i % 5 == 0) {
                item.AddComponent<Rigidbody>().SetIsKinematic(true);
            }
        }
    }
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;
};

void BM_SortAndSweep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.world->FindContacts());
    }
}

// The baseline: every pair's bounds, then the exact test.
void BM_AllPairs(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto colliders = level.engine->FindObjectsOfType<Collider>();
        std::vector<ColliderShape> shapes;
        std::vector<Bounds> bounds;
        std::vector<Rigidbody*> bodies;
        for (Collider* collider : colliders) {
            shapes.push_back(collider->WorldShape());
            bounds.push_back(BoundsOf(shapes.back()));
            bodies.push_back(collider->AttachedRigidbody());
        }
        std::size_t found = 0;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                if ((bodies[i] || bodies[j]) && bounds[i].Intersects(bounds[j]) &&
                    Overlaps(shapes[i], shapes[j])) {
                    ++found;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_SortAndSweep)->Arg(100)->Arg(300)->Arg(1000);
BENCHMARK(BM_AllPairs)->Arg(100)->Arg(300)->Arg(1000);

} // namespace
