/*
 * Declares a screen with three texts and two claim buttons, all set up by one Show call. The offer
 * is not kept in members: amounts and callbacks live in the button listeners until Hide or the
 * next Show removes them.
 */
#pragma once
// Offers a reward as it is or multiplied; the opener's callbacks decide what each choice does.
#include "game/context/AddToDIContainerAttribute.h"
#include "game/ui/BaseUI.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <functional>
#include <tuple>

class RewardMultiplyerUI : public BaseUI, public AddToDIContainerAttribute<false> {
public:
    // Both callbacks must hold a target, as a press calls them unchecked. A press does not hide
    // the screen itself; that is left to the callback.
    void Show(int rewardCount, int multiplyer, std::function<void(int)> ClaimMultyplyed,
              std::function<void(int)> Claim);
    void Hide() override;

private:
    vanta::Handle<vanta::ui::Text> _multiplyedRewardText;
    vanta::Handle<vanta::ui::Text> _rewardText;
    vanta::Handle<vanta::ui::Text> _multyplyerText;
    vanta::Handle<vanta::ui::Button> _claimWithMultiplyerButton;
    vanta::Handle<vanta::ui::Button> _claimWithoutMultiplyerButton;

public:
    static constexpr auto Fields = std::tuple{
        vanta::Field("_multiplyedRewardText", &RewardMultiplyerUI::_multiplyedRewardText),
        vanta::Field("_rewardText", &RewardMultiplyerUI::_rewardText),
        vanta::Field("_multyplyerText", &RewardMultiplyerUI::_multyplyerText),
        vanta::Field("_claimWithMultiplyerButton", &RewardMultiplyerUI::_claimWithMultiplyerButton),
        vanta::Field("_claimWithoutMultiplyerButton", &RewardMultiplyerUI::_claimWithoutMultiplyerButton)};
};
