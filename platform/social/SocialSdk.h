#pragma once
// The social-network SDK as far as the game uses it: started once per run and told when the
// application becomes active. It keeps no connection of its own.
#include <functional>

namespace vanta {

class SocialSdk {
public:
    static bool IsInitialized();
    // Marks the SDK started and then calls onInitComplete, if given. Starting it a second time
    // changes nothing and calls nothing.
    static void Init(const std::function<void()>& onInitComplete = {});
    // Records that the application came to the front; InvalidOperationError before Init.
    static void ActivateApp();
    static int ActivationCount();

    // Back to the state before the first Init (tests).
    static void Reset();
};

} // namespace vanta
