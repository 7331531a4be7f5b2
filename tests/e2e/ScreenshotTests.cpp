// What a player sees: the built game plays a script under SDL's offscreen driver, and its
// screenshots are checked where the level's scene data says things must show.
#include "platform/engine/Image.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/RunGame.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Width = 540;
constexpr int Height = 960;

nlohmann::json Asset(const std::string& relative) {
    std::ifstream in(std::filesystem::path(CARVELLA_ASSETS) / relative);
    return nlohmann::json::parse(in);
}

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

int Distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb FromJson(const nlohmann::json& colour) {
    if (colour.is_string()) {
        const std::string hex = colour.get<std::string>();
        auto channel = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16); };
        return {channel(0), channel(1), channel(2)};
    }
    auto channel = [&](int i) { return static_cast<int>(std::lround(colour.at(i).get<float>() * 255)); };
    return {channel(0), channel(1), channel(2)};
}

// A rectangle in image pixels, rows from the top.
struct Box {
    int X0, Y0, X1, Y1;
    template <typename F> void ForEach(const vanta::Image& image, F visit) const {
        for (int y = std::max(0, Y0); y < std::min(image.Height(), Y1); ++y) {
            for (int x = std::max(0, X0); x < std::min(image.Width(), X1); ++x) {
                const std::uint8_t* p =
                    &image.Pixels()[(static_cast<std::size_t>(y) * image.Width() + x) * 4];
                visit(Rgb{p[0], p[1], p[2]});
            }
        }
    }
    int Area() const { return (X1 - X0) * (Y1 - Y0); }
};

Box Fraction(float x0, float y0, float x1, float y1) {
    return {static_cast<int>(x0 * Width), static_cast<int>(y0 * Height), static_cast<int>(x1 * Width),
            static_cast<int>(y1 * Height)};
}

const nlohmann::json& Child(const nlohmann::json& object, const std::string& name) {
    const auto& list = object.contains("objects") ? object.at("objects") : object.at("children");
    for (const auto& child : list) {
        if (child.at("name") == name) {
            return child;
        }
    }
    throw std::runtime_error("no object " + name);
}

const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
    if (!object.contains("components")) {
        return nullptr;
    }
    for (const auto& component : object.at("components")) {
        if (component.at("type") == type) {
            return &component;
        }
    }
    return nullptr;
}

// Where a UI object shows on a screen of Width x Height: the canvas at the end of canvasPath
// scales its reference resolution to the screen, and each object below it is laid out in its
// parent's rectangle from its anchors, pivot, position and size.
Box UiBox(const nlohmann::json& scene, const std::vector<std::string>& canvasPath,
          const std::vector<std::string>& objectPath) {
    const nlohmann::json* object = &scene;
    for (const auto& name : canvasPath) {
        object = &Child(*object, name);
    }
    const auto& scaler = Component(*object, "CanvasScaler")->at("fields");
    const auto reference = scaler.at("referenceResolution");
    const float match = scaler.value("matchWidthOrHeight", 0.0f);
    const float scale = std::exp2((1 - match) * std::log2(Width / reference.at(0).get<float>()) +
                                  match * std::log2(Height / reference.at(1).get<float>()));
    float x0 = 0, y0 = 0, x1 = Width / scale, y1 = Height / scale; // canvas units, origin bottom-left
    for (const auto& name : objectPath) {
        object = &Child(*object, name);
        const auto fields = Component(*object, "RectTransform")->value("fields", nlohmann::json::object());
        auto pair = [&](const char* key, float a, float b) {
            auto v = fields.value(key, nlohmann::json::array({a, b}));
            return std::pair{v.at(0).get<float>(), v.at(1).get<float>()};
        };
        auto [minX, minY] = pair("anchorMin", 0.5f, 0.5f);
        auto [maxX, maxY] = pair("anchorMax", 0.5f, 0.5f);
        auto [pivotX, pivotY] = pair("pivot", 0.5f, 0.5f);
        auto [posX, posY] = pair("anchoredPosition", 0, 0);
        auto [sizeX, sizeY] = pair("sizeDelta", 100, 100);
        const float w = x1 - x0, h = y1 - y0;
        const float ax0 = x0 + w * minX, ay0 = y0 + h * minY, ax1 = x0 + w * maxX, ay1 = y0 + h * maxY;
        const float width = ax1 - ax0 + sizeX, height = ay1 - ay0 + sizeY;
        const float px = ax0 + (ax1 - ax0) * pivotX + posX, py = ay0 + (ay1 - ay0) * pivotY + posY;
        x0 = px - width * pivotX;
        y0 = py - height * pivotY;
        x1 = x0 + width;
        y1 = y0 + height;
    }
    return {static_cast<int>(std::lround(x0 * scale)), static_cast<int>(std::lround(Height - y1 * scale)),
            static_cast<int>(std::lround(x1 * scale)), static_cast<int>(std::lround(Height - y0 * scale))};
}

