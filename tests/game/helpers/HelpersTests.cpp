/*
 * Checks the random, text, line-drawing and texture-saving helpers against worked tables and
 * against the engine's generator. The generator is shared state, so the random tests follow one
 * order: seed, take the number the helper is expected to draw, seed again with the same value,
 * then call the helper. The text and line tests run rows of input and expected output, including
 * negative and refused input. The texture tests point the application's persistent data path at a
 * temporary directory and read the saved PNG back from there.
 */
#include "game/helpers/RandomHelper.h"
#include "game/helpers/StringUtils.h"
#include "game/helpers/TextureSaverUtils.h"
#include "game/helpers/Utils.h"
#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// A no-break space cannot be told from a plain one in a literal, so expectations that need it are
// built from this constant.
const std::string Nbsp = "\u00A0";

// What Random::Range(0, bound) gives right after seeding with `seed`.
int DrawAfterSeed(std::uint32_t seed, int bound) {
    // Seeding makes the draw repeatable, but the draw itself moves the generator on. A caller must
    // seed again before it runs the helper, or the helper sees the second number.
    vanta::Random::InitState(seed);
    return vanta::Random::Range(0, bound);
}

TEST(RandomHelperTest, WeightedChoiceFollowsTheDrawAndTheRunningSum) {
    const std::vector<std::pair<std::string, int>> items{{"a", 2}, {"zero", 0}, {"c", 1}};
    std::map<std::string, int> chosen;
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        // The weights add up to 3, so the draw is 0, 1 or 2. Running sums are 2, 2 and 3: draws 0
        // and 1 fall to "a", 2 falls to "c", and "zero" covers no draw.
        const int draw = DrawAfterSeed(seed, 3);
        vanta::Random::InitState(seed);
        const std::string item = RandomHelper::GetElementByWeight(items);
        EXPECT_EQ(item, draw < 2 ? "a" : "c");
        vanta::Random::InitState(seed);
        // The index form must agree with the element form for the same weights; index 1 has weight
        // 0 and is skipped.
        EXPECT_EQ(RandomHelper::GetIndexByWeight({2, 0, 1}), draw < 2 ? 0 : 2);
        ++chosen[item];
    }
    // Both weighted items came up; the weight-0 one never did.
    EXPECT_GT(chosen["a"], chosen["c"]);
    EXPECT_GT(chosen["c"], 0);
    EXPECT_EQ(chosen.count("zero"), 0u);
}

TEST(RandomHelperTest, NothingToChoose) {
    using Items = std::vector<std::pair<std::string, int>>;
    // Three ways to reach a total weight of zero: no items, one item, and several items that all
    // weigh nothing.
    for (const Items& items : {Items{}, Items{{"a", 0}}, Items{{"a", 0}, {"b", 0}}}) {
        try {
            RandomHelper::GetElementByWeight(items);
            // Reached when nothing was thrown. A try block is used instead of EXPECT_THROW because
            // the message is checked as well.
            ADD_FAILURE() << "no error for " << items.size() << " items";
        } catch (const vanta::InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), "Element not found");
        }
    }
    EXPECT_EQ(RandomHelper::GetElementByWeight(Items{{"a", 0}, {"b", 3}}), "b");
    // Where the element form throws, the index form answers -1.
    EXPECT_EQ(RandomHelper::GetIndexByWeight({}), -1);
    EXPECT_EQ(RandomHelper::GetIndexByWeight({0, 0}), -1);
    // The weights add up to 2147483648, one more than an int holds. This is reported as an error
    // and not as -1.
    EXPECT_THROW(RandomHelper::GetIndexByWeight({2147483647, 1}), vanta::ArgumentOutOfRangeError);
}

