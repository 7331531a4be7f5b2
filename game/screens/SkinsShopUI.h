#pragma once
// Every configured skin as a tile: owned skins can be chosen, and coins buy a random skin not
// owned yet at a price that rises with each purchase. A purchase runs a highlight over the
// tiles not owned before it settles on the skin won.
#include "game/context/IInjected.h"
#include "game/screens/SkinsShopElementUI.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sdk/tasks/IZeloTask.h"

#include <memory>
#include <tuple>
#include <vector>

class SoundService;
class IDIService;
class RemoteConfigsService;
class SkinsModel;

class SkinsShopUI : public BaseUI, public IInjected {
public:
    // The pause between two highlight steps.
    static constexpr double HighlightStepSeconds = 0.16;

    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    void Show() override;
    void Hide() override;
    void UpdateUI();
    void OnSkinSelected(SkinsShopElementUI& shopElement);
    // Starts the purchase and returns at once.
    void BuyRandomSkin();

    const std::vector<vanta::Handle<SkinsShopElementUI>>& Tiles() const { return _allSkinsUI; }

private:
    std::shared_ptr<SoundService> _sounds;
    korvane::tessel::zelotasks::IZeloTaskPtr<> BuyRandomSkinAsync(vanta::CancellationToken token);
    void UpdateTile(SkinsShopElementUI& tile) const;
    void RemoveButtonListeners();

    vanta::Handle<vanta::SceneObject> _uiBlocker;
    vanta::Handle<vanta::ui::Button> buyRandomSkinButton;
    vanta::Handle<vanta::ui::Button> closeButton;
    vanta::Handle<vanta::ui::Button> closeBackButton;
    vanta::Handle<vanta::Transform> itemsParent;
    vanta::Handle<vanta::ui::Text> price;
    vanta::TemplateRef skinElementPrefab;
    std::shared_ptr<SkinsModel> _skinsModel;
    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;
    std::shared_ptr<IDIService> _diService;
    std::vector<vanta::Handle<SkinsShopElementUI>> _allSkinsUI;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_uiBlocker", &SkinsShopUI::_uiBlocker),
                   vanta::Field("buyRandomSkinButton", &SkinsShopUI::buyRandomSkinButton),
                   vanta::Field("closeButton", &SkinsShopUI::closeButton),
                   vanta::Field("closeBackButton", &SkinsShopUI::closeBackButton),
                   vanta::Field("itemsParent", &SkinsShopUI::itemsParent),
                   vanta::Field("price", &SkinsShopUI::price),
                   vanta::Field("skinElementPrefab", &SkinsShopUI::skinElementPrefab)};
};