int CountNear(const vanta::Image& image, const Box& box, Rgb colour, int tolerance) {
    int count = 0;
    box.ForEach(image, [&](Rgb c) { count += Distance(c, colour) <= tolerance; });
    return count;
}

int CountBright(const vanta::Image& image, const Box& box) {
    return CountNear(image, box, {255, 255, 255}, 40);
}

Rgb MostCommon(const vanta::Image& image, const Box& box) {
    std::map<Rgb, int> counts;
    box.ForEach(image, [&](Rgb c) { ++counts[c]; });
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

std::size_t Nearest(Rgb colour, const std::vector<Rgb>& palette) {
    auto squared = [&](Rgb p) {
        return (p.r - colour.r) * (p.r - colour.r) + (p.g - colour.g) * (p.g - colour.g) +
               (p.b - colour.b) * (p.b - colour.b);
    };
    return static_cast<std::size_t>(std::min_element(palette.begin(), palette.end(),
                                                     [&](Rgb a, Rgb b) { return squared(a) < squared(b); }) -
                                    palette.begin());
}

// Pixels one wide that differ from their left and right neighbours, which agree: the cracks a
// rasteriser leaves between surfaces that should meet, showing what lies behind.
int Cracks(const vanta::Image& image, const Box& box) {
    int cracks = 0;
    for (int y = box.Y0; y < box.Y1; ++y) {
        for (int x = std::max(1, box.X0); x < std::min(image.Width() - 1, box.X1); ++x) {
            auto at = [&](int px) {
                const std::uint8_t* p =
                    &image.Pixels()[(static_cast<std::size_t>(y) * image.Width() + px) * 4];
                return Rgb{p[0], p[1], p[2]};
            };
            const Rgb left = at(x - 1), right = at(x + 1);
            cracks += Distance(left, right) <= 4 && Distance(at(x), left) > 40;
        }
    }
    return cracks;
}

// One run of the game per suite; its screenshots land in the suite's directory.
class ScreenshotRun {
public:
    explicit ScreenshotRun(const std::string& name)
        : _dir(std::filesystem::temp_directory_path() /
               ("carvella_shots_" + std::to_string(::getpid()) + "_" + name)) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~ScreenshotRun() { std::filesystem::remove_all(_dir); }

    // The script names its pictures with {shot}, which becomes the path of the directory.
    void Play(std::string script) {
        for (std::size_t at; (at = script.find("{shot}")) != std::string::npos;) {
            script.replace(at, 6, _dir.string() + "/");
        }
        std::ofstream(_dir / "script.txt") << script;
        const carvellatest::Outcome run =
            carvellatest::RunGame("--headless --data-dir '" + (_dir / "data").string() + "' --script '" +
                                      (_dir / "script.txt").string() + "' --screen " + std::to_string(Width) +
                                      "x" + std::to_string(Height),
                                  _dir, 120);
        ExitCode = run.ExitCode;
        Log = run.Err;
    }
    // Stores a document before the run, as an earlier session would have.
    void Seed(const std::string& key, const std::string& document) const {
        auto store = vanta::KeyValueStore::Open(_dir / "data");
        store->SetString(key, document);
        store->Flush();
    }
    vanta::Image Shot(const std::string& name) const { return vanta::Image::LoadPng(_dir / (name + ".png")); }
    std::string Stored(const std::string& key) const {
        return vanta::KeyValueStore::Open(_dir / "data")->GetString(key);
    }

    int ExitCode = -1;
    std::string Log;

private:
    std::filesystem::path _dir;
};

// The level starts on the second of two taps; the race begins 0.9 s later.
const std::string DoubleTap = "tap 270 430\nwait 0.1\ntap 270 430\n";

class FirstLevelScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new ScreenshotRun("first_level");
        // The car drives straight on, through the red paint in the middle of the road.
        run->Play("wait 0.5\nscreenshot {shot}start.png\n" + DoubleTap +
                  "wait 1.5\nscreenshot {shot}before_paint.png\nwait 1.7\nscreenshot "
                  "{shot}after_paint.png\nquit\n");
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override { ASSERT_EQ(run->ExitCode, 0) << run->Log; }

    static inline ScreenshotRun* run = nullptr;
    const nlohmann::json Level = Asset("scenes/GameLevel_1.json");
};

