#pragma once
// Materials and sprites named in scene data, read once so that every field naming the same
// one shares the same object. A RenderAssets installs itself as the current one for its
// lifetime (keep one beside each engine); without one, a process-wide one is used. A material is
// "materials/<name>.json" under the assets folder: { "color": [r, g, b], "texture": "sprites/road",
// "emission": [r, g, b] }.
#include "Material.h"
#include "platform/core/Installed.h"
#include "platform/engine/FieldReaderFwd.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteField.h"

#include <map>
#include <memory>
#include <string>

namespace vanta {

using SpritePtr = std::shared_ptr<const Sprite>;

class RenderAssets;
// Said before the class, whose own member installs it.
template <> inline constexpr bool IsInstalledService<RenderAssets> = true;

class RenderAssets {
public:
    RenderAssets() = default;
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;
    static RenderAssets& Current();

    // From the current engine's assets. Throws KeyNotFoundError when there is no such
    // material, FormatError when it cannot be read.
    MaterialPtr LoadMaterial(const std::string& name);
    // Throws KeyNotFoundError when there is no such sprite.
    SpritePtr LoadSprite(const std::string& name);

private:
    std::map<std::string, MaterialPtr> _materials;
    std::map<std::string, SpritePtr> _sprites;
    ScopedInstall<RenderAssets> _installation{*this};
};

// A material name, an inline material object (not shared), or null.
template <> struct FieldReader<MaterialPtr> {
    static void Read(const nlohmann::json& value, MaterialPtr& target, FieldContext& context);
};

} // namespace vanta
