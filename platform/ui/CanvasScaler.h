#pragma once
// Scales a canvas with the screen: a screen of the reference resolution gets scale 1; otherwise
// the scale follows the width, the height, or a blend between them (on a log scale, so
// doubling both sides doubles the scale whatever the blend).
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

#include <tuple>

namespace vanta::ui {

class CanvasScaler : public Component {
public:
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    // Throws ArgumentOutOfRangeError unless both sides are positive.
    void SetReferenceResolution(Vector2 resolution);
    // 0 follows the width, 1 the height.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = Mathf::Clamp01(match); }

    float ScaleFactorFor(Vector2 screenSize) const;

private:
    Vector2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0;

public:
    static constexpr auto Fields =
        std::make_tuple(Field("referenceResolution", &CanvasScaler::_referenceResolution),
                        Field("matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight));
};

} // namespace vanta::ui
