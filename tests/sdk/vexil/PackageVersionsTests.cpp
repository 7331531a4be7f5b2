/*
 * Checks the package-version list from the build's generated file all the way to the text a log is
 * sent with. The test parses the file itself, then lets a manager built without a loader of its
 * own find the same asset through a live engine, and compares the two entry by entry. Finally it
 * rebuilds the expected header from the parsed file and matches it with the body the backend
 * received.
 */
#include "sdk/vexil/VexilManager.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace korvane::tessel;
using namespace korvane::tessel::vexil;

namespace {

// Hands the body to nobody: these tests look at what the manager loaded.
class NullBackend : public IVexilBackend {
public:
    std::string LastBody;
    std::vector<char32_t> GetFrobiddenSymbols() const override { return {}; }
    zelotasks::IZeloTaskPtr<> Send(const std::string&, const std::string& logBody,
                                   const std::optional<std::string>&, const std::optional<std::string>&,
                                   const std::optional<std::string>&) override {
        LastBody = logBody;
        // The test ignores what Send returns, so a null task is enough.
        return nullptr;
    }
    zelotasks::IZeloTaskPtr<> Send(const std::string&, const std::vector<std::uint8_t>&,
                                   const std::optional<std::string>&, const std::optional<std::string>&,
                                   const std::optional<std::string>&) override {
        return nullptr;
    }
};

TEST(PackageVersionsTest, TheBuildsListOfLinkedLibrariesIsReadThroughTheEngine) {
    std::ifstream file(std::string(TESSEL_GENERATED_ASSETS) + "/UsedPacketsDump.json");
    ASSERT_TRUE(file) << "the build writes the package-version asset";
    // The ordered variant keeps the file's key order, which the loop below compares by position;
    // plain nlohmann::json would sort the keys.
    const auto generated = nlohmann::ordered_json::parse(file);
    ASSERT_TRUE(generated.contains("nlohmann_json"));
    EXPECT_EQ(generated["nlohmann_json"], std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." +
                                              std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
                                              std::to_string(NLOHMANN_JSON_VERSION_PATCH));
    EXPECT_TRUE(generated.contains("libcurl"));
    EXPECT_TRUE(generated.contains("Tessel"));

    vanta::EngineOptions options;
    options.AssetsDirectory = TESSEL_GENERATED_ASSETS;
    // Has to exist before the manager, whose constructor reads the asset through it.
    vanta::Engine engine(options);
    auto backend = std::make_shared<NullBackend>();
    VexilManager manager(std::make_shared<VexilConfig>("http://h/addlog", "p", 100, true, true, std::nullopt),
                         backend);
    ASSERT_TRUE(manager.PackagesVersions());
    std::string expectedHeader = "{";
    std::size_t index = 0;
    for (const auto& [name, version] : generated.items()) {
        ASSERT_LT(index, manager.PackagesVersions()->size());
        EXPECT_EQ((*manager.PackagesVersions())[index++], std::make_pair(name, version.get<std::string>()));
        expectedHeader += nlohmann::json(name).dump() + ": " + version.dump() + ",\n";
    }
    EXPECT_EQ(index, manager.PackagesVersions()->size());
    // Each entry ends in a comma and a line break; this takes out the last comma and leaves its
    // line break in front of the closing brace.
    expectedHeader.erase(expectedHeader.size() - 2, 1);
    manager.Send(LogEntry("log"));
    EXPECT_EQ(backend->LastBody, expectedHeader + "}\n\nlog");
}

} // namespace
