#pragma once
// What a front draws this frame: every active, enabled renderer with its world placement, in
// scene and hierarchy order.
#include "Renderer.h"

#include <vector>

namespace vanta {

class Engine;

struct RenderItem {
    Renderer* Source;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;
};

std::vector<RenderItem> CollectRenderItems(Engine& engine);

} // namespace vanta
