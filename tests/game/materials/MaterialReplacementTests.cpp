/*
 * Checks the component that groups a scene's renderers by look and switches them between numbered
 * variants. The main tests describe a scene as JSON, write it to a temporary directory and load it
 * into an engine. They then call FetchMaterials, which builds the sets from what the renderers
 * show at that moment, or ChangeSet, which applies the variant at one index to the sets and then
 * to fog and sky. ChangeSet works on fetched sets as well as on sets written in the scene file.
 * Render settings and the console log are process-wide, so the fixture resets them around each
 * test.
 */
#include "game/materials/MaterialComponents.h"
#include "game/materials/MaterialReplacement.h"
#include "platform/backends/null/NullFront.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// nlohmann turns a braced list of string-keyed pairs into an object and other lists into arrays.
// The extra braces around type and fields therefore make "components" an array holding one
// component.
json Mesh(const std::string& name, json materials) {
    return {{"name", name},
            {"components", {{{"type", "MeshRenderer"}, {"fields", {{"materials", materials}}}}}}};
}
json Sprite(const std::string& name, const char* sprite, const char* color) {
    json fields = {{"color", color}};
    // With a null sprite the key is left out altogether, which describes a renderer that has a
    // tint but no picture.
    if (sprite) {
        fields["sprite"] = sprite;
    }
    return {{"name", name}, {"components", {{{"type", "SpriteRenderer"}, {"fields", fields}}}}};
}
json Colour(const char* hex) {
    return {{"color", hex}};
}

