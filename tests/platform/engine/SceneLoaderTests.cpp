/*
 * Loads JSON scenes and templates and checks the resulting objects, their fields and the
 * references between them, then checks the errors for files that cannot be read. The first tests
 * use the fixture's Garage scene, while the later ones write small asset folders and build an
 * engine of their own on them. Part and Spinner have to be registered with an engine before it
 * loads anything that names them. The error cases are rows of one table, and each goes through the
 * loader directly and then through the frame loop, where a failure is logged instead of thrown.
 */
#include "EngineFixture.h"
#include "LoaderParts.h"

#include "platform/engine/SceneLoadError.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

#include <gmock/gmock.h>

#include <fstream>
#include <unistd.h>

namespace vanta::testing {
namespace {

using ::testing::HasSubstr;

class SceneLoaderTest : public EngineTest {
protected:
    // The base class has already built the engine when this body runs, so the types are known
    // before a test can load a scene.
    SceneLoaderTest() { RegisterLoaderParts(engine->Components()); }
};

TEST_F(SceneLoaderTest, ReadsEveryFieldKindAndResolvesPaths) {
    Load("Garage");
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(Logged.empty()) << Logged.front();
    SceneObject& car = *engine->Find("Car");
    auto* part = car.GetComponent<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->_points, 5);
    EXPECT_FLOAT_EQ(part->_speed, 2.5f);
    EXPECT_TRUE(part->_broken);
    EXPECT_EQ(part->_label, "body");
    EXPECT_EQ(part->_offset, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(part->_tint.r, 1.0f);
    // An alpha of 128 out of 255 is about 0.502 and has no exact float, hence the tolerance.
    EXPECT_NEAR(part->_tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(part->_shade, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(part->_type, PartType::Spoiler);
    EXPECT_EQ(part->_counts, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(part->_tunes.size(), 2u);
    ASSERT_EQ(part->_tunes[0].Colors.size(), 2u);
    EXPECT_EQ(part->_tunes[0].Colors[1]->Name(), "Blue");
    EXPECT_TRUE(part->_tunes[1].Colors.empty());
    // Comparing addresses proves that the path led to this very object, not to another with the
    // same name.
    EXPECT_EQ(part->_dirt.Get(), &car.GetTransform().Find("Red")->GetSceneObject());
    EXPECT_EQ(part->_pivot.Get(), car.GetTransform().Find("Blue"));
    ASSERT_NE(part->_spawn, nullptr);
    EXPECT_EQ(part->_spawn->AssetPath(), "templates/Wheel.json");
    EXPECT_FALSE(car.GetComponent<Spinner>()->Enabled());
    EXPECT_FALSE(car.GetTransform().Find("Blue")->GetSceneObject().ActiveSelf());

    Transform& t = car.GetTransform();
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 3));
    // Forward is +z without rotation, so pointing along +x means that a quarter turn about y was
    // read from the file.
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));
}

TEST_F(SceneLoaderTest, TemplatesKeepTheirOwnReferencesAndTakeOverrides) {
    Load("Garage");
    SceneObject& wheel = *engine->Find("Wheel");
    SceneObject& spare = *engine->Find("WheelTemplate");
    auto* wheelPart = wheel.GetComponent<Part>();
    auto* sparePart = spare.GetComponent<Part>();
    // Both objects come from one template, and the label is overridden on Wheel alone. The spare
    // keeping "wheel" shows that an override changes the instance and not the shared template.
    EXPECT_EQ(wheelPart->_label, "front");
    EXPECT_EQ(sparePart->_label, "wheel");
    // Each instance's reference points into its own copy of the template.
    EXPECT_EQ(wheelPart->_spinner.Get(),
              wheel.GetTransform().Find("Axle")->GetSceneObject().GetComponent<Spinner>());
    EXPECT_EQ(sparePart->_spinner.Get(),
              spare.GetTransform().Find("Axle")->GetSceneObject().GetComponent<Spinner>());
    // An override can also reach a component on a child: the spinner on this instance's Axle gets
    // 9, while the spare's keeps the template's 3.
    EXPECT_FLOAT_EQ(wheelPart->_spinner->_rate, 9.0f);
    EXPECT_FLOAT_EQ(sparePart->_spinner->_rate, 3.0f);
    EXPECT_EQ(wheel.GetTransform().LocalPosition(), Vector3(0, 0, 5));
    // The scene may point into an instance by the instance's name.
    auto* carPart = engine->Find("Car")->GetComponent<Part>();
    EXPECT_EQ(carPart->_spinner.Get(), wheelPart->_spinner.Get());
    EXPECT_EQ(carPart->_wheelPart.Get(), wheelPart);
}

TEST_F(SceneLoaderTest, InstantiatedTemplatesAreWokenAndPlaced) {
    Load("Garage");
    auto original = engine->Templates().Get("templates/Wheel.json");
    Transform& car = engine->Find("Car")->GetTransform();

    // Given only a parent, the copy goes below it and keeps the template's local placement, so
    // Axle still reads 0.5 although the car is scaled by 2.
    SceneObject& local = Instantiate(*original, &car);
    EXPECT_EQ(local.GetTransform().Parent(), &car);
    EXPECT_EQ(local.GetTransform().Find("Axle")->LocalPosition(), Vector3(0, 0.5f, 0));

    // Given a position and a rotation, the copy becomes a root. Half a turn about y takes forward
    // from (0, 0, 1) to (0, 0, -1).
    SceneObject& placed = Instantiate(*original, {0, 0, 40}, Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(placed.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(placed.GetTransform().Position().z, 40.0f, 1e-5f);
    EXPECT_NEAR(placed.GetTransform().Forward().z, -1.0f, 1e-5f);
    EXPECT_EQ(placed.GetComponent<Part>()->_spinner.Get(),
              placed.GetTransform().Find("Axle")->GetSceneObject().GetComponent<Spinner>());
    EXPECT_TRUE(placed.GetComponent<Part>()->IsAwake());
    // The five are the parts on Car, Wheel and WheelTemplate and the two instances made above.
    EXPECT_EQ(FindObjectsOfType<Part>().size(), 5u);
}

// Names repeat among siblings: a path into an instance means the first object in hierarchy order
// that it spells, found below a sibling that does not have it, and a name may hold '/'.
TEST(SceneLoaderPathsTest, APathIntoAnInstanceFindsTheFirstObjectThatSpellsIt) {
    testsupport::ScratchDirectory assets("vanta_loader_paths");
    std::filesystem::create_directories(assets.Path() / "scenes");
    std::filesystem::create_directories(assets.Path() / "templates");
    // Each spinner gets a different rate, so the rate read later tells which object a path found.
    const auto spinner = [](int rate) {
        return R"({ "type": "Spinner", "fields": { "_rate": )" + std::to_string(rate) + " } }";
    };
    std::ofstream(assets.Path() / "templates" / "Pair.json") << R"({ "name": "Pair", "children": [
             { "name": "A", "components": [)" + spinner(1) + R"(] },
             { "name": "A", "children": [ { "name": "x", "components": [)" +
                                                                    spinner(2) + R"(] } ] },
             { "name": "a/b", "components": [)" + spinner(3) + R"(] } ] })";
    // Car stands before P in the file yet refers into it, so references can be resolved only once
    // the objects after it exist too. After '#' comes the component type that is wanted.
    std::ofstream(assets.Path() / "scenes" / "Paths.json") << R"({ "objects": [
        { "name": "Car", "components": [ { "type": "Part", "fields": {
            "_spinner": "P/A/x", "_dirt": "P/A", "_pivot": "P/a/b#Transform", "_wheelPart": "P/Extra#Part" } } ] },
        { "name": "P", "template": "templates/Pair.json",
          "children": [ { "name": "A" }, { "name": "Extra", "components": [ { "type": "Part" } ] } ] } ] })";
    EngineOptions options;
    options.AssetsDirectory = assets.Path();
    Engine engine(options);
    RegisterLoaderParts(engine.Components());

