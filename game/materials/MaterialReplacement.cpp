/*
 * Switches a scene's materials, sprites, tints, fog and sky between numbered variants, and builds
 * those sets by grouping what the scene shows now. The Init methods for materials and sprites walk
 * the renderers under _rendererObjects and put slots that share a material, or renderers that
 * share a sprite and tint, into one set. ChangeSet runs Apply over the stored sets, materials
 * first, then sprites, then render settings, and turns an exception into log lines. Fetching after
 * a switch makes the look then showing the new variant 0.
 */
#include "game/materials/MaterialReplacement.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderSettings.h"

#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

// Adding 0 turns -0 into +0, so equal components hash alike.
std::size_t HashOf(float value) {
    return std::hash<std::uint32_t>{}(std::bit_cast<std::uint32_t>(value + 0.0f));
}

// The shifts keep equal channels from cancelling out: white would otherwise XOR four equal hashes
// to 0.
std::size_t HashOf(const vanta::Color& color) {
    return HashOf(color.r) ^ (HashOf(color.g) << 2) ^ (HashOf(color.b) >> 2) ^ (HashOf(color.a) >> 1);
}

template <typename T> const T& VariantAt(const std::vector<T>& variants, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= variants.size()) {
        throw vanta::ArgumentOutOfRangeError("index", "The set has " + std::to_string(variants.size()) +
                                                          " variants; there is none with index " +
                                                          std::to_string(index) + ".");
    }
    return variants[static_cast<std::size_t>(index)];
}

struct SpriteVariantHash {
    std::size_t operator()(const SpriteVariant& variant) const { return variant.Hash(); }
};

} // namespace

// Goes by the sprite's address, with 0 for no sprite, to match operator==: equal variants must
// hash alike for the map in InitSprites to find them.
std::size_t SpriteVariant::Hash() const {
    const std::size_t sprite = Sprite ? std::hash<const void*>{}(Sprite.get()) : 0;
    return (sprite * 397) ^ HashOf(Color);
}

void MaterialReplacement::ChangeSet(int index) {
    try {
        Apply(index);
    } catch (const std::exception& error) {
        vanta::ConsoleLog::LogError(
            vanta::Format("Check all the material sets has variants with index {0}", index));
        vanta::ConsoleLog::Log(error.what());
    }
}

// Nothing is undone on a throw. A bad index in a material set ends the switch before any sprite,
// fog or sky is touched.
void MaterialReplacement::Apply(int index) {
    for (const MaterialSet& set : _materialSets) {
        const vanta::MaterialPtr& variant = VariantAt(set.Variants, index);
        if (!variant) {
            throw vanta::ArgumentNullError("source", "The variant with index " + std::to_string(index) +
                                                         " has no material.");
        }
        // One copy for the whole set: the stored variant stays apart from what the renderers use,
        // and the slots still share one material, which InitMaterials needs to group them again.
        auto copy = std::make_shared<vanta::Material>(*variant);
        for (const RendererInfo& info : set.RendererInfos) {
            vanta::Renderer& renderer = *info.Renderer;
            // The whole slot list is copied so that the renderer's other slots go back unchanged.
            // It is read anew for each record, because an earlier one may have changed another
            // slot of the same renderer.
            std::vector<vanta::MaterialPtr> materials = renderer.SharedMaterials();
            if (info.MaterialIndex < 0 || static_cast<std::size_t>(info.MaterialIndex) >= materials.size()) {
                throw vanta::IndexOutOfRangeError("'" + renderer.GetSceneObject().Name() +
                                                  "' has no material slot " +
                                                  std::to_string(info.MaterialIndex) + ".");
            }
            materials[static_cast<std::size_t>(info.MaterialIndex)] = copy;
            renderer.SetSharedMaterials(std::move(materials));
        }
    }
    for (const SpriteSet& set : _spriteSets) {
        const SpriteVariant& variant = VariantAt(set.Variants, index);
        for (const auto& renderer : set.Renderers) {
            renderer->SetSprite(variant.Sprite);
            renderer->SetColor(variant.Color);
        }
    }
    if (index >= 0 && static_cast<std::size_t>(index) < _renderSettingsVariants.size()) {
        const RenderSettingsVariant& variant = _renderSettingsVariants[static_cast<std::size_t>(index)];
        vanta::RenderSettings::SetFogColor(variant.FogColor);
        vanta::RenderSettings::SetSkybox(variant.SkyboxMaterial);
    }
}

void MaterialReplacement::FetchMaterials() {
    InitMaterials();
    InitSprites();
    InitRenderSettings();
}

void MaterialReplacement::InitMaterials() {
    _materialSets.clear();
    std::vector<RendererToMaterial> records;
    for (const auto& root : _rendererObjects) {
        for (vanta::MeshRenderer* renderer : root->GetComponentsInChildren<vanta::MeshRenderer>()) {
            const auto& materials = renderer->SharedMaterials();
            for (std::size_t slot = 0; slot < materials.size(); ++slot) {
                // An empty slot has no look to vary.
                if (materials[slot]) {
                    records.push_back({renderer, static_cast<int>(slot), materials[slot]});
                }
            }
        }
    }
    // Maps a material to its set's position. Slots holding A, B, A give set 0 with the first and
    // third slot and set 1 with the second.
    std::unordered_map<const vanta::Material*, std::size_t> setOf;
    for (const RendererToMaterial& record : records) {
        // The size before the push is the position a new set will get; a known material keeps its
        // old one.
        auto [at, added] = setOf.try_emplace(record.Material.get(), _materialSets.size());
        if (added) {
            _materialSets.push_back({{}, {record.Material}});
        }
        _materialSets[at->second].RendererInfos.push_back({record.Renderer, record.MaterialIndex});
    }
}

void MaterialReplacement::InitSprites() {
    _spriteSets.clear();
    std::vector<RendererToSprite> records;
    for (const auto& root : _rendererObjects) {
        for (vanta::SpriteRenderer* renderer : root->GetComponentsInChildren<vanta::SpriteRenderer>()) {
            records.push_back({renderer, {renderer->GetSprite(), renderer->GetColor()}});
        }
    }
    // Grouped by sprite and tint together, so one sprite in two tints makes two sets.
    std::unordered_map<SpriteVariant, std::size_t, SpriteVariantHash> setOf;
    for (const RendererToSprite& record : records) {
        auto [at, added] = setOf.try_emplace(record.Variant, _spriteSets.size());
        if (added) {
            _spriteSets.push_back({{}, {record.Variant}});
        }
        _spriteSets[at->second].Renderers.push_back(record.Renderer);
    }
}

void MaterialReplacement::InitRenderSettings() {
    _renderSettingsVariants.clear();
    _renderSettingsVariants.push_back({vanta::RenderSettings::FogColor(), vanta::RenderSettings::Skybox()});
}
