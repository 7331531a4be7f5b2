/*
 * Puts a material in slot 0, growing an empty list and keeping later slots.
 */
#include "Renderer.h"

namespace vanta {

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (_sharedMaterials.empty()) {
        _sharedMaterials.push_back(std::move(material));
    } else {
        _sharedMaterials.front() = std::move(material);
    }
}

} // namespace vanta