TEST_F(FirstLevelScreens, TheStartScreenShowsTheSkyAndEachButtonInItsColour) {
    const vanta::Image start = run->Shot("start");
    ASSERT_EQ(start.Width(), Width);
    ASSERT_EQ(start.Height(), Height);

    std::set<Rgb> colours;
    Box{0, 0, Width, Height}.ForEach(start, [&](Rgb c) { colours.insert(c); });
    EXPECT_GT(colours.size(), 100u) << "a nearly blank picture";

    const Rgb sky = FromJson(
        Component(Child(Level, "Environment"), "SceneRenderSettings")->at("fields").at("skybox").at("color"));
    const Box top = Fraction(0.47f, 0.01f, 0.53f, 0.05f);
    EXPECT_EQ(CountNear(start, top, sky, 3), top.Area());

    int buttons = 0;
    for (const auto& object : Child(Level, "UI").at("children")) {
        if (!Component(object, "Button") || !object.value("active", true)) {
            continue;
        }
        ++buttons;
        const std::string name = object.at("name");
        const Rgb colour = FromJson(Component(object, "Image")->at("fields").at("color"));
        const Box box = UiBox(Level, {"UI"}, {name});
        // The label covers part of it.
        EXPECT_GT(CountNear(start, box, colour, 3), box.Area() * 6 / 10) << name;
    }
    EXPECT_EQ(buttons, 3);
}

TEST_F(FirstLevelScreens, TheStartHintShowsUntilTheRaceStarts) {
    const Box hint = UiBox(Level, {"Cameras", "Intro", "StartHint"}, {"Hint"});
    EXPECT_GT(CountBright(run->Shot("start"), hint), 200);
    EXPECT_EQ(CountBright(run->Shot("before_paint"), hint), 0);
    EXPECT_EQ(CountBright(run->Shot("after_paint"), hint), 0);
}

TEST_F(FirstLevelScreens, APaintItemRepaintsTheCarBodyInItsColour) {
    // The colour variants of the body, as the car template prepares them.
    const nlohmann::json car = Asset("templates/car/Car.json");
    const nlohmann::json* body = &car;
    for (const char* name : {"Model", "Chassis", "Parts", "Body"}) {
        body = &Child(*body, name);
    }
    std::vector<Rgb> palette;
    for (const auto& path : Component(*body, "CarPart")->at("fields").at("_tunes").at(0).at("Colors")) {
        const std::string variant = path.get<std::string>().substr(path.get<std::string>().rfind('/') + 1);
        const auto& piece = Child(Child(*body, variant), "Piece0");
        palette.push_back(
            FromJson(Component(piece, "MeshRenderer")->at("fields").at("materials").at(0).at("color")));
    }
    const nlohmann::json paintItem = Asset("templates/items/Paint_1.json");
    const auto& item = Component(paintItem, "CollectableItem")->at("fields");
    ASSERT_NE(std::find(item.at("_partTypes").begin(), item.at("_partTypes").end(), "Body"),
              item.at("_partTypes").end());
    const auto paint = item.at("_colorIndex").get<std::size_t>();
    ASSERT_LT(paint, palette.size());
    ASSERT_NE(paint, 0u);

    // The race camera keeps the car's back just below the middle of the screen.
    const Box carBody = Fraction(0.45f, 0.62f, 0.55f, 0.74f);
    EXPECT_EQ(Nearest(MostCommon(run->Shot("before_paint"), carBody), palette), 0u);
    EXPECT_EQ(Nearest(MostCommon(run->Shot("after_paint"), carBody), palette), paint);
}

class WinningRunScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new ScreenshotRun("winning_run");
        // Far right, clear of the barrel in the middle lane, to the finish about 30 s on. The
        // race shots come between the items' bursts of particles, before a crash item sets the
        // car smoking.
        // Steering starts with the race, so the drag waits for it.
        std::string script = "wait 0.5\n" + DoubleTap + "wait 1.5\ndrag 270 430 535 430 0.3\nwait 2\n";
        for (int i = 1; i <= RaceShots; ++i) {
            script += "screenshot {shot}race_" + std::to_string(i) + ".png\nwait 4\n";
        }
        script += "wait 16\nscreenshot {shot}win.png\nquit\n";
        run->Play(script);
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override { ASSERT_EQ(run->ExitCode, 0) << run->Log; }

    static constexpr int RaceShots = 4;
    static inline ScreenshotRun* run = nullptr;
    const nlohmann::json Level = Asset("scenes/GameLevel_1.json");
};

TEST_F(WinningRunScreens, TheRoadAndTheGrassShowNoCracksOnTheWay) {
    // The lower half is ground, road and the car; the car's own thin stripes are left out.
    const Box left = Fraction(0, 0.5f, 0.38f, 1), right = Fraction(0.62f, 0.5f, 1, 1),
              belowCar = Fraction(0.38f, 0.8f, 0.62f, 1);
    for (int i = 1; i <= RaceShots; ++i) {
        const vanta::Image shot = run->Shot("race_" + std::to_string(i));
        EXPECT_EQ(Cracks(shot, left) + Cracks(shot, right) + Cracks(shot, belowCar), 0) << "race_" << i;
    }
}

TEST_F(WinningRunScreens, TheFinishShowsTheWinScreenWithItsTitleAndButton) {
    ASSERT_NE(run->Log.find("[Log] Possible: "), std::string::npos) << "the finish was not reached\n"
                                                                    << run->Log;
    const vanta::Image win = run->Shot("win");
    const auto& winUi = Child(Child(Level, "UI"), "WinUI");
    // The win screen's veil, not the failure screen's, over the dimmed world.
    const Rgb winVeil = FromJson(Component(winUi, "Image")->at("fields").at("color"));
    const Rgb failVeil =
        FromJson(Component(Child(Child(Level, "UI"), "FailUI"), "Image")->at("fields").at("color"));
    const Box between = Fraction(0.1f, 0.45f, 0.9f, 0.5f);
    EXPECT_EQ(Nearest(MostCommon(win, between), {winVeil, failVeil}), 0u);
    ASSERT_TRUE(Component(Child(winUi, "Title"), "Text"));
    const Box title = UiBox(Level, {"UI"}, {"WinUI", "Title"});
    // The big white title: a good share of its box, where the dimmed world behind has none.
    EXPECT_GT(CountBright(win, title), title.Area() / 50);
    EXPECT_EQ(CountBright(win, between), 0) << "between the title and the button";
    const Box playAgain = UiBox(Level, {"UI"}, {"WinUI", "PlayAgain"});
    const Rgb button = FromJson(Component(Child(winUi, "PlayAgain"), "Image")->at("fields").at("color"));
    EXPECT_GT(CountNear(win, playAgain, button, 3), playAgain.Area() / 2);
    EXPECT_GT(CountBright(win, playAgain), 0) << "the button's label";
}

} // namespace

// The skins shop over two stored wallets: one short of the first price, with the red skin chosen,
// and one that can pay, with the default skin.
class MetaScreenShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string script = "wait 0.5\nscreenshot {shot}start.png\npress SkinsButton\nwait "
                                   "0.3\nscreenshot {shot}shop.png\nquit\n";
        poor = new ScreenshotRun("meta_poor");
        poor->Seed("CoinsModel", R"({"CoinsCount":150})");
        poor->Seed("SkinsModel",
                   R"({"OwnedSkinIds":["default","red"],"ActiveSkinId":"red","RandomOpenCount":0})");
        poor->Play(script);
        rich = new ScreenshotRun("meta_rich");
        rich->Seed("CoinsModel", R"({"CoinsCount":1000})");
        rich->Play(script);
    }
    static void TearDownTestSuite() {
        delete poor;
        delete rich;
        poor = rich = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(poor->ExitCode, 0) << poor->Log;
        ASSERT_EQ(rich->ExitCode, 0) << rich->Log;
    }
    static double Brightness(const vanta::Image& image, const Box& box) {
        double sum = 0;
        box.ForEach(image, [&](Rgb c) { sum += c.r + c.g + c.b; });
        return sum / (3.0 * box.Area());
    }

    static inline ScreenshotRun* poor = nullptr;
    static inline ScreenshotRun* rich = nullptr;
    const nlohmann::json Screens = Asset("templates/ui/MetaScreens.json");
};

