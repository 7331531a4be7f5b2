/*
 * Runs one opening of the chests screen. Show generates the chests, creates a tile for each and
 * subscribes to key changes; a press takes the next generated chest, tells the model and reveals
 * the content on the tile. Key changes come back through UpdateKeys, which decides what can be
 * pressed. Hide takes all of this down again, and Show relies on that when it is called twice.
 */
#include "game/screens/OpenChestsUI.h"

#include "game/context/IDIService.h"
#include "game/context/ObjectsFactory.h"
#include "game/services/RemoteConfigsService.h"
#include "game/services/SoundService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

void OpenChestsUI::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _chestsModel = injectionScope->Resolve<ChestsModel>();
    _remoteConfigsService = injectionScope->Resolve<RemoteConfigsService>();
    _diService = injectionScope->Resolve<IDIService>();
}

void OpenChestsUI::Show(std::function<void()> showAdForExtraKeysHandler) {
    // A second showing starts from a closed screen rather than doubling the tiles.
    if (_keysSubscription) {
        Hide();
    }
    BaseUI::Show();
    _generatedChests = _chestsModel->GenerateChests();
    _showAdForExtraKeysHandler = std::move(showAdForExtraKeysHandler);
    _countAdShowsLeft = _remoteConfigsService->ChestsConfig.CountShowAdPerOneChestsWindow;

    nextButton->SetInteractable(false);
    nextButton->OnClick.AddListener([this] { Hide(); });
    getMoreKeysButton->SetInteractable(true);
    getMoreKeysButton->OnClick.AddListener([this] { ShowAdForKeys(); });

    auto factory = _diService->ObjectsFactory();
    for (std::size_t i = 0; i < _generatedChests.size(); ++i) {
        auto* tile =
            factory->CreateNewSceneObjectInstance<ChestInChestsUI>(chestPrefab, chestsParent.Get(), {});
        if (!tile) {
            throw vanta::InvalidOperationError("The chest template has no ChestInChestsUI");
        }
        // Named by position, so that a script can press "Chest3".
        tile->GetSceneObject().SetName("Chest" + std::to_string(i + 1));
        tile->Show([this](ChestInChestsUI& chest) { OpenChestHandler(chest); });
        allChestUI.emplace_back(tile);
    }

    _keysSubscription = _chestsModel->KeysChangedEvent +=
        [this](int count, int diff) { UpdateKeys(count, diff); };
    // The event reports changes only, so the state at opening is applied by hand, once all tiles
    // exist.
    UpdateKeys(_chestsModel->KeysCount, 0);
}

void OpenChestsUI::UpdateKeys(int count, int) {
    for (std::size_t i = 0; i < keysImages.size(); ++i) {
        if (vanta::ui::Image* image = keysImages[i].Get()) {
            // With 2 keys, images 0 and 1 show a key and the rest the empty sprite; keys beyond
            // the number of images are not drawn.
            image->SetSprite(static_cast<int>(i) < count ? keySprite : emptyKeySprite);
        }
    }
    int unopened = 0;
    for (const auto& handle : allChestUI) {
        ChestInChestsUI* tile = handle.Get();
        if (!tile || tile->IsOpened()) {
            continue;
        }
        ++unopened;
        // The nth unopened tile in list order needs n keys: with 2 keys the first two unopened
        // tiles react and the others do not.
        tile->SetAwailable(count >= unopened);
    }
    // Also once every chest is open: keys left over from earlier openings must not keep the
    // player on a screen with nothing left to press.
    nextButton->SetInteractable(count == 0 || unopened == 0);
}

void OpenChestsUI::OpenChestHandler(ChestInChestsUI& chestUI) {
    if (_generatedChests.empty()) {
        return;
    }
    // Taken as a copy, because pop_front destroys the element that front refers to.
    const ChestsModel::GeneratedChest chest = _generatedChests.front();
    _generatedChests.pop_front();
    _chestsModel->OpenChest(chest);
    _sounds->Play(GameSound::ChestOpen);
    _sounds->Vibrate(GameRumble::Reward);
    if (chest.IsSkin) {
        chestUI.OpenWithSkin();
    } else {
        chestUI.OpenWithCoins(chest.CoinsReward);
    }
}

void OpenChestsUI::ShowAdForKeys() {
    // Compares the value before the decrement: with 2 shows allowed, the first press leaves 1 and
    // the second disables the button. The press itself counts, whatever the advertisement's
    // result.
    if (_countAdShowsLeft-- == 1) {
        getMoreKeysButton->SetInteractable(false);
    }
    if (_showAdForExtraKeysHandler) {
        _showAdForExtraKeysHandler();
    }
}

void OpenChestsUI::Hide() {
    // Unsubscribed first, so that no key change reaches the tiles while they are taken down.
    if (_keysSubscription && _chestsModel) {
        _chestsModel->KeysChangedEvent -= *_keysSubscription;
    }
    _keysSubscription.reset();
    for (vanta::ui::Button* button : {nextButton.Get(), getMoreKeysButton.Get()}) {
        if (button) {
            button->OnClick.RemoveAllListeners();
        }
    }
    for (const auto& handle : allChestUI) {
        if (ChestInChestsUI* tile = handle.Get()) {
            tile->Hide();
            // A tile may already be on its way out, for instance with its scene, and is then not
            // destroyed a second time.
            if (!tile->GetSceneObject().IsDestroyRequested()) {
                vanta::Destroy(tile->GetSceneObject());
            }
        }
    }
    allChestUI.clear();
    _generatedChests.clear();
    BaseUI::Hide();
}
