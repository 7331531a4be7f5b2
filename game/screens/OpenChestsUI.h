/*
 * Declares the screen that ties the key count, the generated chests and the tiles together. The
 * queue of chests and the list of tiles are filled by Show and emptied by Hide; between the two,
 * each press shortens the queue while the tile stays in the list, marked as opened.
 */
#pragma once
// Spends keys on nine generated chests, revealed in the order they were generated whichever
// tile is pressed; extra keys for watching an advertisement, a few times per opening. "Next"
// closes it once the keys are spent or every chest is open.
#include "game/context/IInjected.h"
#include "game/meta/ChestsModel.h"
#include "game/screens/ChestInChestsUI.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/SpriteField.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class SoundService;
class IDIService;
class RemoteConfigsService;

class OpenChestsUI : public BaseUI, public IInjected {
public:
    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    // The handler is called on each press for more keys and may be empty. It does not return keys:
    // they arrive through the model's key event.
    void Show(std::function<void()> showAdForExtraKeysHandler);
    void Hide() override;
    // The diff is ignored; everything is worked out again from the count, so calling it twice with
    // the same count changes nothing.
    void UpdateKeys(int count, int diff);
    void ShowAdForKeys();
    // Does nothing once the queue of generated chests is empty.
    void OpenChestHandler(ChestInChestsUI& chestUI);

    const std::vector<vanta::Handle<ChestInChestsUI>>& Tiles() const { return allChestUI; }

private:
    std::shared_ptr<SoundService> _sounds;
    std::vector<vanta::Handle<vanta::ui::Image>> keysImages;
    std::shared_ptr<const vanta::Sprite> keySprite;
    std::shared_ptr<const vanta::Sprite> emptyKeySprite;
    vanta::Handle<vanta::Transform> chestsParent;
    vanta::TemplateRef chestPrefab;
    vanta::Handle<vanta::ui::Button> getMoreKeysButton;
    vanta::Handle<vanta::ui::Button> nextButton;
    // Handles rather than owners: the tiles are scene objects, and each use checks that its tile
    // still exists.
    std::vector<vanta::Handle<ChestInChestsUI>> allChestUI;

    std::shared_ptr<IDIService> _diService;
    std::shared_ptr<ChestsModel> _chestsModel;
    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;
    std::deque<ChestsModel::GeneratedChest> _generatedChests;
    std::function<void()> _showAdForExtraKeysHandler;
    // Set from the config on each Show, so the allowance is per opening.
    int _countAdShowsLeft = 0;
    std::optional<vanta::SubscriptionId> _keysSubscription;

public:
    // Names the handles, sprites and template that this class uses without assigning them; what
    // Show and Inject set is left out.
    static constexpr auto Fields =
        std::tuple{vanta::Field("keysImages", &OpenChestsUI::keysImages),
                   vanta::Field("keySprite", &OpenChestsUI::keySprite),
                   vanta::Field("emptyKeySprite", &OpenChestsUI::emptyKeySprite),
                   vanta::Field("chestsParent", &OpenChestsUI::chestsParent),
                   vanta::Field("chestPrefab", &OpenChestsUI::chestPrefab),
                   vanta::Field("getMoreKeysButton", &OpenChestsUI::getMoreKeysButton),
                   vanta::Field("nextButton", &OpenChestsUI::nextButton)};
};
