#pragma once
// Base of everything drawn in the world. A renderer shows its materials while it is enabled
// and its object active; slot i of the material list paints part i of the shape.
#include "Material.h"
#include "RenderAssets.h"
#include "platform/engine/Component.h"

#include <vector>

namespace vanta {

class Renderer : public Component {
public:
    const std::vector<MaterialPtr>& SharedMaterials() const { return _sharedMaterials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials) { _sharedMaterials = std::move(materials); }
    // The first slot, or nullptr.
    MaterialPtr SharedMaterial() const {
        return _sharedMaterials.empty() ? nullptr : _sharedMaterials.front();
    }
    // Replaces the first slot (adds one to an empty list).
    void SetSharedMaterial(MaterialPtr material);

protected:
    Renderer() = default;
    std::vector<MaterialPtr> _sharedMaterials;
};

} // namespace vanta
