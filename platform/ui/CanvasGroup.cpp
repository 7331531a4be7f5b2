/*
 * Folds the enabled groups from an object up to its topmost ancestor into one state: alphas
 * multiply, so 0.5 under 0.5 gives 0.25, and one false switches a flag off.
 */
#include "CanvasGroup.h"

#include "platform/engine/SceneObject.h"

namespace vanta::ui {

GroupState CanvasGroup::Combined(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        for (CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) {
                continue;
            }
            state.Alpha *= group->_alpha;
            state.Interactable = state.Interactable && group->_interactable;
            state.BlocksRaycasts = state.BlocksRaycasts && group->_blocksRaycasts;
        }
    }
    return state;
}

} // namespace vanta::ui
