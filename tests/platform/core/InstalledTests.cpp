/*
 * Tests the slot that holds the current instance of a service type: ScopedInstall fills it and on
 * leaving restores what it found, and Require returns the instance or throws with the caller's
 * message.
 */
#include "platform/core/Installed.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

namespace {
struct InstalledProbe {};
} // namespace

// Marks the probe as a service type, which has to happen before Installed<InstalledProbe> is first
// used. A type made for this test leaves the slots of real services alone.
template <> inline constexpr bool vanta::IsInstalledService<InstalledProbe> = true;

namespace vanta {
namespace {

TEST(Installed, ScopesNestAndEachPutsBackTheOneItFound) {
    InstalledProbe outer, inner;
    EXPECT_EQ(Installed<InstalledProbe>::Get(), nullptr);
    {
        ScopedInstall<InstalledProbe> installOuter(outer);
        {
            ScopedInstall<InstalledProbe> installInner(inner);
            EXPECT_EQ(Installed<InstalledProbe>::Get(), &inner);
        }
        EXPECT_EQ(Installed<InstalledProbe>::Get(), &outer);
    }
    EXPECT_EQ(Installed<InstalledProbe>::Get(), nullptr);
}

TEST(Installed, RequireNamesWhatIsMissing) {
    try {
        Installed<InstalledProbe>::Require("No probe is installed.");
        FAIL() << "Require returned without an instance";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "No probe is installed.");
    }
    InstalledProbe probe;
    ScopedInstall<InstalledProbe> install(probe);
    EXPECT_EQ(&Installed<InstalledProbe>::Require("unused"), &probe);
}

} // namespace
} // namespace vanta
