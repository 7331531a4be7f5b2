/*
 * Keeps the number on screen apart from the balance in CoinsModel, so that the text can lag behind
 * while it counts. The subscription and the tween belong to one showing, from Show to Hide.
 */
#pragma once
// The coin balance; a change counts the shown number to the new balance.
#include "game/context/IInjected.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Text.h"

#include <memory>
#include <optional>
#include <tuple>

class SoundService;
class CoinsModel;

class CoinsCounterUI : public BaseUI, public IInjected {
public:
    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    void Show() override;
    void Hide() override;
    // During a count this is the number in between, not the final balance.
    int ShownCoins() const { return _uiCoinsCount; }

private:
    std::shared_ptr<SoundService> _sounds;
    void OnCoinsChanged(int count);
    void WriteText();

    vanta::Handle<vanta::ui::Text> _text;
    float _changeDuration = 0.3f;
    std::shared_ptr<vanta::Tweener<int>> _changeCoinsTweener;
    std::shared_ptr<CoinsModel> _coinsModel;
    int _uiCoinsCount = 0;
    // Empty while hidden; Show tests it to avoid binding twice.
    std::optional<vanta::SubscriptionId> _subscription;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_text", &CoinsCounterUI::_text),
                   vanta::Field("_changeDuration", &CoinsCounterUI::_changeDuration)};
};
