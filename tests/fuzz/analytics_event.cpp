// A statistics event built from outside keys and values through the validating setters: each
// add is either taken or refused with an analytics or argument error, and the event's wire form is a JSON
// object holding exactly its parameters, texts unchanged, or refused when two keys would come
// out the same.
#include "sdk/analytics/AnalyticsEventSerializer.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"

#include "platform/core/Errors.h"
#include "platform/core/Utf.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korvane::tessel::analyticssystem;
using Rules = AnalyticsValidationRules;

namespace {

// Writes to stderr before aborting, since the abort is what the fuzzer records as a finding. The
// wire argument may be empty when no text was produced.
[[noreturn]] void Fail(const char* what, const std::string& wire) {
    std::fprintf(stderr, "%s: %s\n", what, wire.c_str());
    std::abort();
}

// Values 1 to 5 have their own case and everything else falls to the six-digit constant, so a
// caller's range should stay within 1 to 6.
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

// Performs one randomly chosen setter call on the event. The key and the override flag are drawn
// before the switch, even for operations that ignore them, so changing the draws or their ranges
// gives saved inputs another meaning. Errors raised by the setters pass through to the caller's
// loop.
void AddOne(ValidatedAnalyticsEvent& event, FuzzedDataProvider& input) {
    const int what = input.ConsumeIntegralInRange(0, 9);
    const std::string key = input.ConsumeRandomLengthString(40);
    const bool canOverride = input.ConsumeBool();
    switch (what) {
    case 0:
        event.AddStringParameter(
            key, input.ConsumeRandomLengthString(600),
            static_cast<Rules::StringPostfixTypeLimit>(input.ConsumeIntegralInRange(0, 5)), canOverride);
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
        // Text that does not parse ends this step before the event is touched. It is caught here
        // because the caller's loop names only analytics and argument errors.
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
        // The count starts at zero, so an empty array is offered too.
        for (int count = input.ConsumeIntegralInRange(0, 12); count > 0; --count) {
            values.push_back(input.ConsumeRandomLengthString(40));
        }
        event.AddStringArray(
            key, std::move(values),
            static_cast<Rules::StringArrayPostfixTypeLimit>(input.ConsumeIntegralInRange(0, 3)), canOverride);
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
    // With draws from 0 to 9, only 9 lands here, and the key drawn above serves as the first of
    // three texts.
    default:
        event.SetRequiredParamerters(key, input.ConsumeRandomLengthString(20),
                                     input.ConsumeRandomLengthString(20));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string type = input.ConsumeRandomLengthString(40);
    // Checked before construction because the constructor call stands outside any try block, so an
    // error from it would end the run as a finding.
    if (type.empty()) {
        return 0; // an argument error, raised at once
    }
    ValidatedAnalyticsEvent event(std::move(type));
    // Once the bytes run out, the provider returns the low end of a range and empty strings, so
    // the remaining rounds become string adds with an empty key.
    for (int count = input.ConsumeIntegralInRange(0, 12); count > 0; --count) {
        // The try sits inside the loop so that a refused add does not stop the later ones, and the
        // checks below run on whatever the event then holds.
        try {
            AddOne(event, input);
        } catch (const AnalyticsException&) {
        } catch (const vanta::ArgumentError&) {
            // A missing key or value is the caller's error, raised at once.
        }
    }

    std::string text;
    try {
        text = AnalyticsEventSerializer::SerializeEvent(event);
    } catch (const vanta::ArgumentError&) {
        // Only for keys that come out the same when written.
        std::vector<std::string> written;
        // Rebuilds each name as key plus postfix, cleaned to valid UTF-8, because names can meet
        // only once joined: "ab" with "c" and "a" with "bc" both give "abc".
        for (const auto& parameter : event.EventParameters()) {
            written.push_back(vanta::SanitizeUtf8(parameter.Key + parameter.Postfix));
        }
        // The search below compares neighbours only, so equal names must first be brought
        // together: b, a, b becomes a, b, b.
        std::sort(written.begin(), written.end());
        if (std::adjacent_find(written.begin(), written.end()) == written.end()) {
            Fail("the wire form was refused without a repeated key", "");
        }
        return 0;
    }
    // Malformed text makes the parser throw, and nothing here catches that, so it counts as a
    // finding.
    const auto wire = nlohmann::json::parse(text);
    // The parser keeps one member per name, so a name written twice shows up as a lower count:
    // three parameters with two sharing a name would give two members.
    if (!wire.is_object() || wire.size() != event.EventParameters().size()) {
        Fail("the wire form holds another number of members", text);
    }
    for (const auto& parameter : event.EventParameters()) {
        const std::string joined = parameter.Key + parameter.Postfix;
        // A name with invalid UTF-8 cannot be looked up by its original bytes, so only the count
        // above covers it.
        if (vanta::IsValidUtf8(joined) && !wire.contains(joined)) {
            Fail(("the wire form lacks " + joined).c_str(), text);
        }
        // Null for a value that is not a string, so numbers, flags and arrays are checked for
        // presence but not for content.
        const auto* value = std::get_if<std::string>(&parameter.Value.Data);
        // Indexing a const object needs a member that exists. The check above has already aborted
        // if a valid name was absent, and the validity test here comes before the lookup.
        if (value && vanta::IsValidUtf8(joined) && vanta::IsValidUtf8(*value) && wire[joined] != *value) {
            Fail(("the wire form changed the text of " + joined).c_str(), text);
        }
    }
    return 0;
}
