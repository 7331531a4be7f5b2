/*
 * Takes one tile through a showing: Show resets it to closed and binds the press, the press marks
 * it opened and calls the handler, and the handler picks the skin or the coins look.
 */
#include "game/screens/ChestInChestsUI.h"

void ChestInChestsUI::Show(std::function<void(ChestInChestsUI&)> openChestHandler) {
    BaseUI::Show();
    _openChestHandler = std::move(openChestHandler);
    button->OnClick.RemoveAllListeners();
    button->OnClick.AddListener([this] { OpenChestPressed(); });
    text->SetText("");
    icon->SetSprite(closedSprite);
    isOpened = false;
}

void ChestInChestsUI::Hide() {
    if (vanta::ui::Button* pressed = button.Get()) {
        pressed->OnClick.RemoveAllListeners();
    }
    BaseUI::Hide();
}

void ChestInChestsUI::SetAwailable(bool available) {
    button->SetInteractable(available);
}

void ChestInChestsUI::OpenChestPressed() {
    // Set before the handler runs, so that an OpenChestsUI::UpdateKeys during it skips this tile
    // and does not enable its button again.
    isOpened = true;
    button->SetInteractable(false);
    if (_openChestHandler) {
        _openChestHandler(*this);
    }
}

void ChestInChestsUI::OpenWithSkin() {
    isOpened = true;
    toolParticles->Play();
    text->SetText("Skin!!!");
    icon->SetSprite(skinSprite);
}

void ChestInChestsUI::OpenWithCoins(int coins) {
    coinsParticles->Play();
    text->SetText(std::to_string(coins));
    icon->SetSprite(coinsSprite);
}
