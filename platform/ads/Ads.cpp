/*
 * Falls back to a provider without advertisements, so callers of Current need no null check.
 */
#include "platform/ads/Ads.h"

namespace vanta::ads {

namespace {

class NoAdsProvider final : public IAdsProvider {
public:
    void ShowRewarded(std::function<void(AdResult)> onFinished) override {
        // Runs before ShowRewarded returns, so the caller's state must be ready beforehand.
        onFinished(AdResult::NotAvailable);
    }
    bool IsShowing() const override { return false; }
};

} // namespace

IAdsProvider& Ads::Current() {
    static NoAdsProvider noAds;
    IAdsProvider* installed = Installed<IAdsProvider>::Get();
    return installed ? *installed : noAds;
}

} // namespace vanta::ads