TEST(RandomHelperTest, RandomElementAndShuffleUseTheSharedGenerator) {
    const std::vector<int> source{10, 20, 30, 40};
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        // The bound is the size of the source, so the draw is itself the expected index.
        const int draw = DrawAfterSeed(seed, 4);
        vanta::Random::InitState(seed);
        EXPECT_EQ(RandomHelper::GetRandomElement(source), source[static_cast<std::size_t>(draw)]);
    }
    try {
        RandomHelper::GetRandomElement(std::vector<int>{});
        ADD_FAILURE() << "no error for an empty source";
    } catch (const vanta::ArgumentOutOfRangeError& error) {
        // The error carries the parameter name separately from its message, and both are part of
        // what callers see.
        EXPECT_EQ(error.ParamName(), "source");
        EXPECT_THAT(error.what(), ::testing::HasSubstr("source is empty"));
    }

    // The swaps of the walk, replayed from the same seed.
    vanta::Random::InitState(7);
    std::vector<int> expected{1, 2, 3, 4, 5};
    // Position i swaps with a position from i up to 4, since the upper bound is exclusive. Four
    // steps do for five elements: the last one would have only itself to swap with.
    for (int i = 0; i < 4; ++i) {
        std::swap(expected[i], expected[vanta::Random::Range(i, 5)]);
    }
    // The result matches only if Shuffle makes the same draws in the same order, so an added draw
    // or a walk from the other end would show up here.
    vanta::Random::InitState(7);
    std::vector<int> shuffled{1, 2, 3, 4, 5};
    RandomHelper::Shuffle(shuffled);
    EXPECT_EQ(shuffled, expected);
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre(1, 2, 3, 4, 5));
}

struct TextCase {
    std::string Input;
    std::string Expected;
};

TEST(StringUtilsTest, CurrencyFormat) {
    // Digits are grouped in threes from the right of the whole part. The sign is not counted, so
    // "-123.5" gets no separator; the fraction stays as it is, and leading zeros are kept and
    // grouped.
    const TextCase cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1 000"},
        {"1234567", "1 234 567"},
        {"-2500", "-2 500"},
        {"2147483647", "2 147 483 647"},
        {"123.45", "123.45"},
        {"1234.5", "1" + Nbsp + "234.5"},
        {"1234567.25", "1" + Nbsp + "234" + Nbsp + "567.25"},
        {"-1234.5", "-1" + Nbsp + "234.5"},
        {"-123.5", "-123.5"},
        {"0000", "0" + Nbsp + "000"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Input);
        EXPECT_EQ(StringUtils::CurrencyFormat(c.Input), c.Expected);
    }
    EXPECT_EQ(StringUtils::CurrencySpace, Nbsp);
    EXPECT_EQ(StringUtils::DefaultDigitDelimiter(), Nbsp);
    // Text that is already grouped is refused like any other non-number, so a formatted amount
    // cannot be passed in again.
    for (const char* bad : {"", "coins", "12x", "1 000"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StringUtils::CurrencyFormat(bad), vanta::FormatError);
    }
}

TEST(StringUtilsTest, CountdownAndTimeTexts) {
    // Below an hour the form is minutes and padded seconds; from an hour on, hours come first and
    // minutes stay unpadded. 3700 is 1 hour with 100 seconds left, hence "1:1:40". Hours do not
    // roll over into days, and in a negative time each nonzero part carries its own sign.
    const std::pair<int, std::string> countdowns[] = {
        {0, "0:00"},    {5, "0:05"},          {59, "0:59"},       {60, "1:00"},
        {90, "1:30"},   {3599, "59:59"},      {3600, "1:0:00"},   {3700, "1:1:40"},
        {-30, "0:-30"}, {-3700, "-1:-1:-40"}, {90061, "25:1:01"},
    };
    for (const auto& [seconds, text] : countdowns) {
        EXPECT_EQ(StringUtils::DateFormatHoursMinutesSecundes(seconds), text) << seconds;
    }
    const std::pair<int, std::string> times[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {-1, "-1"}};
    for (const auto& [value, text] : times) {
        EXPECT_EQ(StringUtils::TimeFormat(value), text) << value;
    }
}

