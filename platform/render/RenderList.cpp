/*
 * Copies the placement of drawable renderers but keeps plain pointers to them, so a list must not
 * be used after one of its renderers is destroyed.
 */
#include "RenderList.h"

#include "platform/engine/Engine.h"

namespace vanta {

std::vector<RenderItem> CollectRenderItems(Engine& engine) {
    std::vector<RenderItem> items;
    for (Renderer* renderer : engine.EnabledComponents<Renderer>()) {
        if (!renderer->IsActiveAndEnabled() || renderer->IsDestroyRequested()) {
            continue;
        }
        const Transform& transform = renderer->GetTransform();
        items.push_back({renderer, transform.Position(), transform.Rotation(), transform.LossyScale()});
    }
    return items;
}

} // namespace vanta
