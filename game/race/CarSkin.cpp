/*
 * Shows the look whose id matches the active skin and hides the rest, first at injection and again
 * on each skin change.
 */
#include "game/race/CarSkin.h"

#include "game/meta/SkinsModel.h"

void CarSkin::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _skinsModel = injectionScope->Resolve<SkinsModel>();
    Wear(_skinsModel->ActiveSkinId);
    // The handler captures this, so the id is kept for OnDestroy to unsubscribe.
    _subscription = _skinsModel->SkinChangedEvent += [this](const std::string& skinId) { Wear(skinId); };
}

void CarSkin::OnDestroy() {
    if (_subscription && _skinsModel) {
        _skinsModel->SkinChangedEvent -= *_subscription;
    }
    _subscription.reset();
}

void CarSkin::Wear(const std::string& skinId) {
    for (const SkinLook& look : _looks) {
        if (vanta::SceneObject* object = look.Look.Get()) {
            object->SetActive(look.SkinId == skinId);
        }
    }
}
