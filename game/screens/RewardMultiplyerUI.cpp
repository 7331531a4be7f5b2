/*
 * Fills in a reward offer and binds one button to each choice, passing that choice's amount to the
 * callback given to Show. The product is worked out once, so the text and the amount claimed
 * cannot differ. Hide removes the listeners that hold the callbacks.
 */
#include "game/screens/RewardMultiplyerUI.h"

#include "game/helpers/StringUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

void RewardMultiplyerUI::Show(int rewardCount, int multiplyer, std::function<void(int)> ClaimMultyplyed,
                              std::function<void(int)> Claim) {
    BaseUI::Show();
    // A second showing replaces the first one's callbacks rather than adding to them.
    _claimWithMultiplyerButton->OnClick.RemoveAllListeners();
    _claimWithoutMultiplyerButton->OnClick.RemoveAllListeners();
    // A product past the range offers the most there is rather than a negative reward.
    const int multiplied = static_cast<int>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(rewardCount) * multiplyer,
                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // The product is formed in 64 bits: 50 times 3 gives 150, while 2,000,000,000 times 2 gives
    // 4,000,000,000 and is cut to 2,147,483,647 for a 32-bit int.
    _multiplyedRewardText->SetText("+ " + StringUtils::CurrencyFormat(std::to_string(multiplied)));
    _rewardText->SetText("Claim " + StringUtils::CurrencyFormat(std::to_string(rewardCount)));
    _multyplyerText->SetText("x" + std::to_string(multiplyer));
    _claimWithMultiplyerButton->OnClick.AddListener(
        [multiplied, ClaimMultyplyed = std::move(ClaimMultyplyed)] { ClaimMultyplyed(multiplied); });
    _claimWithoutMultiplyerButton->OnClick.AddListener(
        [rewardCount, Claim = std::move(Claim)] { Claim(rewardCount); });
}

void RewardMultiplyerUI::Hide() {
    for (vanta::ui::Button* button :
         {_claimWithMultiplyerButton.Get(), _claimWithoutMultiplyerButton.Get()}) {
        if (button) {
            button->OnClick.RemoveAllListeners();
        }
    }
    BaseUI::Hide();
}
