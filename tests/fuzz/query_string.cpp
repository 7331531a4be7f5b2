// Query strings: pairs added to a URI come back, unescaped, as they went in; any text parses as a
// query without fault; a parsed URI reads back from its own text to the same URI.
#include "platform/core/Uri.h"
#include "platform/core/Utf.h"
#include "sdk/http/HttpUtils.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using korvane::tessel::httpsystem::HttpUtils;
using korvane::tessel::httpsystem::QueryPairs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    QueryPairs pairs;
    for (int count = input.ConsumeIntegralInRange(0, 6); count > 0; --count) {
        std::string key = vanta::SanitizeUtf8(input.ConsumeRandomLengthString(32));
        std::string value = vanta::SanitizeUtf8(input.ConsumeRandomLengthString(64));
        pairs.emplace_back(std::move(key), std::move(value));
    }
    const std::string text = input.ConsumeRemainingBytesAsString();

    const vanta::Uri uri = HttpUtils::AddQuery(vanta::Uri("https://stats.example.com/event?v=2"), pairs);
    const auto parsed = HttpUtils::ParseQueryString(uri.Query());
    if (parsed.size() != pairs.size() + 1) {
        std::abort();
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (vanta::UnescapeDataString(parsed[i + 1].first) != pairs[i].first ||
            vanta::UnescapeDataString(parsed[i + 1].second) != *pairs[i].second) {
            std::abort();
        }
    }
    if (!vanta::Uri(uri.AbsoluteUri()).operator==(uri)) {
        std::abort();
    }

    HttpUtils::ParseQueryStringToDictionary(text);
    if (const auto any = vanta::Uri::TryParse(text)) {
        const auto again = vanta::Uri::TryParse(any->AbsoluteUri());
        if (!again || !(*again == *any)) {
            std::abort();
        }
    }
    return 0;
}
