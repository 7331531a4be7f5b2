#pragma once
// A flat picture in the world, tinted by a colour, facing -z of its object; one world unit is
// pixelsPerUnit pixels of the sprite.
#include "Renderer.h"

#include <tuple>

namespace vanta {

class SpriteRenderer final : public Renderer {
public:
    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // World size of the picture before the transform's scale.
    Vector2 Size() const;

private:
    SpritePtr _sprite;
    Color _color = Color::White();
    float _pixelsPerUnit = 100;

public:
    static constexpr auto Fields =
        std::tuple{Field("sprite", &SpriteRenderer::_sprite), Field("color", &SpriteRenderer::_color),
                   Field("pixelsPerUnit", &SpriteRenderer::_pixelsPerUnit),
                   Field("materials", &SpriteRenderer::_sharedMaterials)};
};

} // namespace vanta
