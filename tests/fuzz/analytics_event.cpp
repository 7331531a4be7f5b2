// A statistics event built from outside keys and values through the validating setters: each
// add is either taken or refused with an analytics error, and the event's wire form is a JSON
// object holding exactly its parameters, texts unchanged.
#include "sdk/analytics/AnalyticsEventSerializer.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"

#include "platform/core/Errors.h"
#include "platform/core/Utf.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korvane::tessel::analyticssystem;
using Rules = AnalyticsValidationRules;

namespace {

const AnalyticsConstants::MoneyPrecisions& Precision(int digits) {
    switch (digits) {
    case 1:
        return AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_1;
    case 2:
        return AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_2;
    case 3:
        return AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_3;
    case 4:
        return AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_4;
    case 5:
        return AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_5;
    default:
        return AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_6;
    }
}

void AddOne(ValidatedAnalyticsEvent& event, FuzzedDataProvider& input) {
    const int what = input.ConsumeIntegralInRange(0, 9);
    const std::string key = input.ConsumeRandomLengthString(40);
    const bool canOverride = input.ConsumeBool();
    switch (what) {
    case 0:
        event.AddStringParameter(key, input.ConsumeRandomLengthString(600),
                                 static_cast<Rules::StringPostfixTypeLimit>(input.ConsumeIntegralInRange(0, 5)),
                                 canOverride);
        break;
    case 1:
        event.AddIntParameter(key, input.ConsumeIntegral<std::int32_t>(),
                              static_cast<Rules::IntPostfixTypeLimit>(input.ConsumeIntegralInRange(0, 3)),
                              canOverride);
        break;
    case 2:
        event.AddLongParameter(key, input.ConsumeIntegral<std::int64_t>(),
                               static_cast<Rules::LongPostfixTypeLimit>(input.ConsumeIntegralInRange(0, 3)),
                               canOverride);
        break;
    case 3:
        event.AddBoolParameter(key, input.ConsumeBool(), canOverride);
        break;
    case 4: {
        Decimal amount;
        try {
            amount = Decimal::Parse(input.ConsumeRandomLengthString(45));
        } catch (const vanta::FormatError&) {
            return;
        }
        event.AddMoneyParameter(key, amount, Precision(input.ConsumeIntegralInRange(1, 6)), canOverride);
        break;
    }
    case 5: {
        std::vector<std::string> values;
        for (int count = input.ConsumeIntegralInRange(0, 12); count > 0; --count) {
            values.push_back(input.ConsumeRandomLengthString(40));
        }
        event.AddStringArray(key, std::move(values),
                             static_cast<Rules::StringArrayPostfixTypeLimit>(input.ConsumeIntegralInRange(0, 3)),
                             canOverride);
        break;
    }
    case 6: {
        std::vector<std::int64_t> values;
        for (int count = input.ConsumeIntegralInRange(0, 12); count > 0; --count) {
            values.push_back(input.ConsumeIntegral<std::int64_t>());
        }
        event.AddLongArray(key, std::move(values),
                           static_cast<Rules::LongPostfixTypeLimit>(input.ConsumeIntegralInRange(0, 3)),
                           canOverride);
        break;
    }
    case 7:
        event.SetUid(key);
        break;
    case 8:
        event.SetLevel(input.ConsumeIntegral<std::int64_t>());
        break;
    default:
        event.SetRequiredParamerters(key, input.ConsumeRandomLengthString(20), input.ConsumeRandomLengthString(20));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ValidatedAnalyticsEvent event(input.ConsumeRandomLengthString(40));
    for (int count = input.ConsumeIntegralInRange(0, 12); count > 0; --count) {
        try {
            AddOne(event, input);
        } catch (const AnalyticsException&) {
        }
    }

    const auto wire = nlohmann::json::parse(AnalyticsEventSerializer::SerializeEvent(event));
    if (!wire.is_object() || wire.size() != event.EventParameters().size()) {
        std::abort();
    }
    for (const auto& parameter : event.EventParameters()) {
        const std::string joined = parameter.Key + parameter.Postfix;
        if (!wire.contains(joined)) {
            std::abort();
        }
        const auto* text = std::get_if<std::string>(&parameter.Value.Data);
        if (text && vanta::IsValidUtf8(*text) && wire[joined] != *text) {
            std::abort();
        }
    }
    return 0;
}
