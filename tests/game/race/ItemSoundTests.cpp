// Which effect each kind of item makes: the strongest of what it does.
#include "game/race/ItemSound.h"

#include <gtest/gtest.h>

TEST(ItemSoundTest, EachKindOfItemHasItsSoundAndTheStrongestEffectWins) {
    struct Case {
        UpgradeType Flags;
        bool DirtOn;
        int Points;
        std::optional<GameSound> Heard;
    };
    // In these cases a flag decides before the points do: a paint item worth 5 is heard as Paint.
    // The points sound needs no flags and a positive count, so 0 and -3 stay silent. DirtOn splits
    // the Dirt flag into mud and wash, and Crash or RepairWheels outranks it.
    const Case cases[] = {
        {UpgradeType::Color, false, 5, GameSound::Paint},
        {UpgradeType::Tune, false, 5, GameSound::Tuning},
        {UpgradeType::Color | UpgradeType::Tune, false, 5, GameSound::Tuning},
        {UpgradeType::Dirt, true, 0, GameSound::Dirt},
        {UpgradeType::Dirt, false, 0, GameSound::Wash},
        {UpgradeType::RepairWheels | UpgradeType::Dirt, false, 0, GameSound::WheelRepair},
        {UpgradeType::BreakWheels, false, -5, GameSound::WheelBreak},
        {UpgradeType::Crash, false, 0, GameSound::Crash},
        {UpgradeType::Dirt | UpgradeType::Crash, true, 0, GameSound::Crash},
        {UpgradeType{0}, false, 10, GameSound::Points},
        {UpgradeType{0}, false, 0, std::nullopt},
        {UpgradeType{0}, false, -3, std::nullopt},
    };
    for (const Case& c : cases) {
        // The flags are printed as a number because a combination such as Color | Tune has no
        // single enumerator to name it.
        EXPECT_EQ(ItemSound(c.Flags, c.DirtOn, c.Points), c.Heard)
            << "flags " << static_cast<int>(c.Flags) << ", dirt " << c.DirtOn << ", points " << c.Points;
    }
}
