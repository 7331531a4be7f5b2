/*
 * Checks that the game's build switches are registered once each, in a fixed order, under their
 * two systems. DeclareAll fills the shared registry that DeclaredDefines::OfSystem reads, so it
 * has to run first; the second call shows that repeating it adds no duplicates.
 */
#include "game/services/BuildSwitches.h"
#include "sdk/utils/DeclareDefineAttribute.h"

#include <gmock/gmock.h>

namespace {

using korvane::tessel::defineutils::DeclaredDefines;

std::vector<std::string> Defines(const std::string& system) {
    std::vector<std::string> defines;
    for (const auto& declaration : DeclaredDefines::OfSystem(system)) {
        defines.push_back(declaration.Define());
    }
    return defines;
}

TEST(BuildSwitches, EverySwitchOfTheGameIsDeclaredOnce) {
    BuildSwitches::DeclareAll();
    BuildSwitches::DeclareAll();
    EXPECT_THAT(Defines(BuildSwitches::DaxSystem),
                ::testing::ElementsAre("Dax_STAT_SERVICE", "Dax_STAT_SERVICE_RESEND_OFFLINE_EVENTS",
                                       "Dax_VEXIL_SERVICE", "Dax_SOCIAL_SDK", "Dax_ATTRIBUTION_SDK"));
    EXPECT_THAT(Defines(BuildSwitches::CommonDefinesSystem), ::testing::ElementsAre("DEVELOPMENT_BUILD"));
}

} // namespace
