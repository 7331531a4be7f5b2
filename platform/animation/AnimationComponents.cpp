/*
 * Registers the animation components, and the enumerations their data uses, under text names in a
 * single call on the given registry. The names are written by hand beside each type or value, so
 * renaming something in C++ does not change its text, and a value added to an enumeration has no
 * name until it is added to the list here.
 */
#include "AnimationComponents.h"

#include "Animation.h"
#include "Animator.h"
#include "TweenAnimation.h"

namespace vanta {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animation>("Animation");
    registry.Register<Animator>("Animator");
    registry.Register<TweenAnimation>("TweenAnimation");
    using T = TweenAnimationType;
    // All ten values are listed, and TweenAnimation::Make has a case for each. A new value needs
    // both a name here and a case there, because that switch has no default and would leave its
    // tween null.
    registry.RegisterEnum<T>({{"Move", T::Move},
                              {"LocalMove", T::LocalMove},
                              {"Rotate", T::Rotate},
                              {"LocalRotate", T::LocalRotate},
                              {"Scale", T::Scale},
                              {"ShakePosition", T::ShakePosition},
                              {"ShakeRotation", T::ShakeRotation},
                              {"ShakeScale", T::ShakeScale},
                              {"Color", T::Color},
                              {"Fade", T::Fade}});
    registry.RegisterEnum<Ease>({{"Linear", Ease::Linear},
                                 {"InSine", Ease::InSine},
                                 {"OutSine", Ease::OutSine},
                                 {"InOutSine", Ease::InOutSine},
                                 {"InQuad", Ease::InQuad},
                                 {"OutQuad", Ease::OutQuad},
                                 {"InOutQuad", Ease::InOutQuad},
                                 {"InCubic", Ease::InCubic},
                                 {"OutCubic", Ease::OutCubic},
                                 {"InOutCubic", Ease::InOutCubic},
                                 {"InBack", Ease::InBack},
                                 {"OutBack", Ease::OutBack},
                                 {"InOutBack", Ease::InOutBack},
                                 {"OutBounce", Ease::OutBounce}});
    registry.RegisterEnum<LoopType>(
        {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
}

} // namespace vanta