TEST_F(MetaScreenShots, TheBuyButtonIsDimmedWhileThePriceIsOutOfReach) {
    const Box buy = UiBox(Screens, {}, {"SkinsShop", "Panel", "Buy"});
    const vanta::Image affordable = rich->Shot("shop"), outOfReach = poor->Shot("shop");
    EXPECT_LE(Distance(MostCommon(affordable, buy), FromJson("#2EAD5B")), 8);
    EXPECT_LT(Brightness(outOfReach, buy), 0.7 * Brightness(affordable, buy));
}

TEST_F(MetaScreenShots, TheCarWearsTheChosenSkin) {
    // The car stands in the middle of the start screen, above the buttons.
    const Box car = Fraction(0.2f, 0.35f, 0.85f, 0.64f);
    const Rgb red = FromJson("#E63946");
    EXPECT_GT(CountNear(poor->Shot("start"), car, red, 60), 300);
    EXPECT_LT(CountNear(rich->Shot("start"), car, red, 60), 30);
}

namespace {

// Where cell `index` of the grid at `gridPath` shows: the grid lays its cells out from the top
// left, row by row, in the grid's own rectangle.
Box GridCell(const nlohmann::json& screens, const std::vector<std::string>& gridPath, int index) {
    const nlohmann::json* grid = &screens;
    for (const auto& name : gridPath) {
        grid = &Child(*grid, name);
    }
    const auto& layout = Component(*grid, "GridLayoutGroup")->at("fields");
    const auto& rect = Component(*grid, "RectTransform")->at("fields");
    const Box area = UiBox(screens, {}, gridPath);
    const float scale = static_cast<float>(area.X1 - area.X0) / rect.at("sizeDelta").at(0).get<float>();
    const int columns = layout.at("columnCount").get<int>();
    const float cellX = layout.at("cellSize").at(0).get<float>(),
                cellY = layout.at("cellSize").at(1).get<float>();
    const float stepX = cellX + layout.at("spacing").at(0).get<float>();
    const float stepY = cellY + layout.at("spacing").at(1).get<float>();
    const float x0 = area.X0 + (index % columns) * stepX * scale,
                y0 = area.Y0 + (index / columns) * stepY * scale;
    // A few pixels in from the edges, clear of a neighbour's antialiasing.
    return {static_cast<int>(x0) + 3, static_cast<int>(y0) + 3, static_cast<int>(x0 + cellX * scale) - 3,
            static_cast<int>(y0 + cellY * scale) - 3};
}

// A control drawn in `colour` shows it when pressable and a dimmed copy when not; whichever of
// the two covers more of its box says which.
bool DrawnPressable(const vanta::Image& image, const Box& box, Rgb colour) {
    const Rgb dimmed{static_cast<int>(colour.r * 0.55f), static_cast<int>(colour.g * 0.55f),
                     static_cast<int>(colour.b * 0.55f)};
    return CountNear(image, box, colour, 4) > CountNear(image, box, dimmed, 4);
}

Rgb ColourOf(const nlohmann::json& object) {
    return FromJson(Component(object, "Image")->at("fields").at("color"));
}

// The colour most of a sprite's opaque pixels have.
Rgb SpriteColour(const std::string& sprite) {
    const vanta::Image image =
        vanta::Image::LoadPng(std::filesystem::path(CARVELLA_ASSETS) / (sprite + ".png"));
    std::map<Rgb, int> counts;
    const auto& pixels = image.Pixels();
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) {
        if (pixels[at + 3] == 255) {
            ++counts[Rgb{pixels[at], pixels[at + 1], pixels[at + 2]}];
        }
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

} // namespace

// The chests screen over three stored keys and its one advertisement, then the gift window left
// open until the box it waits for is ready.
class ChestsAndGiftShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new ScreenshotRun("meta_chests");
        run->Seed("ChestsModel", R"({"KeysCount":3,"OpenedChestsCount":0})");
        // Headless runs start their clock at 12:00 UTC: the box is ready 12 s into the run.
        run->Seed("PeriodicGiftModel",
                  R"({"LastGiftCollectTime":"2026-01-01T11:59:12Z","NextGiftBoxId":"minute"})");
        run->Play("wait 0.5\npress ChestsButton\nwait 0.2\nscreenshot {shot}three_keys.png\n"
                  "press Chest2\nwait 0.2\nscreenshot {shot}second_opened.png\n"
                  "press Chest1\npress Chest3\nwait 0.2\nscreenshot {shot}keys_spent.png\n"
                  "press MoreKeys\nwait 1\nscreenshot {shot}advertisement.png\n"
                  "wait 2.5\nscreenshot {shot}after_advertisement.png\n"
                  "press Chest4\npress Chest5\npress Chest6\npress Next\nwait 0.2\npress Claim\nwait 0.2\n"
                  "press Gift\nwait 1\nscreenshot {shot}gift_waiting.png\n"
                  "wait 7\nscreenshot {shot}gift_ready.png\nquit\n");
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override { ASSERT_EQ(run->ExitCode, 0) << run->Log; }

