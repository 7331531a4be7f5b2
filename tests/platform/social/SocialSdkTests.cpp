/*
 * Checks one pass through the SDK's shared static state, from not initialized to initialized to
 * activated. The fixture resets that state before and after the test, so nothing carries over to
 * other tests in the process.
 */
#include "platform/core/Errors.h"
#include "platform/social/SocialSdk.h"

#include <gtest/gtest.h>

namespace {

class SocialSdkTest : public ::testing::Test {
protected:
    SocialSdkTest() { vanta::SocialSdk::Reset(); }
    ~SocialSdkTest() override { vanta::SocialSdk::Reset(); }
};

TEST_F(SocialSdkTest, StartsOnceAndIsActivatedOnlyOnceStarted) {
    EXPECT_FALSE(vanta::SocialSdk::IsInitialized());
    EXPECT_THROW(vanta::SocialSdk::ActivateApp(), vanta::InvalidOperationError);
    int completions = 0;
    vanta::SocialSdk::Init([&] { ++completions; });
    // A repeated Init must not report completion again: the two calls together leave completions
    // at 1.
    vanta::SocialSdk::Init([&] { ++completions; });
    EXPECT_TRUE(vanta::SocialSdk::IsInitialized());
    EXPECT_EQ(completions, 1);
    vanta::SocialSdk::ActivateApp();
    EXPECT_EQ(vanta::SocialSdk::ActivationCount(), 1);
}

} // namespace
