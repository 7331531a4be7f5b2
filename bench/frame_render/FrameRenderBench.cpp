// Time to draw and present one 1080x1920 frame on SDL's software renderer (offscreen driver):
// the sky alone as the baseline, then a road scene with a few hundred primitives.
#include "platform/backends/sdl/SdlFront.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/VirtualCamera.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace vanta;

// Members are destroyed in reverse order, so the engine goes first, then the front it holds a raw
// pointer to, then the assets. Reordering the fields would change that.
struct Stage {
    Stage() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Render settings are static and outlive a Stage. BuildRoad turns fog on, so without this
        // reset a later sky-only run could inherit it.
        RenderSettings::Reset();
        front = std::make_unique<SdlFront>("bench", 1080, 1920);
        EngineOptions options;
        options.Front = front.get();
        engine = std::make_unique<Engine>(options);
        SceneObject& camera = engine->CreateObject("Camera");
        // The view direction (0, -4, 12) from (0, 4, -8) meets the ground at (0, 0, 4), so the
        // camera looks down along the road.
        camera.GetTransform().SetPositionAndRotation({0, 4, -8}, LookRotation(Vector3{0, -4, 12}));
        camera.AddComponent<Camera>();
    }
    void Add(PrimitiveShape shape, Vector3 position, Vector3 scale, Color color) {
        SceneObject& object = engine->CreateObject("Shape");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetShape(shape);
        // Each object gets a material of its own, even when two colors are equal.
        renderer.SetSharedMaterial(std::make_shared<Material>("m", color));
    }
    // A road with the given number of items along it, with fog.
    void BuildRoad(int items) {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogMode(FogMode::Linear);
        RenderSettings::SetFogStartDistance(20);
        RenderSettings::SetFogEndDistance(120);
        Add(PrimitiveShape::Plane, {0, 0, 50}, {1, 1, 12}, {0.3f, 0.3f, 0.35f});
        const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere,
                                         PrimitiveShape::Cylinder, PrimitiveShape::Box};
        for (int i = 0; i < items; ++i) {
            // Five items per row, at x from -4 to 4. Item 7 lands at x = 2 * 2 - 4 = 0 and z = 1 *
            // 1.8. With 300 items the last row is at z = 59 * 1.8 = 106.2, still short of the
            // fog's end.
            float x = static_cast<float>(i % 5) * 2 - 4;
            float z = static_cast<float>(i / 5) * 1.8f;
            Add(shapes[i % 4], {x, 0.5f, z}, {0.8f, 0.8f, 0.8f}, {1, static_cast<float>(i % 7) / 7, 0.2f});
        }
    }

    RenderAssets assets;
    std::unique_ptr<SdlFront> front;
    std::unique_ptr<Engine> engine;
};

void Frame(benchmark::State& state, int items) {
    ConsoleLog::SetOutput(nullptr);
    Stage stage;
    if (items > 0) {
        stage.BuildRoad(items);
    }
    // One untimed frame keeps first-use work out of the measurement.
    stage.engine->Frame();
    for (auto _ : state) {
        stage.engine->Frame();
    }
}

void BM_SkyOnly(benchmark::State& state) {
    Frame(state, 0);
}
void BM_RoadScene(benchmark::State& state) {
    Frame(state, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_SkyOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadScene)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