    std::vector<bool> ChestsPressable(const vanta::Image& shot) const {
        const Rgb tile = ColourOf(Asset("templates/ui/ChestTile.json"));
        std::vector<bool> pressable;
        for (int i = 0; i < 9; ++i) {
            pressable.push_back(
                DrawnPressable(shot, GridCell(Screens, {"Chests", "Panel", "Grid"}, i), tile));
        }
        return pressable;
    }
    // Key icons showing a key rather than an empty slot.
    int KeysShown(const vanta::Image& shot) const {
        const Rgb key = SpriteColour("sprites/ui/key"), empty = SpriteColour("sprites/ui/key_empty");
        int shown = 0;
        for (const char* icon : {"Key0", "Key1", "Key2"}) {
            const Box box = UiBox(Screens, {}, {"Chests", "Panel", "Keys", icon});
            shown += CountNear(shot, box, key, 6) > CountNear(shot, box, empty, 6);
        }
        return shown;
    }
    bool ButtonPressable(const vanta::Image& shot, const std::string& name) const {
        return DrawnPressable(shot, UiBox(Screens, {}, {"Chests", "Panel", name}),
                              ColourOf(Child(Child(Child(Screens, "Chests"), "Panel"), name)));
    }

    static inline ScreenshotRun* run = nullptr;
    const nlohmann::json Screens = Asset("templates/ui/MetaScreens.json");
};

TEST_F(ChestsAndGiftShots, NineChestsOnlyAsManyPressableAsKeysAndOneAdvertisementPerOpening) {
    ASSERT_GT(Distance(SpriteColour("sprites/ui/key"), SpriteColour("sprites/ui/key_empty")), 20);
    const struct {
        const char* shot;
        int keys;
        std::vector<bool> chests;
        bool moreKeys, next;
    } cases[] = {
        {"three_keys", 3, {true, true, true, false, false, false, false, false, false}, true, false},
        // The second tile opened first: two keys left, for the first and the third.
        {"second_opened", 2, {true, false, true, false, false, false, false, false, false}, true, false},
        {"keys_spent", 0, {false, false, false, false, false, false, false, false, false}, true, true},
        // Three keys from the advertisement, which was the one this opening allows.
        {"after_advertisement",
         3,
         {false, false, false, true, true, true, false, false, false},
         false,
         false},
    };
    for (const auto& c : cases) {
        const vanta::Image shot = run->Shot(c.shot);
        EXPECT_EQ(KeysShown(shot), c.keys) << c.shot;
        EXPECT_EQ(ChestsPressable(shot), c.chests) << c.shot;
        EXPECT_EQ(ButtonPressable(shot, "MoreKeys"), c.moreKeys) << c.shot;
        EXPECT_EQ(ButtonPressable(shot, "Next"), c.next) << c.shot;
    }

    // The advertisement's placeholder, nearly opaque, covers the screen while it runs.
    const vanta::Image advertisement = run->Shot("advertisement");
    EXPECT_LE(Distance(MostCommon(advertisement, Fraction(0.05f, 0.3f, 0.95f, 0.45f)), {20, 20, 31}), 10);
    EXPECT_EQ(CountNear(advertisement, UiBox(Screens, {}, {"Chests", "Panel", "Grid"}),
                        ColourOf(Asset("templates/ui/ChestTile.json")), 4),
              0)
        << "a chest shows through";
}

