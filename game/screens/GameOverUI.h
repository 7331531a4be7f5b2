#pragma once
// A race result screen; the level flow waits on ShowAsync until the player asks to play again.
#include "game/context/AddToDIContainerAttribute.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "sdk/tasks/IZeloTask.h"

#include <tuple>

class GameOverUI : public BaseUI, public AddToDIContainerAttribute<false> {
public:
    // Completes when the play-again button is pressed, after the screen has been hidden.
    // Hiding the screen any other way leaves the task pending.
    korvane::tessel::zelotasks::IZeloTaskPtr<> ShowAsync();
    void Hide() override;

    vanta::ui::Button* PlayAgainButton() const { return _playAgain.Get(); }

private:
    vanta::Handle<vanta::ui::Button> _playAgain;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_playAgain", &GameOverUI::_playAgain)};
};
