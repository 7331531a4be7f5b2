#pragma once
#include "game/models/BaseModel.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>

class CoinsModel;
class RemoteConfigsService;
class SkinsModel;

// The chain of gift boxes: each box is ready its configured period after the previous one was
// collected (the first, after the first start). Times are stored in the device's local time; a wait
// lasts its seconds over a change of summer time.
class PeriodicGiftModel final : public MappedModel<PeriodicGiftModel> {
public:
    PeriodicGiftModel(std::shared_ptr<RemoteConfigsService> remoteConfigsService,
                      std::shared_ptr<CoinsModel> coinsModel, std::shared_ptr<SkinsModel> skinsModel);

    vanta::DateTime LastGiftCollectTime;
    // The box waited for; none once the chain is exhausted.
    std::optional<std::string> NextGiftBoxId;

    bool GiftAvailable() const { return NextGiftBoxId.has_value(); }
    // Throws NullReferenceError when the box is not in the current configuration.
    bool GiftReady() const;
    // Negative once overdue, zero when the chain is exhausted.
    vanta::TimeSpan TimeLeft() const;
    // "1d:5h" from a day on, otherwise hours, minutes and seconds ("1:30", "0:-30" when overdue).
    std::string TimeLeftPretty() const;
    // Grants the next box and moves the chain on. The caller makes sure it is ready.
    void CollectGift();

    std::string GetPrefsKey() const override { return "PeriodicGiftModel"; }
    // Throws NullReferenceError without a gift configuration.
    void InitByDefaultValues() override;

    static constexpr auto Fields =
        std::tuple{vanta::Field("LastGiftCollectTime", &PeriodicGiftModel::LastGiftCollectTime),
                   vanta::Field("NextGiftBoxId", &PeriodicGiftModel::NextGiftBoxId)};

private:
    vanta::DateTime ReadyMoment() const;

    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;
    std::shared_ptr<CoinsModel> _coinsModel;
    std::shared_ptr<SkinsModel> _skinsModel;
};
