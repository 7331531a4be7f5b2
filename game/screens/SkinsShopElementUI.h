/*
 * Declares a tile that the shop creates, fills and repaints. Show gives it a skin id and a select
 * handler, and a press passes the tile itself to that handler, so the shop can read SkinId from
 * it. The tile does not store its locked, selected or closed flags; the shop works them out and
 * passes them in on each refresh.
 */
#pragma once
// One skin tile of the shop: locked, closed (not owned) or the skin's own icon, outlined when
// the skin is the active one.
#include "game/context/IInjected.h"
#include "game/ui/BaseUI.h"
#include "platform/animation/Animation.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiParticleSystem.h"
#include "sdk/tasks/IZeloTask.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>

class RemoteConfigsService;

class SkinsShopElementUI : public BaseUI, public IInjected {
public:
    // The shop queues this clip by name during the highlight run; for the winning tile it calls
    // Play without a name instead.
    static constexpr const char* HighlightClip = "SkinsUI_Highlight";

    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    // Replaces any earlier handler. An empty handler is allowed and makes a press do nothing.
    void Show(const std::string& skinId, std::function<void(SkinsShopElementUI&)> onSkinSelectHandler);
    void Hide() override;
    // Starts the visual update; the skin's own icon follows once it has loaded.
    void UpdateUI(bool locked, bool selected, bool closed);

    const std::string& SkinId() const { return _skinId; }
    vanta::ui::Button* GetButton() const { return button.Get(); }
    vanta::ui::Image* Icon() const { return icon.Get(); }
    vanta::ui::Image* Outline() const { return outlineImage.Get(); }
    // Can be null; the shop tests this and Particles before playing either.
    vanta::Animation* HighlightAnim() const { return highlightAnim.Get(); }
    vanta::ui::UiParticleSystem* Particles() const { return particles.Get(); }

private:
    // The name is taken by value so that the coroutine owns its copy after UpdateUI has returned.
    korvane::tessel::zelotasks::IZeloTaskPtr<> ShowOwnIcon(std::string iconName,
                                                           vanta::CancellationToken token);

    // Takes precedence over the other two icons.
    std::shared_ptr<const vanta::Sprite> lockedIcon;
    // Used for a skin that is not owned and not locked.
    std::shared_ptr<const vanta::Sprite> closedIcon;
    // Used for an owned skin until its own sprite has loaded.
    std::shared_ptr<const vanta::Sprite> defaultIcon;
    vanta::Handle<vanta::ui::Button> button;
    vanta::Handle<vanta::ui::Image> icon;
    vanta::Handle<vanta::ui::Image> outlineImage;
    // Outline colour of the active skin's tile; the others are set to white.
    vanta::Color SelectionColor = vanta::Color(1, 0.8f, 0.1f);
    vanta::Handle<vanta::Animation> highlightAnim;
    vanta::Handle<vanta::ui::UiParticleSystem> particles;
    std::string _skinId;
    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("lockedIcon", &SkinsShopElementUI::lockedIcon),
                   vanta::Field("closedIcon", &SkinsShopElementUI::closedIcon),
                   vanta::Field("defaultIcon", &SkinsShopElementUI::defaultIcon),
                   vanta::Field("button", &SkinsShopElementUI::button),
                   vanta::Field("icon", &SkinsShopElementUI::icon),
                   vanta::Field("outlineImage", &SkinsShopElementUI::outlineImage),
                   vanta::Field("SelectionColor", &SkinsShopElementUI::SelectionColor),
                   vanta::Field("highlightAnim", &SkinsShopElementUI::highlightAnim),
                   vanta::Field("particles", &SkinsShopElementUI::particles)};
};
