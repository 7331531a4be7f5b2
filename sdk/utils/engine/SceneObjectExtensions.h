#pragma once
// Names of scene objects as paths from their root.
#include "platform/engine/SceneObject.h"

#include <string>

namespace korvane::tessel::utils {

class SceneObjectExtensions {
public:
    // "Root/Panel/Button": the names of the ancestors and of the object, root first.
    static std::string HeirarchyPath(const vanta::SceneObject& sceneObject);
};

} // namespace korvane::tessel::utils
