/*
 * Loads small scenes from the test data and checks what rendering gets from them: shared
 * materials, global look settings and the list of items to draw. Load errors show up in the
 * fixture's Logged list, so a test checks that list to tell a clean load from a failed one.
 */
#include "RenderFixture.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteRenderer.h"

#include <gmock/gmock.h>

namespace vanta::testing {
namespace {

using ::testing::HasSubstr;

TEST_F(RenderTest, SceneDataSharesNamedMaterialsAndSetsTheLook) {
    Load("Road");
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    ASSERT_TRUE(Logged.empty()) << Logged.front();
    auto* track = engine->Find("Track")->GetComponent<MeshRenderer>();
    auto* kerb = engine->Find("Track/Kerb")->GetComponent<MeshRenderer>();
    EXPECT_EQ(track->Shape(), PrimitiveShape::Plane);
    ASSERT_EQ(kerb->SharedMaterials().size(), 2u);
    // One material file, one shared object: changing it changes both renderers.
    EXPECT_EQ(track->SharedMaterial(), kerb->SharedMaterials()[0]);
    EXPECT_EQ(track->SharedMaterial()->Name(), "Asphalt");
    EXPECT_EQ(track->SharedMaterial()->MainColor(), Color(0.2f, 0.2f, 0.25f));
    EXPECT_EQ(kerb->SharedMaterials()[1]->Name(), "Paint");
    EXPECT_EQ(kerb->SharedMaterials()[1]->MainColor(), Color(1, 0, 0));

    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::FogEndDistance(), 80);
    EXPECT_NEAR(RenderSettings::FogColor().b, 0.6f, 1e-6f);
    ASSERT_NE(RenderSettings::Skybox(), nullptr);
    EXPECT_EQ(RenderSettings::Skybox()->Name(), "Dusk");

    // Reloading the same engine's scene keeps sharing the one material.
    MaterialPtr before = track->SharedMaterial();
    Load("Road");
    // The renderer is looked up again because track belongs to the scene as it was before the
    // reload.
    EXPECT_EQ(engine->Find("Track")->GetComponent<MeshRenderer>()->SharedMaterial(), before);
}

TEST_F(RenderTest, RenderListHoldsOnlyShownRenderersWithWorldPlacement) {
    Load("Road");
    auto items = CollectRenderItems(*engine);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Source->Name(), "Track");
    EXPECT_EQ(items[1].Source->Name(), "Kerb");
    EXPECT_EQ(items[1].Position, Vector3(2, 0, 10));
    EXPECT_EQ(items[1].Scale, Vector3(1, 0.2f, 5));

    // Swaps which renderer is shown: Off comes in and Kerb drops out, so the count stays at two
    // and the name below tells the difference.
    engine->Find("Track/Off")->GetComponent<SpriteRenderer>()->SetEnabled(true);
    engine->Find("Track/Kerb")->SetActive(false);
    items = CollectRenderItems(*engine);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Source->Name(), "Off");
}

TEST_F(RenderTest, UnknownMaterialIsALoadErrorNamingTheField) {
    Load("BadMaterial");
    // A bad material in a scene does not throw out of Load. It leaves one log entry that names the
    // file, the object, the field with its index and the missing material, whereas asking Assets
    // directly throws.
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_THAT(Logged[0], HasSubstr("scenes/BadMaterial.json"));
    EXPECT_THAT(Logged[0], HasSubstr("Wall"));
    EXPECT_THAT(Logged[0], HasSubstr("MeshRenderer.materials[0]"));
    EXPECT_THAT(Logged[0], HasSubstr("Nowhere"));
    EXPECT_THROW(Assets.LoadMaterial("../scenes/Road"), KeyNotFoundError);
}

} // namespace
} // namespace vanta::testing
