/*
 * Holds a tile's opened flag, its visuals and the handler to call on a press. The tile does not
 * know its content: OpenChestsUI gives the handler in Show, and answers the press with
 * OpenWithSkin or OpenWithCoins.
 */
#pragma once
// One chest tile of the chests screen: closed until pressed, then showing what it held.
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticleSystem.h"

#include <functional>
#include <memory>
#include <tuple>

class ChestInChestsUI : public BaseUI {
public:
    // The handler receives the pressed tile by reference, so the same code can serve every tile of
    // a screen.
    void Show(std::function<void(ChestInChestsUI&)> openChestHandler);
    void Hide() override;
    // Whether the tile's button reacts.
    void SetAwailable(bool available);
    void OpenChestPressed();
    void OpenWithSkin();
    // Changes the look only; the amount is just text here, and the balance is not touched.
    void OpenWithCoins(int coins);

    bool IsOpened() const { return isOpened; }
    vanta::ui::Button* GetButton() const { return button.Get(); }

private:
    // True from the press until the next Show. OpenChestsUI reads it to count the tiles that still
    // need a key.
    bool isOpened = false;
    vanta::Handle<vanta::ui::Button> button;
    vanta::Handle<vanta::ui::Image> icon;
    std::shared_ptr<const vanta::Sprite> closedSprite;
    std::shared_ptr<const vanta::Sprite> coinsSprite;
    std::shared_ptr<const vanta::Sprite> skinSprite;
    vanta::Handle<vanta::ui::UiParticleSystem> coinsParticles;
    vanta::Handle<vanta::ui::UiParticleSystem> toolParticles;
    vanta::Handle<vanta::ui::Text> text;
    // Replaced by each Show; an empty one is allowed, and a press then only marks the tile opened.
    std::function<void(ChestInChestsUI&)> _openChestHandler;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("button", &ChestInChestsUI::button),
                   vanta::Field("icon", &ChestInChestsUI::icon),
                   vanta::Field("closedSprite", &ChestInChestsUI::closedSprite),
                   vanta::Field("coinsSprite", &ChestInChestsUI::coinsSprite),
                   vanta::Field("skinSprite", &ChestInChestsUI::skinSprite),
                   vanta::Field("coinsParticles", &ChestInChestsUI::coinsParticles),
                   vanta::Field("toolParticles", &ChestInChestsUI::toolParticles),
                   vanta::Field("text", &ChestInChestsUI::text)};
};
