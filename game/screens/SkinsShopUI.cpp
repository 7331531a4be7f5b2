/*
 * Builds one tile per configured skin and runs the random purchase. Tile state is not stored here:
 * UpdateTile derives it from the skins model and the configs, and UpdateUI repaints the price and
 * the tiles after a change of skin or a purchase. A purchase is a coroutine under the screen's
 * token: highlight run, payment, then the winner's effects. _uiBlocker is active during the run
 * and doubles as the flag that one is in progress. Hide unbinds the buttons and destroys the
 * tiles, so each Show builds new ones.
 */
#include "game/screens/SkinsShopUI.h"

#include "game/context/IDIService.h"
#include "game/context/ObjectsFactory.h"
#include "game/meta/SkinsModel.h"
#include "game/services/RemoteConfigsService.h"
#include "game/services/SoundService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

#include <algorithm>

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

void SkinsShopUI::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _skinsModel = injectionScope->Resolve<SkinsModel>();
    _remoteConfigsService = injectionScope->Resolve<RemoteConfigsService>();
    _diService = injectionScope->Resolve<IDIService>();
}

void SkinsShopUI::Show() {
    // A second showing starts from a closed shop rather than doubling the tiles.
    if (!_allSkinsUI.empty()) {
        Hide();
    }
    BaseUI::Show();
    // A run cut short by Hide does not reach the line that lowers the blocker, so it is reset
    // here. Left active, it would make BuyRandomSkin return at once.
    _uiBlocker->SetActive(false);
    auto factory = _diService->ObjectsFactory();
    for (const SkinConfig& skin : _remoteConfigsService->SkinCollection.Skins) {
        auto* tile = factory->CreateNewSceneObjectInstance<SkinsShopElementUI>(skinElementPrefab,
                                                                               itemsParent.Get(), {});
        if (!tile) {
            throw vanta::InvalidOperationError("The skin tile template has no SkinsShopElementUI");
        }
        // Named by skin, so that a script can press "Skin_red".
        tile->GetSceneObject().SetName("Skin_" + skin.Id);
        tile->Show(skin.Id, [this](SkinsShopElementUI& selected) { OnSkinSelected(selected); });
        UpdateTile(*tile);
        _allSkinsUI.emplace_back(tile);
    }
    // Needed even after the check at the top: with no configured skins the tile list is empty,
    // Hide is skipped, and an earlier showing's listeners would still be bound.
    RemoveButtonListeners();
    closeButton->OnClick.AddListener([this] { Hide(); });
    closeBackButton->OnClick.AddListener([this] { Hide(); });
    buyRandomSkinButton->OnClick.AddListener([this] { BuyRandomSkin(); });
    UpdateUI();
}

void SkinsShopUI::UpdateUI() {
    const std::optional<std::int32_t> cost = _skinsModel->NextRandomSkinPrice();
    // No price means there is no further random skin to buy, so the text reads "max".
    price->SetText(cost ? std::to_string(*cost) : "max");
    buyRandomSkinButton->SetInteractable(_skinsModel->CanBuyNextRandomSkin());
    for (const auto& handle : _allSkinsUI) {
        if (SkinsShopElementUI* tile = handle.Get()) {
            UpdateTile(*tile);
        }
    }
}

void SkinsShopUI::UpdateTile(SkinsShopElementUI& tile) const {
    const auto& owned = _skinsModel->OwnedSkinIds;
    const bool closed = std::ranges::find(owned, tile.SkinId()) == owned.end();
    const SkinConfig* config = _remoteConfigsService->SkinCollection.GetByID(tile.SkinId());
    // Exclusion matters only until the skin is owned: unowned and excluded is locked, owned and
    // excluded is neither locked nor closed. An id without a config can be closed but not locked.
    const bool locked = closed && config && config->ExcludeFromRandomSkin;
    tile.UpdateUI(locked, tile.SkinId() == _skinsModel->ActiveSkinId, closed);
}

void SkinsShopUI::OnSkinSelected(SkinsShopElementUI& shopElement) {
    _skinsModel->ChangeSkin(shopElement.SkinId());
    // Repaints the whole list, since the previously active tile has to lose its outline too.
    UpdateUI();
}

