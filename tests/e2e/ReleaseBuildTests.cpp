// A release build has no developer console and no cheat commands: not in the running game, and
// not in the binary at all.
#include "tests/support/RunGame.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using ::testing::HasSubstr;

// Examines a built executable from outside. One test searches its raw bytes for cheat names; the
// other runs it headless on a script with console lines, then reads back its log and its store.
// The two share no state, and the second works in a temporary directory named after the process
// id.
TEST(ReleaseBuild, TheBinaryHoldsNoCheatCommand) {
    std::ifstream in(carvellatest::Executable(), std::ios::binary);
    ASSERT_TRUE(in);
    const std::string binary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty or truncated read would make each search below come back empty-handed and pass, so
    // the size is checked first.
    ASSERT_GT(binary.size(), 100000u);
    for (const char* name : {"MtlSet", "HideUI", "CheatsService"}) {
        EXPECT_EQ(binary.find(name), std::string::npos) << name;
    }
}

TEST(ReleaseBuild, ConsoleLinesInAScriptChangeNothing) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("carvella_release_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << "wait 0.5\nconsole level 3\nconsole MtlSet 2\nwait 0.5\nquit\n";
    const auto run = carvellatest::RunGame("--headless --data-dir '" + (dir / "data").string() +
                                               "' --script '" + (dir / "script.txt").string() + "'",
                                           dir, 60);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, HasSubstr("console level 3: the developer console is unavailable in this build"));
    // The refusal message alone does not show that nothing happened, so the scene's name must be
    // absent as well.
    EXPECT_THAT(run.Err, ::testing::Not(HasSubstr("GameLevel_3")));
    const auto prefs = carvellatest::RunGame("prefs --data-dir '" + (dir / "data").string() + "'", dir, 60);
    // The value under LevelModel is itself JSON kept in a string, hence the two parses.
    const auto level =
        nlohmann::json::parse(nlohmann::json::parse(prefs.Out).at("LevelModel").get<std::string>());
    EXPECT_EQ(level.at("LevelIndex"), 0);
    std::filesystem::remove_all(dir);
}

} // namespace
