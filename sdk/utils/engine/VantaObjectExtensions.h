#pragma once
// Display names of engine objects for logs.
#include "SceneObjectExtensions.h"
#include "platform/engine/Component.h"
#include "sdk/utils/TypeExtentions.h"

#include <string>

namespace korvane::tessel::utils {

class VantaObjectExtensions {
public:
    static std::string HierarchyPath(const vanta::SceneObject& sceneObject) {
        return SceneObjectExtensions::HeirarchyPath(sceneObject);
    }
    // The hierarchy path of a scene object, or of the object a component is on; for any other
    // object the short name of its type.
    template <typename T> static std::string NameInScene(const T& object) {
        if constexpr (std::is_base_of_v<vanta::Object, T>) {
            if (auto* sceneObject = dynamic_cast<const vanta::SceneObject*>(&object)) {
                return HierarchyPath(*sceneObject);
            }
            if (auto* component = dynamic_cast<const vanta::Component*>(&object)) {
                return HierarchyPath(component->GetSceneObject());
            }
        }
        return TypeExtentions::ShortTypeName<T>();
    }
};

} // namespace korvane::tessel::utils
