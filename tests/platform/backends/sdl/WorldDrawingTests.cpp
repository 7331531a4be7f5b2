/*
 * Draws small scenes with the SDL backend and checks chosen pixels of the resulting picture. A
 * test places a camera and some shapes, takes a picture with Shot() and finds the pixel of a world
 * point with Project, so the expected places follow the camera's own projection and not fixed
 * numbers. Colours are judged with tolerance, by Near for flat colours and by Dominant for shaded
 * ones. RenderSettings is shared static state, which the fixture resets around a test.
 */
#include "SdlFixture.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace vanta::testing {
namespace {

const Color Sky{0.2f, 0.4f, 0.8f, 1};

class WorldDrawingTest : public SdlFrontTest {
protected:
    // Reset on both sides of a test: fog or a skybox left behind by one test would change the sky
    // pixels that the next one reads.
    WorldDrawingTest() { RenderSettings::Reset(); }
    ~WorldDrawingTest() override { RenderSettings::Reset(); }

    // With the default rotation the camera looks along +z, so tests put it at a negative z and the
    // shapes in front of it.
    Camera& MakeCamera(Vector3 position, Quaternion rotation = Quaternion::Identity()) {
        SceneObject& object = engine->CreateObject("Camera");
        object.GetTransform().SetPositionAndRotation(position, rotation);
        Camera& camera = object.AddComponent<Camera>();
        camera.SetBackgroundColor(Sky);
        return camera;
    }
    // Drops the depth and keeps the pixel position. The result goes to PixelAt unchanged, so both
    // must count y the same way, from the bottom of the picture.
    Vector2 Project(const Camera& camera, Vector3 world) const {
        Vector3 p = camera.WorldToScreenPoint(world, {static_cast<float>(Width), static_cast<float>(Height)});
        return {p.x, p.y};
    }

    RenderAssets SharedAssets;
};

// True when the channel is above 80 and the other two together stay below 40, which leaves room
// for shading. {120, 10, 10} is dominant in r, as the others sum to 140 - 120 = 20; yellow {200,
// 200, 0} is dominant in neither r nor g.
bool Dominant(Rgb c, int Rgb::*channel) {
    int main = c.*channel;
    int others = c.r + c.g + c.b - main;
    return main > 80 && others < 40;
}

TEST_F(WorldDrawingTest, ShowsTheSkyAndEachBoxInItsColourWhereItProjects) {
    Camera& camera = MakeCamera({0, 0, -10});
    MakeShape(PrimitiveShape::Box, {-2, 0, 0}, {1.5f, 1.5f, 1.5f}, {1, 0, 0});
    MakeShape(PrimitiveShape::Box, {2, 0, 0}, {1.5f, 1.5f, 1.5f}, {0, 1, 0});
    Image shot = Shot();

    ASSERT_EQ(shot.Width(), Width);
    ASSERT_EQ(shot.Height(), Height);
    EXPECT_TRUE(Near(PixelAt(shot, {2, 2}), ToRgb(Sky))) << Describe(PixelAt(shot, {2, 2}));
    // The world origin lies in the gap between the boxes, which cover x from -2.75 to -1.25 and
    // from 1.25 to 2.75.
    EXPECT_TRUE(Near(PixelAt(shot, Project(camera, {0, 0, 0})), ToRgb(Sky)));
    Rgb red = PixelAt(shot, Project(camera, {-2, 0, 0}));
    Rgb green = PixelAt(shot, Project(camera, {2, 0, 0}));
    EXPECT_TRUE(Dominant(red, &Rgb::r)) << Describe(red);
    EXPECT_TRUE(Dominant(green, &Rgb::g)) << Describe(green);
}

TEST_F(WorldDrawingTest, SkyboxColourReplacesTheCameraBackground) {
    MakeCamera({0, 0, -10});
    RenderSettings::SetSkybox(std::make_shared<Material>("sky", Color{1, 0.5f, 0}));
    EXPECT_TRUE(Near(PixelAt(Shot(), {10, 10}), ToRgb({1, 0.5f, 0})));
}

TEST_F(WorldDrawingTest, MaterialTextureIsSpreadOverEachFaceAndAMissingOneIsReportedOnce) {
    // Left half red, right half blue.
    vanta::Image texture(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            texture.SetPixel(x, y, x < 4 ? Color{1, 0, 0} : Color{0, 0, 1});
        }
    }
    // SetTexture takes the path relative to Assets and without its extension: sprites/halves finds
    // Assets/sprites/halves.png.
    std::filesystem::create_directories(Assets / "sprites");
    texture.SavePng(Assets / "sprites" / "halves.png");
    Camera& camera = MakeCamera({0, 0, -10});
    MakeShape(PrimitiveShape::Box, {-1, 0, 0}, {2, 2, 2}, Color::White())
        .SharedMaterial()
        ->SetTexture("sprites/halves");
    MakeShape(PrimitiveShape::Box, {2, 0, 0}, {1, 1, 1}, {0, 1, 0})
        .SharedMaterial()
        ->SetTexture("sprites/none");
    Image shot = Shot();
    // A second frame is drawn so that a report repeated per frame would be counted twice below.
    Shot();

