#pragma once
// A sprite drawn over the element's rectangle, tinted by its colour. A filled image shows only
// the fill amount of the sprite, growing along its fill method. Without a sprite it draws its
// rectangle in its colour.
#include "Graphic.h"
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/SpriteField.h"

#include <memory>
#include <string>
#include <tuple>

namespace vanta::ui {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    // The sprite's resource name, empty without one.
    std::string SpriteName() const { return _sprite ? _sprite->Name() : std::string(); }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

private:
    std::shared_ptr<const Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;

public:
    static constexpr auto Fields =
        std::make_tuple(Field("sprite", &Image::_sprite), Field("color", &Image::_color),
                        Field("raycastTarget", &Image::_raycastTarget), Field("type", &Image::_type),
                        Field("fillMethod", &Image::_fillMethod), Field("fillAmount", &Image::_fillAmount));
};

} // namespace vanta::ui
