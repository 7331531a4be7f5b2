/*
 * Creating FBService twice must start the social SDK and log it once; Reset clears that shared
 * state before and after.
 */
#include "ServicesFixture.h"

#include "game/services/FBService.h"
#include "platform/social/SocialSdk.h"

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
