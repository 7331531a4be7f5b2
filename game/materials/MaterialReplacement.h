#pragma once
// A level's look as numbered variants: each material set is one material shared by a group of
// mesh renderer slots, each sprite set one sprite-and-tint pair shared by a group of sprite
// renderers, and the render-settings variants hold fog colour and sky. Variant 0 is the look the
// level was built with; ChangeSet(i) puts variant i of every set on at once.
#include "game/context/AddToDIContainerAttribute.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteField.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SpriteRenderer.h"

#include <cstddef>
#include <tuple>
#include <vector>

struct RendererInfo {
    vanta::Handle<vanta::Renderer> Renderer;
    // Slot in that renderer's material array.
    int MaterialIndex = 0;

    static constexpr auto Fields = std::tuple{vanta::Field("Renderer", &RendererInfo::Renderer),
                                              vanta::Field("MaterialIndex", &RendererInfo::MaterialIndex)};
};

struct MaterialSet {
    std::vector<RendererInfo> RendererInfos;
    std::vector<vanta::MaterialPtr> Variants;

    static constexpr auto Fields = std::tuple{vanta::Field("RendererInfos", &MaterialSet::RendererInfos),
                                              vanta::Field("Variants", &MaterialSet::Variants)};
};

struct SpriteVariant {
    vanta::SpritePtr Sprite;
    vanta::Color Color = vanta::Color::White();

    // The same sprite object and exactly equal colour components.
    bool operator==(const SpriteVariant& other) const {
        return Sprite == other.Sprite && Color == other.Color;
    }
    std::size_t Hash() const;

    static constexpr auto Fields = std::tuple{vanta::Field("Sprite", &SpriteVariant::Sprite),
                                              vanta::Field("Color", &SpriteVariant::Color)};
};

struct SpriteSet {
    std::vector<vanta::Handle<vanta::SpriteRenderer>> Renderers;
    std::vector<SpriteVariant> Variants;

    static constexpr auto Fields = std::tuple{vanta::Field("Renderers", &SpriteSet::Renderers),
                                              vanta::Field("Variants", &SpriteSet::Variants)};
};

struct RenderSettingsVariant {
    vanta::Color FogColor = vanta::Color::White();
    vanta::MaterialPtr SkyboxMaterial;

    static constexpr auto Fields =
        std::tuple{vanta::Field("FogColor", &RenderSettingsVariant::FogColor),
                   vanta::Field("SkyboxMaterial", &RenderSettingsVariant::SkyboxMaterial)};
};

// Working records of the set builder.
struct RendererToMaterial {
    vanta::Renderer* Renderer;
    int MaterialIndex;
    vanta::MaterialPtr Material;
};
struct RendererToSprite {
    vanta::SpriteRenderer* Renderer;
    SpriteVariant Variant;
};

class MaterialReplacement : public vanta::Component, public AddToDIContainerAttribute<false> {
public:
    // Puts variant `index` of every set on the renderers; fog and sky change only where a
    // render-settings variant has that index. A set without that variant stops the switch
    // with an error line, leaving the sets before it switched.
    void ChangeSet(int index);
    // Rebuilds every set from the scene's current look, each with the single variant 0.
    void FetchMaterials();
    void InitMaterials();
    void InitSprites();
    void InitRenderSettings();

    const std::vector<MaterialSet>& MaterialSets() const { return _materialSets; }
    const std::vector<SpriteSet>& SpriteSets() const { return _spriteSets; }
    const std::vector<RenderSettingsVariant>& RenderSettingsVariants() const {
        return _renderSettingsVariants;
    }

private:
    void Apply(int index);

    std::vector<vanta::Handle<vanta::SceneObject>> _rendererObjects;
    std::vector<MaterialSet> _materialSets;
    std::vector<SpriteSet> _spriteSets;
    std::vector<RenderSettingsVariant> _renderSettingsVariants;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_rendererObjects", &MaterialReplacement::_rendererObjects),
                   vanta::Field("_materialSets", &MaterialReplacement::_materialSets),
                   vanta::Field("_spriteSets", &MaterialReplacement::_spriteSets),
                   vanta::Field("_renderSettingsVariants", &MaterialReplacement::_renderSettingsVariants)};
};