void SkinsShopUI::BuyRandomSkin() {
    // The blocker takes the pointer during a run; a press that reaches the button anyway (a
    // script's) must not start a second purchase.
    if (_uiBlocker->ActiveSelf()) {
        return;
    }
    ZeloTasksUtilities::RethrowError(BuyRandomSkinAsync(_cancellationToken->Token()), true);
}

IZeloTaskPtr<> SkinsShopUI::BuyRandomSkinAsync(vanta::CancellationToken token) {
    _uiBlocker->SetActive(true);
    std::vector<vanta::Handle<SkinsShopElementUI>> notOwned;
    const auto& owned = _skinsModel->OwnedSkinIds;
    for (const auto& handle : _allSkinsUI) {
        if (SkinsShopElementUI* tile = handle.Get();
            tile && std::ranges::find(owned, tile->SkinId()) == owned.end()) {
            notOwned.emplace_back(tile);
        }
    }
    // With 3 unowned tiles there are 6 steps, about 0.96 seconds in all, and the pool below holds
    // 12 entries. Each step removes one entry, so the pool cannot run dry and a tile is picked at
    // most 4 times. With none unowned there are no steps and the loop is skipped.
    const std::size_t steps = 2 * notOwned.size();
    std::vector<vanta::Handle<SkinsShopElementUI>> pool;
    for (int copy = 0; copy < 4; ++copy) {
        pool.insert(pool.end(), notOwned.begin(), notOwned.end());
    }
    const auto step = vanta::TimeSpan::FromSeconds(HighlightStepSeconds);
    for (std::size_t i = 0; i < steps; ++i) {
        const auto at = static_cast<std::size_t>(vanta::Random::Range(0, static_cast<int>(pool.size())));
        if (SkinsShopElementUI* tile = pool[at].Get(); tile && tile->HighlightAnim()) {
            vanta::Animation* animation = tile->HighlightAnim();
            animation->PlayQueued(SkinsShopElementUI::HighlightClip);
            _sounds->Play(GameSound::ShopTick);
        }
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
        // Hiding the shop ends the run here, before anything is paid.
        co_await ZeloTasksUtilities::Delay(step, token);
    }

    // The model picks the winner here, independently of the tile the highlight stopped on.
    const std::string won = _skinsModel->BuyNextRandomSkin();
    SkinsShopElementUI* wonTile = nullptr;
    for (const auto& handle : _allSkinsUI) {
        if (SkinsShopElementUI* tile = handle.Get(); tile && tile->SkinId() == won) {
            wonTile = tile;
        }
    }
    // wonTile stays null when no tile carries the won id; the purchase stands and only the tile's
    // effects are skipped.
    if (wonTile && wonTile->HighlightAnim()) {
        wonTile->HighlightAnim()->Play();
    }
    _sounds->Play(GameSound::SkinWon);
    co_await ZeloTasksUtilities::Delay(vanta::TimeSpan::FromSeconds(HighlightStepSeconds / 2), token);

    if (wonTile && wonTile->Particles()) {
        wonTile->Particles()->Play();
    }
    _uiBlocker->SetActive(false);
    // The won skin becomes active before UpdateUI, so one repaint opens its tile, moves the
    // outline and shows the next price.
    _skinsModel->ChangeSkin(won);
    UpdateUI();
}

void SkinsShopUI::Hide() {
    RemoveButtonListeners();
    for (const auto& handle : _allSkinsUI) {
        if (SkinsShopElementUI* tile = handle.Get()) {
            // Unbinds the tile first, as its listener holds a handler that points back to this
            // shop.
            tile->Hide();
            // A tile whose destruction was already requested is not destroyed again.
            if (!tile->GetSceneObject().IsDestroyRequested()) {
                vanta::Destroy(tile->GetSceneObject());
            }
        }
    }
    // Show takes a non-empty list to mean the shop is still open, so the list must be emptied
    // here.
    _allSkinsUI.clear();
    BaseUI::Hide();
}

void SkinsShopUI::RemoveButtonListeners() {
    for (vanta::ui::Button* button : {closeButton.Get(), closeBackButton.Get(), buyRandomSkinButton.Get()}) {
        if (button) {
            button->OnClick.RemoveAllListeners();
        }
    }
}
