/*
 * Pins down how a VexilConfig checks its arguments and how the collector addresses are built from
 * the settings. The first test gives bad arguments and compares the error text. The other two
 * install a Settings object for their own scope, then read the endpoints, so the installation has
 * to come before the calls.
 */
#include "sdk/vexil/VexilConfig.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "sdk/vexil/VexilConsts.h"

#include <gtest/gtest.h>

using namespace korvane::tessel::vexil;

namespace {

TEST(VexilConfigTest, ArgumentsAreCheckedInOrder) {
    struct Case {
        std::string Uri, Project;
        int MaxLogSize;
        std::string Message;
    };
    // Each row repairs the fault of the row before: the first has three bad arguments and must
    // report the URI, the second has two and must report the project.
    for (const auto& c :
         std::vector<Case>{{"", "", 0, "vexilURI can not be null or empty!"},
                           {"http://h/addlog", "", 0, "projectName can not be null or empty!"},
                           {"http://h/addlog", "p", 0, "MaxLogSize must be greater than 0"},
                           {"http://h/addlog", "p", -5, "MaxLogSize must be greater than 0"}}) {
        try {
            VexilConfig(c.Uri, c.Project, c.MaxLogSize, false, false, std::nullopt);
            ADD_FAILURE() << c.Message;
        } catch (const vanta::ArgumentError& error) {
            // The null-argument errors carry their text as the parameter name.
            EXPECT_EQ(dynamic_cast<const vanta::ArgumentNullError*>(&error) ? error.ParamName()
                                                                            : error.Message(),
                      c.Message);
        }
    }
    // One is the smallest size accepted.
    EXPECT_NO_THROW(VexilConfig("http://h/addlog", "p", 1, false, false, std::nullopt));
}

TEST(VexilConfigTest, EndpointsComeFromTheSettingsWithTheGivenScheme) {
    vanta::Settings settings(R"({"vexil_endpoint": "https://logs.example.com:8443",
                                 "vexil_endpoint_dev": "http://logs-dev.example.com:8080"})",
                             "TESSEL_TEST_UNUSED_");
    vanta::ScopedInstall<const vanta::Settings> installed(settings);
    EXPECT_EQ(VexilConsts::ProductionEndpoint(), "https://logs.example.com:8443/addlog");
    // A given scheme replaces the configured one and the port goes: http on 8080 becomes https
    // with no port.
    EXPECT_EQ(VexilConfig::MakeDevelopmentEndpoint("https"), "https://logs-dev.example.com/addlog");
    // An empty scheme gives http, even where the setting says https.
    EXPECT_EQ(VexilConfig::MakeProductionEndpoint(""), "http://logs.example.com/addlog");
}

TEST(VexilConfigTest, AnUnsetEndpointStaysUnsetWhateverTheScheme) {
    const vanta::Settings none;
    vanta::ScopedInstall<const vanta::Settings> installed(none);
    // The placeholder must come back unchanged, without a scheme swapped in.
    const std::string unset = VexilConsts::ProductionEndpoint();
    EXPECT_EQ(VexilConfig::MakeProductionEndpoint("https"), unset);
    EXPECT_EQ(unset.rfind("unset://", 0), 0u);
}

} // namespace
