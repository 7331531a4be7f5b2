/*
 * Declares switches through static objects and checks that the registry lists each system and
 * switch pair once, with the details of its first declaration.
 */
#include "sdk/utils/DeclareDefineAttribute.h"

#include <gtest/gtest.h>

using namespace korvane::tessel::defineutils;

namespace {
const DefineDeclaration TestSwitch{
    DeclareDefineOptionalAttribute("TestSystem", "TEST_SWITCH", "for the test")};
// Repeats the pair above with another description. Objects in one file are initialised top to
// bottom, so the optional declaration comes first and its details are kept.
const DefineDeclaration TestSwitchAgain{DeclareDefineAttribute("TestSystem", "TEST_SWITCH", "again")};
} // namespace

TEST(DeclareDefineAttribute, DeclaredSwitchesAreListedOnce) {
    const DeclareDefineAttribute plain("Sys", "X");
    EXPECT_FALSE(plain.IsOptional());
    EXPECT_EQ(plain.Description(), "");
    EXPECT_TRUE(DeclareDefineOptionalAttribute("Sys", "X").IsOptional());

    const auto common = DeclaredDefines::OfSystem("CommonDefines");
    ASSERT_EQ(common.size(), 1u);
    EXPECT_EQ(common[0].Define(), "DEVELOPMENT_BUILD");
    EXPECT_FALSE(common[0].IsOptional());

    const auto test = DeclaredDefines::OfSystem("TestSystem");
    ASSERT_EQ(test.size(), 1u);
    EXPECT_EQ(test[0].Description(), "for the test");
    EXPECT_TRUE(test[0].IsOptional());
}
