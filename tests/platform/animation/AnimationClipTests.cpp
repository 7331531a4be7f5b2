#include "AnimationFixture.h"

#include "platform/animation/Animation.h"

namespace vanta::testing {
namespace {

class AnimationClipTest : public AnimationTest {
protected:
    AnimationClipTest() {
        Load("Tile");
        animation = engine->Find("Tile")->GetComponent<Animation>();
        frame = &engine->Find("Tile/Frame")->GetTransform();
    }
    float Scale() const { return frame->LocalScale().x; }
    Animation* animation = nullptr;
    Transform* frame = nullptr;
};

TEST_F(AnimationClipTest, QueuedClipsPlayOneAfterAnother) {
    EXPECT_FALSE(animation->IsPlaying());
    ASSERT_TRUE(animation->PlayQueued("SkinsUI_Highlight"));
    ASSERT_TRUE(animation->PlayQueued("SkinsUI_Highlight"));
    EXPECT_TRUE(animation->IsPlaying("SkinsUI_Highlight"));

    // A returning clip peaks half way and is back where it began at its end.
    engine->RunFrames(6);
    EXPECT_NEAR(Scale(), 1.5f, 0.01f);
    engine->RunFrames(6);
    EXPECT_NEAR(Scale(), 1.0f, 0.02f);
    // The queued run has begun.
    EXPECT_TRUE(animation->IsPlaying());
    engine->RunFrames(14);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_FALSE(animation->PlayQueued("Unknown"));
}

TEST_F(AnimationClipTest, PlayCutsInAndDropsTheQueue) {
    animation->PlayQueued("SkinsUI_Highlight");
    animation->PlayQueued("SkinsUI_Highlight");
    engine->RunFrames(3);
    ASSERT_TRUE(animation->Play());
    // The default clip has no duration: its pose shows at once and it is over.
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    engine->RunFrames(30);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

} // namespace
} // namespace vanta::testing
