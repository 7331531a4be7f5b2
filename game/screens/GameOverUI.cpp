/*
 * Turns a press of the play-again button into the completion of a task: ShowAsync binds the press,
 * and Hide unbinds it so that the next showing starts without old listeners.
 */
#include "game/screens/GameOverUI.h"

#include "sdk/tasks/ZeloTaskCompletionSource.h"

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTaskCompletionSource;

IZeloTaskPtr<> GameOverUI::ShowAsync() {
    BaseUI::Show();
    ZeloTaskCompletionSource<> source;
    _playAgain->OnClick.AddListener([this, source]() mutable {
        Hide();
        source.Resolve();
    });
    return source.Task();
}

void GameOverUI::Hide() {
    BaseUI::Hide();
    if (vanta::ui::Button* button = _playAgain.Get()) {
        button->OnClick.RemoveAllListeners();
    }
}
