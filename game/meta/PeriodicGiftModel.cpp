/*
 * Runs a chain of timed gift boxes in configuration order. The state is the last collection time
 * and the id of the awaited box; ReadyMoment joins them into a due time, which GiftReady and
 * TimeLeft compare with the current UTC time. CollectGift grants the box, restarts the clock and
 * moves the id on, or clears it after the last box.
 */
#include "game/meta/PeriodicGiftModel.h"

#include "game/helpers/StringUtils.h"
#include "game/meta/SkinsModel.h"
#include "game/models/CoinsModel.h"
#include "game/models/MappedModel.h"
#include "game/services/RemoteConfigsService.h"
#include "platform/core/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

PeriodicGiftModel::PeriodicGiftModel(std::shared_ptr<RemoteConfigsService> remoteConfigsService,
                                     std::shared_ptr<CoinsModel> coinsModel,
                                     std::shared_ptr<SkinsModel> skinsModel)
    : _remoteConfigsService(std::move(remoteConfigsService)), _coinsModel(std::move(coinsModel)),
      _skinsModel(std::move(skinsModel)) {}

void PeriodicGiftModel::InitByDefaultValues() {
    LastGiftCollectTime = vanta::DateTime::Now();
    const auto& boxes = _remoteConfigsService->PeriodicGiftConfig.GiftBoxs;
    if (boxes.empty()) {
        NextGiftBoxId.reset();
    } else {
        NextGiftBoxId = boxes.front().Id;
    }
}

vanta::DateTime PeriodicGiftModel::ReadyMoment() const {
    // The id is dereferenced unchecked, so callers first make sure that one is set.
    const auto* box = _remoteConfigsService->PeriodicGiftConfig.GetById(*NextGiftBoxId);
    if (!box) {
        throw vanta::NullReferenceError("No gift box " + *NextGiftBoxId + " in the gift configuration");
    }
    // Rounding removes the noise of a fractional period: 0.1 in single precision times 1000 is
    // about 100.0000015 and becomes 100.
    const double milliseconds = std::round(static_cast<double>(box->TimePeriodSeconds) * 1000.0);
    // Counted in UTC, so that a wait over a change of summer time lasts its seconds. A stored
    // time without an offset counts as local, as it was written.
    return LastGiftCollectTime.ToUniversalTime().AddMilliseconds(milliseconds);
}

bool PeriodicGiftModel::GiftReady() const {
    if (!NextGiftBoxId) {
        return false;
    }
    return ReadyMoment() <= vanta::DateTime::UtcNow();
}

vanta::TimeSpan PeriodicGiftModel::TimeLeft() const {
    if (!NextGiftBoxId) {
        return vanta::TimeSpan::Zero();
    }
    return ReadyMoment() - vanta::DateTime::UtcNow();
}

std::string PeriodicGiftModel::TimeLeftPretty() const {
    const vanta::TimeSpan left = TimeLeft();
    // An overdue time has no positive day count, so it takes the second form however late it is.
    if (left.Days() >= 1) {
        return std::to_string(left.Days()) + "d:" + std::to_string(left.Hours()) + "h";
    }
    // A gift overdue by more seconds than an int holds (a stored time centuries back) shows the
    // limit instead of overflowing.
    const double seconds =
        std::clamp(left.TotalSeconds(), static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    // The cast cuts towards zero: 90.9 seconds count as 90, -30.5 as -30.
    return StringUtils::DateFormatHoursMinutesSecundes(static_cast<int>(seconds));
}

void PeriodicGiftModel::CollectGift() {
    const auto& boxes = _remoteConfigsService->PeriodicGiftConfig.GiftBoxs;
    std::size_t position = 0;
    // Without an awaited box no entry matches, so the search runs to the end and the method throws
    // before anything is granted.
    while (position < boxes.size() && (!NextGiftBoxId || boxes[position].Id != *NextGiftBoxId)) {
        ++position;
    }
    if (position == boxes.size()) {
        throw vanta::IndexOutOfRangeError("No gift box to collect");
    }
    // Copied: granting may not keep the configuration's storage in place.
    const PeriodicGiftConfig::PeriodicGiftBoxConfig box = boxes[position];
    if (box.CoinsCount > 0) {
        _coinsModel->AddCoins(box.CoinsCount);
    }
    if (!box.SkinId.empty()) {
        _skinsModel->OpenNewSkin(box.SkinId);
    }
    // The next wait runs from the collection, not from the due time: a box due at 10:00 and taken
    // at 12:00 puts a following one-hour box at 13:00.
    LastGiftCollectTime = vanta::DateTime::Now();
    if (position + 1 < boxes.size()) {
        NextGiftBoxId = boxes[position + 1].Id;
    } else {
        NextGiftBoxId.reset();
    }
    Save();
}

template class MappedModel<PeriodicGiftModel>;