    auto scene = SceneLoader(engine).LoadScene("Paths", assets.Path() / "scenes" / "Paths.json");
    const Part& part = *scene->RootObjects()[0]->GetComponent<Part>();
    Transform& pair = scene->RootObjects()[1]->GetTransform();
    // Three children come from the template (A, A, a/b), and the scene's own A and Extra follow
    // them at indexes 3 and 4.
    ASSERT_EQ(pair.ChildCount(), 5);
    // The first A has no child x, so the search goes on to the second A, whose x carries rate 2.
    EXPECT_FLOAT_EQ(part._spinner->_rate, 2.0f);
    // Three children are called A. The first one wins, ahead of the one that the scene added.
    EXPECT_EQ(part._dirt.Get(), &pair.GetChild(0).GetSceneObject());
    EXPECT_EQ(part._pivot.Get(), &pair.GetChild(2));
    EXPECT_EQ(part._wheelPart.Get(), pair.GetChild(4).GetSceneObject().GetComponent<Part>());
}

// A scene or template file that cannot be read, and what the error must name.
struct BadFile {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* Label;
    const char* Scene;
    const char* Template; // written to templates/Broken.json when set
    // The file that the error must blame, relative to the assets folder. For a fault inside a
    // template it is the template, not the scene that uses it.
    const char* File;
    // Names joined by '/' from the root, or empty when no object can be named. A template that
    // cannot be loaded is reported on the parent: "Lot" for its child X, and nothing for a root.
    const char* ObjectPath;
    // Component type and field, with indexes inside lists, or the JSON key when the fault is not
    // in a component's field.
    const char* Field;
    const char* Detail;
};

class LoaderErrorTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(LoaderErrorTest, NamesFileObjectAndField) {
    const BadFile& bad = GetParam();
    // The process id keeps test processes running side by side out of each other's folders.
    auto assets = std::filesystem::temp_directory_path() / ("vanta_loader_" + std::to_string(::getpid()));
    // A failed ASSERT below returns before the folder is removed at the end, so leftovers are
    // cleared here first.
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "templates");
    // The stream is a temporary, so the file is written and closed by the end of the statement,
    // before the loader opens it.
    std::ofstream(assets / "scenes" / "Bad.json") << bad.Scene;
    std::ofstream(assets / "scenes" / "Good.json") << R"({ "objects": [ { "name": "Survivor" } ] })";
    if (bad.Template) {
        std::ofstream(assets / "templates" / "Broken.json") << bad.Template;
    }
    EngineOptions options;
    options.AssetsDirectory = assets;
    Engine engine(options);
    RegisterLoaderParts(engine.Components());

    try {
        SceneLoader(engine).LoadScene("Bad", assets / "scenes" / "Bad.json");
        ADD_FAILURE() << "no error";
    } catch (const SceneLoadError& error) {
        EXPECT_EQ(error.File(), bad.File);
        EXPECT_EQ(error.ObjectPath(), bad.ObjectPath);
        EXPECT_EQ(error.Field(), bad.Field);
        EXPECT_THAT(error.what(), HasSubstr(bad.Detail));
        EXPECT_THAT(error.what(), HasSubstr(bad.File));
    }

    // Through the frame loop the failure is logged and the scene that was there stays.
    std::vector<std::string> logged;
    {
        // The capture lives only in this block, so logging is back to normal before the checks
        // run.
        vanta::testing::LogCapture capture(vanta::testing::LogCapture::Into(logged));
        // Good must be active before Bad is asked for, or there would be no earlier scene to keep.
        // A single logged message also proves that Good loaded without one.
        engine.LoadScene("Good");
        engine.Frame();
        engine.LoadScene("Bad");
        engine.Frame();
    }
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr(bad.File));
    EXPECT_EQ(engine.ActiveScene().Name(), "Good");
    std::filesystem::remove_all(assets);
}

