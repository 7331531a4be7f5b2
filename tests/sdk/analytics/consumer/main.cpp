// Builds an event, prints its wire form, and sends it to the statistics endpoint, which is not
// configured here, so the send fails at once without touching the network.
#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/analytics/AnalyticsEventSerializer.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"
#include "sdk/analytics/ZeloAnalyticsBackend.h"
#include "sdk/http/VantaHttpConnection.h"

#include <iostream>
#include <memory>

using namespace korvane::tessel;
using namespace korvane::tessel::analyticssystem;

int main() {
    auto evt = std::make_shared<ValidatedAnalyticsEvent>("install_check");
    evt->AddMoneyParameter("price", Decimal::Parse("2.25"),
                           AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_1);
    auto config = std::make_shared<AnalyticsConfig>(AnalyticsConstants::StatsSendEndpointProd(), "Consumer",
                                                    "Desktop", "1.0", true, 1000);
    AnalyticsManager manager(config, std::make_shared<ZeloAnalyticsBackend>(
                                         config, std::make_shared<network::VantaHttpConnection>()));
    auto task = manager.SendEvent(evt);
    std::cout << AnalyticsEventSerializer::SerializeEvent(*evt) << "\n"
              << vanta::ErrorMessage(task->Error()) << "\n";
    return task->Status() == zelotasks::ZeloTaskStatus::Rejected ? 0 : 1;
}
