#pragma once
// How a surface looks: a main colour, an optional texture (a sprite resource name) and an
// emission colour. Materials are shared objects: every renderer holding one shows its changes;
// copy it to change one renderer alone.
#include "platform/core/Field.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <tuple>

namespace vanta {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::White())
        : _name(std::move(name)), _color(color) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Color MainColor() const { return _color; }
    void SetMainColor(Color color) { _color = color; }
    // A sprite resource name, empty for none.
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string texture) { _texture = std::move(texture); }
    Color Emission() const { return _emission; }
    void SetEmission(Color emission) { _emission = emission; }

private:
    std::string _name;
    Color _color = Color::White();
    std::string _texture;
    Color _emission = Color::Black();

public:
    static constexpr auto Fields =
        std::tuple{Field("name", &Material::_name), Field("color", &Material::_color),
                   Field("texture", &Material::_texture), Field("emission", &Material::_emission)};
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace vanta
