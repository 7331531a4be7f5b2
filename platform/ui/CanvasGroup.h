#pragma once
// Fades and locks a whole subtree: its alpha multiplies the alpha of every graphic below it, and
// switching off interactable or blocks-raycasts applies to every element below it as well.
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

#include <tuple>

namespace vanta {
class SceneObject;
}

namespace vanta::ui {

// What the active, enabled groups on an object and its ancestors allow together.
struct GroupState {
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    static GroupState Combined(const SceneObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;

public:
    static constexpr auto Fields = std::make_tuple(Field("alpha", &CanvasGroup::_alpha),
                                                   Field("interactable", &CanvasGroup::_interactable),
                                                   Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts));
};

} // namespace vanta::ui
