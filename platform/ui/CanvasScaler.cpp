#include "CanvasScaler.h"

#include "platform/core/Errors.h"

#include <cmath>

namespace vanta::ui {

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    if (!(resolution.x > 0 && resolution.y > 0)) {
        throw ArgumentOutOfRangeError("resolution",
                                      "A reference resolution needs a positive width and height.");
    }
    _referenceResolution = resolution;
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    // A scene file may hold any numbers; a side that is not positive cannot scale anything.
    if (!(_referenceResolution.x > 0 && _referenceResolution.y > 0 && screenSize.x > 0 && screenSize.y > 0)) {
        return 1.0f;
    }
    float byWidth = std::log2(screenSize.x / _referenceResolution.x);
    float byHeight = std::log2(screenSize.y / _referenceResolution.y);
    float match = Mathf::Clamp01(_matchWidthOrHeight);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

} // namespace vanta::ui
