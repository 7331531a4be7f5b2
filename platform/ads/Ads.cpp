/*
 * Keeps one process-wide pointer to the installed provider, with a stand-by that refuses every
 * request.
 */
#include "platform/ads/Ads.h"

namespace vanta::ads {

namespace {

class NoAdsProvider final : public IAdsProvider {
public:
    void ShowRewarded(std::function<void(AdResult)> onFinished) override {
        // Answers inside the call, before ShowRewarded returns.
        onFinished(AdResult::NotAvailable);
    }
    bool IsShowing() const override { return false; }
};

NoAdsProvider noAds;
IAdsProvider* installed = nullptr;

} // namespace

IAdsProvider& Ads::Current() {
    return installed ? *installed : noAds;
}

void Ads::SetCurrent(IAdsProvider* provider) {
    installed = provider;
}

ScopedAdsProvider::ScopedAdsProvider(IAdsProvider& provider) : _previous(installed) {
    installed = &provider;
}

ScopedAdsProvider::~ScopedAdsProvider() {
    // Scopes must end in reverse order of creation, or an earlier provider is put back too soon.
    installed = _previous;
}

} // namespace vanta::ads
