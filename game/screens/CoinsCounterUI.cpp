/*
 * Mirrors the coin balance in a text while the widget is shown. Show subscribes and writes the
 * current balance at once, each change then starts a tween towards the new one, and Hide undoes
 * both the subscription and the tween.
 */
#include "game/screens/CoinsCounterUI.h"

#include "game/helpers/StringUtils.h"
#include "game/models/CoinsModel.h"
#include "game/services/SoundService.h"
#include "platform/tween/Tween.h"

void CoinsCounterUI::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _coinsModel = injectionScope->Resolve<CoinsModel>();
}

void CoinsCounterUI::Show() {
    BaseUI::Show();
    // A second showing must not subscribe twice.
    if (!_subscription) {
        _subscription = _coinsModel->CoinsChangedEvent += [this](int count, int) { OnCoinsChanged(count); };
    }
    _uiCoinsCount = _coinsModel->CoinsCount;
    WriteText();
}

void CoinsCounterUI::Hide() {
    if (_subscription && _coinsModel) {
        _coinsModel->CoinsChangedEvent -= *_subscription;
    }
    _subscription.reset();
    if (_changeCoinsTweener) {
        _changeCoinsTweener->Kill();
        _changeCoinsTweener.reset();
    }
    BaseUI::Hide();
}

void CoinsCounterUI::OnCoinsChanged(int count) {
    if (count != _uiCoinsCount) {
        _sounds->Play(GameSound::Coins);
    }
    // Two running tweens would both write _uiCoinsCount, so the older one is ended first.
    if (_changeCoinsTweener) {
        _changeCoinsTweener->Kill();
    }
    // Counting starts from the number on screen, not from the last balance: if a run from 100 to
    // 150 is cut off at 120 by a new balance of 170, the next goes from 120 to 170.
    _changeCoinsTweener = vanta::Tween::To<int>([this] { return _uiCoinsCount; },
                                                [this](int value) {
                                                    _uiCoinsCount = value;
                                                    WriteText();
                                                },
                                                count, _changeDuration);
    _changeCoinsTweener->SetTarget(this);
}

void CoinsCounterUI::WriteText() {
    if (vanta::ui::Text* text = _text.Get()) {
        text->SetText(StringUtils::CurrencyFormat(std::to_string(_uiCoinsCount)));
    }
}