    // The front face spans x from -2 to 0 and y from -1 to 1 at z = -1, so x = -1.5 and x = -0.5
    // are the middles of its red and blue halves.
    for (float y : {-0.8f, 0.0f, 0.8f}) {
        Rgb left = PixelAt(shot, Project(camera, {-1.5f, y, -1}));
        Rgb right = PixelAt(shot, Project(camera, {-0.5f, y, -1}));
        EXPECT_TRUE(Dominant(left, &Rgb::r)) << y << " " << Describe(left);
        EXPECT_TRUE(Dominant(right, &Rgb::b)) << y << " " << Describe(right);
    }
    // A shape whose texture cannot be found is still drawn, in its material colour.
    Rgb untextured = PixelAt(shot, Project(camera, {2, 0, -0.5f}));
    EXPECT_TRUE(Dominant(untextured, &Rgb::g)) << Describe(untextured);
    EXPECT_EQ(std::count_if(Logged.begin(), Logged.end(),
                            [](const std::string& m) { return m.find("sprites/none") != std::string::npos; }),
              1);
}

TEST_F(WorldDrawingTest, NearerShapeCoversAFartherOneWhateverTheSceneOrder) {
    Camera& camera = MakeCamera({0, 0, -10});
    // The nearer sphere is created first, so drawing in plain creation order would paint the box
    // over it.
    MakeShape(PrimitiveShape::Sphere, {0, 0, -4}, {1, 1, 1}, {0, 0, 1});
    MakeShape(PrimitiveShape::Box, {0, 0, 4}, {6, 6, 1}, {1, 1, 0});
    Image shot = Shot();
    Rgb centre = PixelAt(shot, Project(camera, {0, 0, -4}));
    EXPECT_TRUE(Dominant(centre, &Rgb::b)) << Describe(centre);
    // The box reaches x = 3 and shows beside the sphere at x = 2. Yellow has two strong channels,
    // so Dominant cannot be used on it.
    Rgb beside = PixelAt(shot, Project(camera, {2, 0, 4}));
    EXPECT_GT(beside.r, 80) << Describe(beside);
    EXPECT_GT(beside.g, 80) << Describe(beside);
}

// The ground runs from behind the camera to far in front: the part behind must not fold over the sky.
TEST_F(WorldDrawingTest, GroundPassingBehindTheCameraIsClippedAtTheNearPlane) {
    // The camera stands 1 above the ground and looks level, which puts the horizon at half height:
    // rows near the bottom show ground, rows near the top sky.
    MakeCamera({0, 1, 0});
    MakeShape(PrimitiveShape::Plane, {0, 0, 0}, {10, 1, 10}, {0, 1, 0});
    Image shot = Shot();
    for (float x : {5.0f, Width / 2.0f, Width - 5.0f}) {
        Rgb ground = PixelAt(shot, {x, 5});
        Rgb sky = PixelAt(shot, {x, Height - 5.0f});
        EXPECT_TRUE(Dominant(ground, &Rgb::g)) << x << " " << Describe(ground);
        EXPECT_TRUE(Near(sky, ToRgb(Sky))) << x << " " << Describe(sky);
    }
}

TEST_F(WorldDrawingTest, FogFadesDistantShapesIntoTheFogColour) {
    Camera& camera = MakeCamera({0, 0, -10});
    MakeShape(PrimitiveShape::Box, {-2, 0, 0}, {2, 2, 2}, {1, 0, 0});
    MakeShape(PrimitiveShape::Box, {2, 0, 60}, {20, 20, 2}, {1, 0, 0});
    const Color fog{0.1f, 0.9f, 0.9f};
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(fog);
    RenderSettings::SetFogMode(FogMode::Linear);
    // Seen from z = -10, the near box starts 9 units away, before the fog begins, and the far one
    // 69 units away, past the end at 40, where linear fog hides the shape's own colour completely.
    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogEndDistance(40);
    Image shot = Shot();
    Rgb nearBox = PixelAt(shot, Project(camera, {-2, 0, -1}));
    Rgb farBox = PixelAt(shot, Project(camera, {6, 0, 59}));
    EXPECT_TRUE(Dominant(nearBox, &Rgb::r)) << Describe(nearBox);
    EXPECT_TRUE(Near(farBox, ToRgb(fog))) << Describe(farBox);
    // The sky is not fogged.
    EXPECT_TRUE(Near(PixelAt(shot, {2, 2}), ToRgb(Sky)));
}

TEST_F(WorldDrawingTest, ParticlesShowInTheirColourWhereTheyAre) {
    Camera& camera = MakeCamera({0, 0, -30});
    SceneObject& emitter = engine->CreateObject("Sparks");
    auto& particles = emitter.AddComponent<ParticleSystem>();
    // A fixed seed makes the particles take the same paths in each run.
    particles.SetRandomSeed(7);
    engine->RunFrames(40);
    Image shot = Shot();
    ASSERT_GT(particles.ParticleCount(), 0u);
    int seen = 0;
    // No frame is run between the shot and this loop, so the positions are those that were drawn.
    for (const Particle& particle : particles.Particles()) {
        Vector2 at = Project(camera, particle.Position);
        if (at.x < 0 || at.y < 0 || at.x >= Width || at.y >= Height) {
            continue;
        }
        ++seen;
        EXPECT_TRUE(Near(PixelAt(shot, at), {255, 255, 255})) << Describe(PixelAt(shot, at));
    }
    // Without this check the test would pass with all particles outside the picture.
    EXPECT_GT(seen, 0);
}

} // namespace
} // namespace vanta::testing