// One level's worth of renderers under "Look", written to a scene file the test loads.
class MaterialReplacementTest : public ::testing::Test {
protected:
    // The process id and the test name go into the directory name, so tests running in parallel
    // processes do not overwrite each other's files.
    MaterialReplacementTest()
        : _assets(std::filesystem::temp_directory_path() /
                  ("carvella_materials_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          _front(vanta::ScreenMetrics::Portrait(100, 100)) {
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(_assets);
        std::filesystem::create_directories(_assets / "scenes");
        std::filesystem::create_directories(_assets / "sprites");
        vanta::Image picture(2, 2);
        picture.Fill(vanta::Color::White());
        // Both files hold the same pixels, so a test that finds tree and pine in separate sets
        // knows that they were told apart by sprite and not by picture.
        picture.SavePng(_assets / "sprites" / "tree.png");
        picture.SavePng(_assets / "sprites" / "pine.png");
        std::filesystem::create_directories(_assets / "materials");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before an engine reads it.
        std::ofstream(_assets / "materials" / "Asphalt.json") << R"({ "color": "#333333" })";
        vanta::ConsoleLog::SetOutput(nullptr);
        // The handler captures this, so the destructor has to unsubscribe it before the fixture
        // goes away. Entries take the form "Error: message", which the tests compare against.
        _log = vanta::ConsoleLog::LogMessageReceived() +=
            [this](const std::string& message, const std::string&, vanta::LogType type) {
                Logged.push_back(std::string(vanta::LogTypeName(type)) + ": " + message);
            };
        vanta::RenderSettings::Reset();
    }
    ~MaterialReplacementTest() override {
        // The engine goes first, while the front it points to, the log handler and the asset
        // directory are still there.
        _engine.reset();
        vanta::RenderSettings::Reset();
        vanta::ConsoleLog::LogMessageReceived() -= _log;
        vanta::ConsoleLog::SetOutput(&std::cerr);
        std::filesystem::remove_all(_assets);
    }

    // Loads a scene of the given root objects plus one MaterialReplacement with these fields.
    MaterialReplacement& Load(json objects, json replacementFields) {
        // The list is taken by value, so the caller's copy is not changed. It must be an array:
        // json::array() gives a scene with nothing but the Replacement object.
        objects.push_back(
            {{"name", "Replacement"},
             {"components", {{{"type", "MaterialReplacement"}, {"fields", replacementFields}}}}});
        std::ofstream(_assets / "scenes" / "Level.json") << json{{"objects", objects}}.dump();
        vanta::EngineOptions options;
        options.AssetsDirectory = _assets;
        options.Front = &_front;
        _engine = std::make_unique<vanta::Engine>(options);
        // The scene file names its components by type string, so the types have to be registered
        // before the scene is loaded.
        vanta::RegisterRenderComponents(_engine->Components());
        RegisterMaterialComponents(_engine->Components());
        _engine->LoadScene("Level");
        // LoadScene only asks for the scene, and this frame completes the load.
        _engine->Frame();
        // The streamed message is evaluated only if the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(Logged.empty()) << Logged.front();
        Logged.clear();
        // The engine owns the component, so the reference ends with the fixture or with another
        // Load, which replaces the engine.
        return *_engine->FindObjectOfType<MaterialReplacement>();
    }
    // The part before the first slash selects a root object and the rest is looked up below it:
    // "Look/Road" takes root Look, then finds Road. Without a slash the root itself is used. The
    // object must carry a T, since the component pointer is dereferenced unchecked.
    template <typename T> T& Get(const std::string& path) {
        for (const auto& root : _engine->ActiveScene().RootObjects()) {
            if (root->Name() == path.substr(0, path.find('/'))) {
                auto* object =
                    path.find('/') == std::string::npos
                        ? root.get()
                        : &root->GetTransform().Find(path.substr(path.find('/') + 1))->GetSceneObject();
                return *object->GetComponent<T>();
            }
        }
        throw std::runtime_error("no object " + path);
    }
    // Joins the names in slot order with commas, so one string comparison covers all the slots of
    // a renderer.
    static std::string Names(const vanta::Renderer& renderer) {
        std::string names;
        for (const auto& material : renderer.SharedMaterials()) {
            names += (names.empty() ? "" : ",") + material->Name();
        }
        return names;
    }

    std::vector<std::string> Logged;

private:
    std::filesystem::path _assets;
    vanta::NullFront _front;
    vanta::RenderAssets _renderAssets;
    // Declared after _front, to which the engine holds a pointer, so that it is also destroyed
    // earlier.
    std::unique_ptr<vanta::Engine> _engine;
    vanta::SubscriptionId _log = 0;
};

TEST_F(MaterialReplacementTest, FetchMaterialsGroupsSlotsBySharedMaterialInFirstUseOrder) {
    // A named material is one shared object; an inline one is private to its renderer. The road
    // uses the shared one in both slots, the kerb in its second.
    json look = {{"name", "Look"},
                 {"children",
                  {Mesh("Road", json::array({"Asphalt", "Asphalt"})),
                   Mesh("Kerb", json::array({{{"name", "Stripe"}, {"color", "#FF0000"}}, "Asphalt"})),
                   Sprite("Tree", "sprites/tree", "#00FF00"), Sprite("Bush", "sprites/tree", "#00FF00"),
                   Sprite("Autumn", "sprites/tree", "#FF8800"), Sprite("Pine", "sprites/pine", "#00FF00")}}};
    json hidden = {{"name", "Hidden"},
                   {"active", false},
                   {"children", {Mesh("Rock", json::array({Colour("#777777")}))}}};
    json outside = Mesh("Car", json::array({Colour("#0000FF")}));
    auto& replacement = Load({look, hidden, outside}, {{"_rendererObjects", {"Look", "Hidden"}}});
    auto& road = Get<vanta::MeshRenderer>("Look/Road");
    auto& kerb = Get<vanta::MeshRenderer>("Look/Kerb");
    auto asphalt = road.SharedMaterial();
    // Fog and sky are set before the fetch, because it records their current values as the first
    // render settings variant.
    vanta::RenderSettings::SetFogColor({0.5f, 0.6f, 0.7f, 1});
    auto sky = std::make_shared<vanta::Material>("Sky");
    vanta::RenderSettings::SetSkybox(sky);

    replacement.FetchMaterials();

    const auto& sets = replacement.MaterialSets();
    ASSERT_EQ(sets.size(), 2u); // the inactive rock and the car outside the roots take no part
    // The comparison is by pointer: a fetched variant is the renderer's own shared material, not a
    // copy.
    EXPECT_EQ(sets[0].Variants, std::vector<vanta::MaterialPtr>{asphalt});
    // The slots are met in the order Road 0, Road 1, Kerb 0, Kerb 1. Asphalt comes first and
    // collects Road 0, Road 1 and Kerb 1, while Stripe, met at Kerb 0, becomes the second set.
    ASSERT_EQ(sets[0].RendererInfos.size(), 3u);
    EXPECT_EQ(sets[0].RendererInfos[0].Renderer.Get(), &road);
    EXPECT_EQ(sets[0].RendererInfos[0].MaterialIndex, 0);
    EXPECT_EQ(sets[0].RendererInfos[1].Renderer.Get(), &road);
    EXPECT_EQ(sets[0].RendererInfos[1].MaterialIndex, 1);
    EXPECT_EQ(sets[0].RendererInfos[2].Renderer.Get(), &kerb);
    EXPECT_EQ(sets[0].RendererInfos[2].MaterialIndex, 1);
    ASSERT_EQ(sets[1].Variants.size(), 1u);
    EXPECT_EQ(sets[1].Variants[0]->Name(), "Stripe");
    ASSERT_EQ(sets[1].RendererInfos.size(), 1u);
    EXPECT_EQ(sets[1].RendererInfos[0].MaterialIndex, 0);

    // Same sprite and tint share a set; another tint or another sprite is a set of its own.
    const auto& sprites = replacement.SpriteSets();
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].Renderers.size(), 2u);
    EXPECT_EQ(sprites[0].Renderers[1].Get(), &Get<vanta::SpriteRenderer>("Look/Bush"));
    EXPECT_EQ(sprites[1].Renderers[0].Get(), &Get<vanta::SpriteRenderer>("Look/Autumn"));
    // Autumn uses the very sprite object of the first set, so its tint alone puts it in a set of
    // its own.
    EXPECT_EQ(sprites[1].Variants[0].Sprite, sprites[0].Variants[0].Sprite);
    EXPECT_EQ(sprites[2].Renderers[0].Get(), &Get<vanta::SpriteRenderer>("Look/Pine"));

    ASSERT_EQ(replacement.RenderSettingsVariants().size(), 1u);
    EXPECT_EQ(replacement.RenderSettingsVariants()[0].FogColor, (vanta::Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(replacement.RenderSettingsVariants()[0].SkyboxMaterial, sky);
}

TEST_F(MaterialReplacementTest, ChangeSetZeroAfterFetchRestoresTheLookWithFreshCopies) {
    auto& replacement = Load(
        {{{"name", "Look"},
          {"children",
           {Mesh("Road", json::array({Colour("#333333")})), Sprite("Tree", "sprites/tree", "#00FF00")}}}},
        {{"_rendererObjects", {"Look"}}});
    auto& road = Get<vanta::MeshRenderer>("Look/Road");
    auto& tree = Get<vanta::SpriteRenderer>("Look/Tree");
    // The originals are kept from before the fetch, since the next steps overwrite everything the
    // renderers show.
    const auto original = road.SharedMaterial();
    const auto sprite = tree.GetSprite();
    replacement.FetchMaterials();
    // Material, sprite and tint are all changed, so none of the checks below could pass without
    // ChangeSet putting the old look back.
    road.SetSharedMaterials({std::make_shared<vanta::Material>("Other", vanta::Color::Black())});
    tree.SetSprite(nullptr);
    tree.SetColor(vanta::Color::Black());

    replacement.ChangeSet(0);

    EXPECT_TRUE(Logged.empty());
    ASSERT_NE(road.SharedMaterial(), nullptr);
    // A different object with the same colour: the renderer gets a copy, so later edits to its
    // material do not reach the stored variant.
    EXPECT_NE(road.SharedMaterial(), original);
    EXPECT_EQ(road.SharedMaterial()->MainColor(), original->MainColor());
    EXPECT_EQ(tree.GetSprite(), sprite);
    // The six digits of #00FF00 give green 1 and leave alpha at 1.
    EXPECT_EQ(tree.GetColor(), (vanta::Color{0, 1, 0, 1}));
}

// Three material sets, the second with only two variants: the first set switches, the error
// names the index, and neither the later sets nor fog and sky change.
TEST_F(MaterialReplacementTest, ChangeSetStopsAtASetShortOfVariants) {
    json sets = json::array();
    for (const char* name : {"A", "B", "C"}) {
        json variants = json::array();
        // A and C get variants 0 to 3 and B only 0 and 1. Index 1 therefore exists everywhere,
        // while index 2 is missing in B alone.
        for (int i = 0; i < (std::string(name) == "B" ? 2 : 4); ++i) {
            variants.push_back({{"name", std::string(name) + std::to_string(i)}});
        }
        sets.push_back(
            {{"RendererInfos", {{{"Renderer", std::string("Look/") + name}, {"MaterialIndex", 0}}}},
             {"Variants", variants}});
    }
    json objects = {
        {{"name", "Look"},
         {"children",
          {Mesh("A", json::array({Colour("#111111")})), Mesh("B", json::array({Colour("#222222")})),
           Mesh("C", json::array({Colour("#333333")})), Sprite("Tree", nullptr, "#00FF00")}}}};
    // The sprite and render settings lists have three entries each, so index 2 is valid for them.
    // If fog keeps its old value, the shortage in B is the cause.
    json fields = {
        {"_rendererObjects", {"Look"}},
        {"_materialSets", sets},
        {"_spriteSets",
         {{{"Renderers", {"Look/Tree"}},
           {"Variants",
            json::array({{{"Color", "#FFFFFF"}}, {{"Color", "#FFFFFF"}}, {{"Color", "#FFFFFF"}}})}}}},
        {"_renderSettingsVariants",
         json::array({{{"FogColor", "#000000"}}, {{"FogColor", "#111111"}}, {{"FogColor", "#FF0000"}}})}};
    auto& replacement = Load(objects, fields);
    vanta::RenderSettings::SetFogColor(vanta::Color::White());

    // A switch that works everywhere comes first and gives a known state: A1, B1, C1 and fog
    // #111111.
    replacement.ChangeSet(1);
    EXPECT_TRUE(Logged.empty()) << Logged.front();
    Logged.clear();
    replacement.ChangeSet(2);

    // There is no rollback: A was switched before B turned out too short and keeps A2, while B and
    // C stay at index 1.
    EXPECT_EQ(Names(Get<vanta::MeshRenderer>("Look/A")), "A2");
    EXPECT_EQ(Names(Get<vanta::MeshRenderer>("Look/B")), "B1");
    EXPECT_EQ(Names(Get<vanta::MeshRenderer>("Look/C")), "C1");
    // The fog is still #111111 from the first switch: 0x11 is 17, and 17 / 255 is about 0.067 per
    // channel.
    EXPECT_EQ(vanta::RenderSettings::FogColor(),
              (vanta::Color{0x11 / 255.0f, 0x11 / 255.0f, 0x11 / 255.0f, 1}));
    ASSERT_EQ(Logged.size(), 2u);
    EXPECT_EQ(Logged[0], "Error: Check all the material sets has variants with index 2");
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(Logged[1].rfind("Log: ", 0), 0u);
}

TEST_F(MaterialReplacementTest, RenderSettingsChangeOnlyWhereAVariantHasTheIndex) {
    // No material or sprite sets are given, so there is none that could stop ChangeSet before it
    // reaches fog and sky.
    json fields = {{"_renderSettingsVariants",
                    json::array({{{"FogColor", "#000000"}, {"SkyboxMaterial", {{"name", "Day"}}}},
                                 {{"FogColor", "#FF0000"}, {"SkyboxMaterial", {{"name", "Night"}}}}})}};
    auto& replacement = Load(json::array(), fields);

    replacement.ChangeSet(1);
    EXPECT_EQ(vanta::RenderSettings::FogColor(), (vanta::Color{1, 0, 0, 1}));
    EXPECT_EQ(vanta::RenderSettings::Skybox()->Name(), "Night");
    // There are two variants, so index 3 is past the end. Unlike a material set that is too short,
    // this is skipped without an error, and the values of index 1 stay.
    replacement.ChangeSet(3);
    EXPECT_EQ(vanta::RenderSettings::FogColor(), (vanta::Color{1, 0, 0, 1}));
    EXPECT_EQ(vanta::RenderSettings::Skybox()->Name(), "Night");
    EXPECT_TRUE(Logged.empty());
    // Sets are copied per call, so a switch never edits the authored variant.
    replacement.ChangeSet(0);
    EXPECT_EQ(vanta::RenderSettings::Skybox()->Name(), "Day");
}

TEST(SpriteVariantTest, EqualVariantsHashAlike) {
    auto sprite = std::make_shared<const vanta::Sprite>("tree", nullptr);
    // -0.0f equals 0.0f but has other bits. Equal variants must hash alike to work as keys in a
    // hash table, so a hash of the raw bytes would break the check on a and b.
    SpriteVariant a{sprite, {0, 1, 0, 1}}, b{sprite, {-0.0f, 1, 0, 1}}, tinted{sprite, {1, 1, 0, 1}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_FALSE(a == tinted);
    // The tint is the same and only the sprite is missing, so a null sprite counts as a value of
    // its own.
    EXPECT_FALSE(a == (SpriteVariant{nullptr, {0, 1, 0, 1}}));
    // Hashing has to work without a sprite too, as a renderer may have none.
    EXPECT_EQ((SpriteVariant{nullptr, {0, 0, 0, 0}}).Hash(), (SpriteVariant{nullptr, {0, 0, 0, 0}}).Hash());
}

} // namespace