TEST(StringUtilsTest, WholeAndShortNumbers) {
    // Halves round away from zero before grouping, so 999.5 gains a separator as "1 000". A small
    // negative that rounds to zero loses its minus.
    const std::pair<double, std::string> whole[] = {
        {0, "0"},          {999, "999"}, {1234567, "1 234 567"},
        {-1234, "-1 234"}, {2.5, "3"},   {1234.49, "1 234"},
        {999.5, "1 000"},  {-0.4, "0"},  {1e15, "1 000 000 000 000 000"},
    };
    for (const auto& [value, text] : whole) {
        EXPECT_EQ(StringUtils::LongToStringFormat(value), text) << value;
    }
    struct Short {
        double Value;
        int AfterDot;
        std::string Expected;
    };
    // AfterDot is the most decimals shown, and trailing zeros are dropped. 1999 becomes 1.999:
    // with one decimal it rounds to "2K", with none it is cut to "1K". B is the largest suffix, so
    // 4.5e12 stays in thousands of B, and negative numbers are grouped instead of shortened.
    const Short shorts[] = {
        {999, 1, "999"},    {1500, 1, "1.5K"},    {1999, 0, "1K"}, {1999, 1, "2K"},      {1250, 2, "1.25K"},
        {1125, 2, "1.12K"}, {2500000, 1, "2.5M"}, {3e9, 0, "3B"},  {4.5e12, 1, "4500B"}, {-5000, 1, "-5 000"},
    };
    for (const Short& s : shorts) {
        EXPECT_EQ(StringUtils::ShortNumberFormat(s.Value, s.AfterDot), s.Expected) << s.Value;
    }
}

TEST(StringUtilsTest, NumberFormatShortensToTheLength) {
    struct Case {
        double Value;
        int Length, Digits;
        bool Dot, Letter, Split;
        std::string Expected;
    };
    // Length limits digits and letter, but not the minus or the group spaces: "-1234K" passes for
    // 5 and "1 234 567" for 7. With Dot false the dot is free too, so "12345.6K" fits 7 and the
    // second decimal is dropped for lack of room.
    const Case cases[] = {
        {1234567, 5, 1, true, true, false, "1234K"},
        {12345678, 7, 2, false, true, false, "12345.6K"},
        {987654321, 4, 0, true, true, false, "988M"},
        {1234567, 7, 2, true, true, false, "1234567"},
        {1234567, 7, 2, true, true, true, "1 234 567"},
        {-1234567, 5, 1, true, true, false, "-1234K"},
        {1500, 3, 1, false, true, false, "1.5K"},
        {1500, 2, 1, false, true, false, "1K"},
        {1.5e12, 4, 0, true, true, false, "2T"},
        {1.5e15, 4, 0, true, true, false, "2"},
        // No room for a single digit: it stops once nothing is left to divide.
        {1234, 1, 0, true, true, false, "0M"},
        {1234, 0, 0, true, false, false, "0M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Value) + " in " + std::to_string(c.Length));
        EXPECT_EQ(StringUtils::NumberFormat(c.Value, c.Length, c.Digits, c.Dot, c.Letter, c.Split),
                  c.Expected);
    }
}

TEST(UtilsTest, LineCellsFromStartToEnd) {
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        int X, Y, X2, Y2;
        Cells Expected;
    };
    // There is one cell for each step along the longer axis, with both ends included, so a line
    // from a cell to itself reports that cell once. Swapping the ends gives the same cells in
    // reverse order.
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, {0, 0, 0, 0, {{0, 0}}},
        {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}}, {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}}, {2, 5, -1, 5, {{2, 5}, {1, 5}, {0, 5}, {-1, 5}}},
        {0, 0, 0, -2, {{0, 0}, {0, -1}, {0, -2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y) + " -> " + std::to_string(c.X2) + "," +
                     std::to_string(c.Y2));
        Cells cells;
        Utils::SetLineBetweenTwoPoints(c.X, c.Y, c.X2, c.Y2, [&](int x, int y) { cells.emplace_back(x, y); });
        EXPECT_EQ(cells, c.Expected);
        Cells fromVectors;
        Utils::SetLineBetweenTwoPoints(Vector2Int{c.X, c.Y}, Vector2Int{c.X2, c.Y2},
                                       [&](int x, int y) { fromVectors.emplace_back(x, y); });
        EXPECT_EQ(fromVectors, c.Expected);
    }
    EXPECT_THROW(Utils::SetLineBetweenTwoPoints(0, 0, 1, 1, nullptr), vanta::ArgumentNullError);
}

class TextureSaverTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    TextureSaverTest()
        : _dir(std::filesystem::temp_directory_path() / ("carvella_saver_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_dir);
        vanta::Application::SetPersistentDataPath(_dir);
    }
    ~TextureSaverTest() override {
        // The path is shared by the whole process, so it is cleared before the directory it names
        // is removed.
        vanta::Application::SetPersistentDataPath({});
        std::filesystem::remove_all(_dir);
    }
    std::filesystem::path _dir;
};

TEST_F(TextureSaverTest, SnapshotKeepsTheLowerLeftCornerAndSavesAPng) {
    // 2 x 3 target: red bottom row, blue top row.
    vanta::Image target(2, 3);
    // Row 0 is the top of the image, so y = 2 is the bottom row. Green remains wherever no pixel
    // is set below.
    target.Fill(vanta::Color(0, 1, 0, 1));
    target.SetPixel(0, 0, vanta::Color(0, 0, 1, 1));
    target.SetPixel(0, 2, vanta::Color(1, 0, 0, 1));
    target.SetPixel(1, 2, vanta::Color(1, 0, 0, 1));

    // The result is a 4 x 4 square with the target in its lower left. The height differs by 1, so
    // target row y lands in row y + 1: row 2 in row 3, row 0 in row 1.
    vanta::Image bigger = TextureSaverUtils::GetRenderTextureSnapshotToTexture2D(target, 4);
    ASSERT_EQ(bigger.Width(), 4);
    ASSERT_EQ(bigger.Height(), 4);
    EXPECT_EQ(bigger.GetPixel(0, 3), vanta::Color(1, 0, 0, 1)); // bottom-left
    EXPECT_EQ(bigger.GetPixel(1, 3), vanta::Color(1, 0, 0, 1));
    EXPECT_EQ(bigger.GetPixel(0, 1), vanta::Color(0, 0, 1, 1)); // top row of the target
    EXPECT_EQ(bigger.GetPixel(2, 3), vanta::Color(0, 0, 0, 0)); // outside: transparent
    EXPECT_EQ(bigger.GetPixel(0, 0), vanta::Color(0, 0, 0, 0));

    // A size below the target's crops it: the one pixel kept is the lower left, (0, 2) in the
    // target.
    vanta::Image smaller = TextureSaverUtils::GetRenderTextureSnapshotToTexture2D(target, 1);
    EXPECT_EQ(smaller.GetPixel(0, 0), vanta::Color(1, 0, 0, 1));
    EXPECT_THROW(TextureSaverUtils::GetRenderTextureSnapshotToTexture2D(target, 0),
                 vanta::ArgumentOutOfRangeError);

    TextureSaverUtils::SaveTexture(target, 4, "_shop");
    const auto file = _dir / "SavedScreen_shop.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    vanta::Image read = vanta::Image::LoadPng(file);
    EXPECT_EQ(read.Width(), 4);
    // The channels are all 0 or 1, which PNG stores exactly, so the pixels can be compared without
    // a tolerance.
    EXPECT_EQ(read.Pixels(), bigger.Pixels());

    // Saving again replaces the file.
    TextureSaverUtils::SaveTexture(target, "_shop");
    // Without a size the target keeps its own width. The file saved before was 4 wide, so 2 also
    // shows it was replaced.
    EXPECT_EQ(vanta::Image::LoadPng(file).Width(), 2);
}

TEST_F(TextureSaverTest, UnwritableFileRaisesTheError) {
    // A directory already holds the file's name, so opening it for writing fails whatever rights
    // the test runs with.
    std::filesystem::create_directories(_dir / "SavedScreen_taken.png");
    EXPECT_THROW(TextureSaverUtils::SaveTexture(vanta::Image(2, 2), "_taken"), vanta::IOError);
}

} // namespace
