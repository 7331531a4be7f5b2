#pragma once
// Sits beside a Camera and places it, every late update, where the live virtual camera is:
// the active one of highest priority, the most recently activated on ties. A change of live
// camera cuts, or blends over defaultBlend seconds when that is above 0.
#include "Camera.h"
#include "VirtualCamera.h"

#include <tuple>

namespace vanta {

class CameraBrain final : public Component {
public:
    float DefaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(float seconds) { _defaultBlend = seconds; }

    // The camera shown now, or nullptr before the first late update or without any.
    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    // The one that would be shown now, or nullptr when none is active.
    static VirtualCamera* FindLiveCamera();

    void LateUpdate() override;

private:
    void Apply(const CameraPose& pose);

    float _defaultBlend = 0;
    Handle<VirtualCamera> _active;
    bool _blending = false;
    float _blendElapsed = 0;
    CameraPose _blendFrom;

public:
    static constexpr auto Fields = std::tuple{Field("defaultBlend", &CameraBrain::_defaultBlend)};
};

} // namespace vanta
