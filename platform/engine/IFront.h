#pragma once
// What the frame loop needs of a front: input and window events, presenting a frame, screenshots.
#include "Image.h"
#include "Input.h"

namespace vanta {

struct FrontEvents {
    bool FocusLost = false;
    bool FocusRegained = false;
    bool QuitRequested = false;
};

class IFront {
public:
    virtual ~IFront() = default;
    // Step 1 of the frame, after InputState::BeginFrame: writes pointer state and screen metrics.
    virtual FrontEvents Poll(InputState& input) = 0;
    // Shows the frame that was just rendered.
    virtual void Present() = 0;
    virtual Image Screenshot() = 0;
};

} // namespace vanta
