#pragma once
#include "platform/engine/ComponentRegistry.h"

namespace vanta {

// "Animation", "Animator", "TweenAnimation", and the enumerations TweenAnimationType, Ease and LoopType by
// name.
void RegisterAnimationComponents(ComponentRegistry& registry);

} // namespace vanta