TEST_F(ChestsAndGiftShots, TheGiftTurnsReadyWhileItsWindowIsOpen) {
    const auto& notReady = Child(Child(Child(Screens, "GiftWindow"), "Panel"), "NotReady");
    const Rgb timerColour = FromJson(Component(Child(notReady, "Timer"), "Text")->at("fields").at("color"));
    const Rgb openColour =
        ColourOf(Child(Child(Child(Child(Screens, "GiftWindow"), "Panel"), "Ready"), "Open"));
    const Box timer = UiBox(Screens, {}, {"GiftWindow", "Panel", "NotReady", "Timer"});
    const Box open = UiBox(Screens, {}, {"GiftWindow", "Panel", "Ready", "Open"});

    const vanta::Image waiting = run->Shot("gift_waiting"), ready = run->Shot("gift_ready");
    EXPECT_GT(CountNear(waiting, timer, timerColour, 40), 200) << "the countdown";
    EXPECT_EQ(CountNear(waiting, open, openColour, 4), 0);
    // No press in between: the window changed by itself.
    EXPECT_EQ(CountNear(ready, timer, timerColour, 40), 0);
    EXPECT_GT(CountNear(ready, open, openColour, 4), open.Area() / 2);
}

// A random purchase with a thousand coins and only the default skin: six skins not owned, so a
// highlight run of 12 steps of 0.16 s and half a step, 2 s in all, before the skin is won.
class SkinPurchaseShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new ScreenshotRun("meta_purchase");
        run->Seed("CoinsModel", R"({"CoinsCount":1000})");
        run->Play("wait 0.5\npress SkinsButton\nwait 0.3\npress Buy\nwait 1.9\nscreenshot {shot}running.png\n"
                  "wait 0.3\nscreenshot {shot}won.png\nwait 1.5\nscreenshot {shot}settled.png\nquit\n");
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override { ASSERT_EQ(run->ExitCode, 0) << run->Log; }

    // Tiles of owned skins can be chosen, so they are drawn undimmed.
    std::set<int> Choosable(const vanta::Image& shot) const {
        const Rgb inner = ColourOf(Child(Asset("templates/ui/SkinTile.json"), "Inner"));
        std::set<int> choosable;
        for (int i = 0; i < SkinCount(); ++i) {
            if (DrawnPressable(shot, Cell(i), inner)) {
                choosable.insert(i);
            }
        }
        return choosable;
    }
    // The active skin's tile has an outline in the selection colour.
    std::set<int> Outlined(const vanta::Image& shot) const {
        const Rgb selection = FromJson(Component(Asset("templates/ui/SkinTile.json"), "SkinsShopElementUI")
                                           ->at("fields")
                                           .at("SelectionColor"));
        std::set<int> outlined;
        for (int i = 0; i < SkinCount(); ++i) {
            if (CountNear(shot, Cell(i), selection, 6) > 300) {
                outlined.insert(i);
            }
        }
        return outlined;
    }
    Box Cell(int index) const { return GridCell(Screens, {"SkinsShop", "Panel", "Items"}, index); }
    static int SkinCount() { return static_cast<int>(SkinIds().size()); }
    static std::vector<std::string> SkinIds() {
        const nlohmann::json skins =
            nlohmann::json::parse(Asset("config.json").at("data").at("skins").at("data").get<std::string>());
        std::vector<std::string> ids;
        for (const auto& skin : skins.at("Skins")) {
            ids.push_back(skin.at("Id"));
        }
        return ids;
    }

    static inline ScreenshotRun* run = nullptr;
    const nlohmann::json Screens = Asset("templates/ui/MetaScreens.json");
};

