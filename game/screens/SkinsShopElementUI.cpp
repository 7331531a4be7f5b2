/*
 * Binds one tile to a skin id and paints it from three flags. Show must come before UpdateUI,
 * which looks up the stored id in the configs and needs a token for loading. An owned skin gets
 * the default sprite at once, and ShowOwnIcon replaces it when the load is done.
 */
#include "game/screens/SkinsShopElementUI.h"

#include "game/services/RemoteConfigsService.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

void SkinsShopElementUI::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                                const IExtraDataPtr&) {
    _remoteConfigsService = injectionScope->Resolve<RemoteConfigsService>();
}

void SkinsShopElementUI::Show(const std::string& skinId,
                              std::function<void(SkinsShopElementUI&)> onSkinSelectHandler) {
    _skinId = skinId;
    button->OnClick.RemoveAllListeners();
    button->OnClick.AddListener([this, handler = std::move(onSkinSelectHandler)] {
        if (handler) {
            handler(*this);
        }
    });
    BaseUI::Show();
}

void SkinsShopElementUI::Hide() {
    if (vanta::ui::Button* pressed = button.Get()) {
        pressed->OnClick.RemoveAllListeners();
    }
    BaseUI::Hide();
}

void SkinsShopElementUI::UpdateUI(bool locked, bool selected, bool closed) {
    button->SetInteractable(!locked && !closed);
    outlineImage->SetColor(selected ? SelectionColor : vanta::Color::White());
    // Locked is tested before closed because the shop passes both as true for an unowned skin that
    // is excluded from random purchase; such a tile must show the lock.
    if (locked) {
        icon->SetSprite(lockedIcon);
        return;
    }
    if (closed) {
        icon->SetSprite(closedIcon);
        return;
    }
    icon->SetSprite(defaultIcon);
    const SkinConfig* skin = _remoteConfigsService->SkinCollection.GetByID(_skinId);
    // With no config entry, or no token to run the load under, the tile keeps the default icon.
    if (!skin || !_cancellationToken) {
        return;
    }
    ZeloTasksUtilities::RethrowError(ShowOwnIcon(skin->IconName, _cancellationToken->Token()), true);
}

IZeloTaskPtr<> SkinsShopElementUI::ShowOwnIcon(std::string iconName, vanta::CancellationToken token) {
    auto request = vanta::Resources::LoadSpriteAsync(iconName);
    // A local: g++ 12 destroys the captures of a lambda written inside a co_await twice.
    auto loading = [request] { return !request->IsDone(); };
    co_await ZeloTasksUtilities::WaitWhile(loading, token);
    // A load that yields no sprite leaves the default icon in place.
    if (auto sprite = request->AssetAs<vanta::Sprite>()) {
        icon->SetSprite(std::move(sprite));
    }
}
