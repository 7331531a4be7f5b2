/*
 * Works out a sprite's world size: 200 by 50 pixels at 100 per unit give 2 by 0.5.
 */
#include "SpriteRenderer.h"

namespace vanta {

Vector2 SpriteRenderer::Size() const {
    if (!_sprite || _pixelsPerUnit <= 0) {
        return {};
    }
    return {static_cast<float>(_sprite->Width()) / _pixelsPerUnit,
            static_cast<float>(_sprite->Height()) / _pixelsPerUnit};
}

} // namespace vanta
