/*
 * Builds the service twice after a reset and checks that the SDK stays initialized with a single
 * start logged.
 */
#include "ServicesFixture.h"

#include "platform/social/SocialSdk.h"
#include "services/FBService.h"

namespace {

TEST_F(ServicesTest, TheSocialSdkIsStartedOnceWhateverCreatesTheService) {
    vanta::SocialSdk::Reset();
    FBService first;
    FBService second;
    EXPECT_TRUE(vanta::SocialSdk::IsInitialized());
    EXPECT_EQ(LoggedStartingWith("Log: Init FB").size(), 1u);
    vanta::SocialSdk::Reset();
}

} // namespace