// The last two rows show where blame falls. A wrong value inside the template names
// templates/Broken.json and Broken/Axle, while an override that does not fit the template names
// the scene file and the instance X, because the override is written there.
const BadFile badFiles[] = {
    {"InvalidJson", R"({ "objects": [ )", nullptr, "scenes/Bad.json", "", "", "invalid JSON"},
    {"UnknownType",
     R"({ "objects": [ { "name": "Car", "children": [ { "name": "Body", "components": [ { "type": "Nope" } ] } ] } ] })",
     nullptr, "scenes/Bad.json", "Car/Body", "components[0].type", "unknown component type 'Nope'"},
    {"WrongValueKind",
     R"({ "objects": [ { "name": "Car", "components": [ { "type": "Part", "fields": { "_points": "five" } } ] } ] })",
     nullptr, "scenes/Bad.json", "Car", "Part._points", "expected an integer"},
    {"UnknownField",
     R"({ "objects": [ { "name": "Car", "components": [ { "type": "Part", "fields": { "_pionts": 1 } } ] } ] })",
     nullptr, "scenes/Bad.json", "Car", "Part._pionts", "unknown field"},
    {"MissingObject",
     R"({ "objects": [ { "name": "Car", "components": [ { "type": "Part", "fields": { "_dirt": "Car/Nothing" } } ] } ] })",
     nullptr, "scenes/Bad.json", "Car", "Part._dirt", "no object at path 'Car/Nothing'"},
    {"NoSuchComponent",
     R"({ "objects": [ { "name": "Car", "components": [ { "type": "Part", "fields": { "_spinner": "Car" } } ] } ] })",
     nullptr, "scenes/Bad.json", "Car", "Part._spinner", "no component of the field's type"},
    {"BadListElement",
     R"({ "objects": [ { "name": "Car", "components": [ { "type": "Part", "fields": { "_tunes": [ { "Colors": ["Car", 3] } ] } } ] } ] })",
     nullptr, "scenes/Bad.json", "Car", "Part._tunes[0].Colors[1]", "expected an object path"},
    {"UnknownEnumName",
     R"({ "objects": [ { "name": "Car", "components": [ { "type": "Part", "fields": { "_type": "Roof" } } ] } ] })",
     nullptr, "scenes/Bad.json", "Car", "Part._type", "Roof"},
    {"MissingTemplate",
     R"({ "objects": [ { "name": "Lot", "children": [ { "name": "X", "template": "templates/Missing.json" } ] } ] })",
     nullptr, "scenes/Bad.json", "Lot", "template", "templates/Missing.json"},
    {"TemplateLeavesAssets", R"({ "objects": [ { "name": "X", "template": "../secret.json" } ] })", nullptr,
     "scenes/Bad.json", "", "template", "inside the assets folder"},
    {"ErrorInsideTemplate", R"({ "objects": [ { "name": "X", "template": "templates/Broken.json" } ] })",
     R"({ "name": "Broken", "children": [ { "name": "Axle", "components": [ { "type": "Spinner", "fields": { "_rate": true } } ] } ] })",
     "templates/Broken.json", "Broken/Axle", "Spinner._rate", "expected a number"},
    {"BadOverride",
     R"({ "objects": [ { "name": "X", "template": "templates/Broken.json", "fields": { "Axle#Part": {} } } ] })",
     R"({ "name": "Broken", "children": [ { "name": "Axle" } ] })", "scenes/Bad.json", "X",
     "fields.Axle#Part", "has no Part component"},
};

INSTANTIATE_TEST_SUITE_P(BadFiles, LoaderErrorTest, ::testing::ValuesIn(badFiles),
                         [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace vanta::testing