TEST_F(SkinPurchaseShots, TheHighlightRunLastsTwoSecondsThenTheSkinWonIsChosen) {
    ASSERT_EQ(SkinIds().size(), 7u);
    ASSERT_EQ(SkinIds().front(), "default") << "the tile of the skin owned at first";
    // 1.9 s in: still running, nothing won, the default skin still the chosen one.
    const vanta::Image running = run->Shot("running");
    EXPECT_EQ(Choosable(running), std::set<int>{0});

    // 2.2 s in: one more skin is owned.
    const std::set<int> choosable = Choosable(run->Shot("won"));
    ASSERT_EQ(choosable.size(), 2u);
    EXPECT_TRUE(choosable.contains(0));
    const int won = *choosable.rbegin();

    // Once its burst has faded, the outline sits on the skin won alone.
    EXPECT_EQ(Outlined(running), std::set<int>{0});
    EXPECT_EQ(Outlined(run->Shot("settled")), std::set<int>{won});
    EXPECT_EQ(nlohmann::json::parse(run->Stored("SkinsModel")).at("ActiveSkinId"),
              SkinIds()[static_cast<std::size_t>(won)]);
}

#ifdef CARVELLA_CHEATS
namespace {

// The developer console switches the first level through its four looks and back.
class MaterialSetScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new ScreenshotRun("material_sets");
        std::string script = "wait 0.5\nscreenshot {shot}authored.png\n";
        for (int number : {2, 3, 4, 1}) {
            script += "console MtlSet " + std::to_string(number) + "\nwait 0.1\nscreenshot {shot}set" +
                      std::to_string(number) + ".png\n";
        }
        run->Play(script + "quit\n");
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override { ASSERT_EQ(run->ExitCode, 0) << run->Log; }

    // The colour of variant `index` of the set whose first renderer is `object`.
    static Rgb Variant(const nlohmann::json& level, const std::string& object, int index) {
        const auto& fields = Component(Child(level, "MaterialSets"), "MaterialReplacement")->at("fields");
        for (const auto& set : fields.at("_materialSets")) {
            if (set.at("RendererInfos").at(0).at("Renderer") == object) {
                return FromJson(set.at("Variants").at(index).at("color"));
            }
        }
        throw std::runtime_error("no material set for " + object);
    }
    static Rgb Sky(const nlohmann::json& level, int index) {
        const auto& fields = Component(Child(level, "MaterialSets"), "MaterialReplacement")->at("fields");
        return FromJson(fields.at("_renderSettingsVariants").at(index).at("SkyboxMaterial").at("color"));
    }

    static inline ScreenshotRun* run = nullptr;
    const nlohmann::json Level = Asset("scenes/GameLevel_1.json");
};

TEST_F(MaterialSetScreens, EachSetRepaintsSkyAndGroundAndLeavesTheCar) {
    // Regions of the start view: open sky, grass right of the road, the car's body.
    const Box sky = Fraction(0.4f, 0.17f, 0.6f, 0.21f);
    const Box grass = Fraction(0.82f, 0.29f, 0.98f, 0.37f);
    const Box car = Fraction(0.35f, 0.47f, 0.6f, 0.53f);
    const vanta::Image authored = run->Shot("authored");
    std::vector<Rgb> grounds;
    for (int i = 0; i < 4; ++i) {
        grounds.push_back(Variant(Level, "Ground", i));
    }
    EXPECT_EQ(CountNear(authored, sky, Sky(Level, 0), 3), sky.Area());
    EXPECT_EQ(Nearest(MostCommon(authored, grass), grounds), 0u);

    for (int number = 1; number <= 4; ++number) {
        const vanta::Image shot = run->Shot("set" + std::to_string(number));
        const int index = number - 1;
        EXPECT_EQ(CountNear(shot, sky, Sky(Level, index), 3), sky.Area()) << "set " << number;
        EXPECT_EQ(Nearest(MostCommon(shot, grass), grounds), static_cast<std::size_t>(index))
            << "set " << number;
        EXPECT_LE(Distance(MostCommon(shot, car), MostCommon(authored, car)), 2) << "set " << number;
    }
    // Back on set 1 the picture is the authored one.
    const vanta::Image back = run->Shot("set1");
    int differing = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            differing += authored.GetPixel(x, y) != back.GetPixel(x, y);
        }
    }
    EXPECT_LT(differing, Width * Height / 100) << "only what moved in between, the gift countdown";
}

} // namespace
#endif
