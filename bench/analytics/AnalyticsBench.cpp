// 100 000 typical statistics events (ten parameters of mixed kinds plus the required ones) built,
// serialised and split into batch messages of at most 5 MiB, against writing the same data with
// nlohmann/json ordered objects and the same split. Peak heap bytes are counted for each.
#include "sdk/analytics/AnalyticsBatchMessages.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"
#include "sdk/utils/DateTimeExtensions.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {
// Both benchmarks follow one path: build every event in memory, cut the list into messages, add up
// their bytes, then report. The global operator new and delete below feed two shared counters,
// live bytes and their high-water mark, for the entire process. Each iteration must read the live
// bytes as its base and reset the mark before it allocates, because the reported peak is the
// difference between the two. Building, splitting and freeing the events all fall inside the timed
// loop.
std::atomic<long long> g_bytes{0};
std::atomic<long long> g_peak{0};

// fetch_add returns the value from before the addition, so delta is added once more to get this
// call's own total.
void Count(long long delta) {
    const long long now = g_bytes.fetch_add(delta, std::memory_order_relaxed) + delta;
    long long peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends as soon as the mark is at least now,
    // whichever thread raised it.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}
} // namespace

// Array new reaches this too, since its default form calls it.
void* operator new(std::size_t size) {
    // malloc(0) may return null, which would be mistaken for exhausted memory, hence at least one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) {
        // The usable size can exceed the request. Delete can ask for the same figure again from
        // the pointer alone, so the additions and subtractions cancel out.
        Count(static_cast<long long>(malloc_usable_size(p)));
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p) {
        // The size must be read before free, while the block is still valid.
        Count(-static_cast<long long>(malloc_usable_size(p)));
        std::free(p);
    }
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

using namespace korvane::tessel::analyticssystem;
using Rules = AnalyticsValidationRules;

namespace {

constexpr int EventCount = 100000;
constexpr std::int32_t BatchLimit = 5 * 1024 * 1024;
const std::vector<std::string> Skins{"default", "gold", "neon", "forest", "desert"};

// The same inputs for both ways of writing.
struct Inputs {
    int Level;
    long long Score;
    // Points into Skins, which lives as long as the program, so no string is copied here.
    const std::string* Skin;
    std::string Place;
    bool Won;
    Decimal Price;
    double Seconds;
    vanta::DateTime When;
    std::vector<std::int32_t> Items;
    std::vector<std::string> Tags;
};

// The values depend on i alone, so both benchmarks get identical data. For i = 7: level 7, score
// 7000, skin "neon" (7 % 5 = 2), "track_1", not won, 37.5 seconds, items 0, 7, 7. The highest
// level is 199 and the highest score 99,999,000.
Inputs MakeInputs(int i) {
    return {i % 200,
            1000LL * i,
            &Skins[static_cast<std::size_t>(i) % Skins.size()],
            "track_" + std::to_string(i % 3),
            i % 2 == 0,
            Decimal::FromUnits(199 + i % 1000, 2),
            30.5 + i % 90,
            korvane::tessel::utils::DateTimeExtensions::FromUnixTimestamp(1700000000 + i),
            {i % 7, i % 11, i % 13},
            {"a", "bb"}};
}

// Lowers the mark to what is live now; otherwise a higher peak from an earlier iteration would
// hide this one's.
void ResetPeak() {
    g_peak.store(g_bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// The counters are overwritten in each iteration, so the last one's figures are shown. The peak
// arrives by value, so memory the counters allocate here does not alter it.
void ReportPeak(benchmark::State& state, long long base, long long peak, std::size_t bytes, int messages) {
    state.counters["peak_MiB"] = static_cast<double>(peak - base) / (1024.0 * 1024.0);
    state.counters["wire_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["messages"] = messages;
}

void BM_ValidatedEventsToBatches(benchmark::State& state) {
    for (auto _ : state) {
        const long long base = g_bytes.load();
        ResetPeak();
        std::vector<IAnalyticsEventPtr> events;
        // Reserving up front keeps regrowth of the vector, with old and new buffers both alive,
        // out of the peak.
        events.reserve(EventCount);
        for (int i = 0; i < EventCount; ++i) {
            const Inputs in = MakeInputs(i);
            auto evt = std::make_shared<ValidatedAnalyticsEvent>("level_finish");
            evt->AddIntParameter("level_number", in.Level, Rules::IntPostfixTypeLimit::ui8);
            evt->AddLongParameter("score", in.Score, Rules::LongPostfixTypeLimit::ui32);
            evt->AddStringParameter("skin", *in.Skin, Rules::StringPostfixTypeLimit::Pd8);
            evt->AddStringParameter("track", in.Place, Rules::StringPostfixTypeLimit::String);
            evt->AddBoolParameter("won", in.Won);
            evt->AddMoneyParameter("price", in.Price,
                                   AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_2);
            evt->AddTimeSpan("duration", vanta::TimeSpan::FromSeconds(in.Seconds));
            evt->AddDateParameter("finished", in.When, Rules::DateTimePostfixTypeLimit::DateTime);
            evt->AddIntArray("items", in.Items, Rules::IntPostfixTypeLimit::ui8);
            evt->AddStringArray("tags", in.Tags, Rules::StringArrayPostfixTypeLimit::arrpd8);
            evt->SetRequiredParamerters("Daxcarvella", "Android", "1.4.2");
            events.push_back(std::move(evt));
        }
        AnalyticsBatchMessages batches(events, BatchLimit);
        std::size_t bytes = 0;
        int messages = 0;
        // Each message is destroyed before the next is requested, so this loop holds one at a
        // time.
        while (auto message = batches.Next()) {
            bytes += message->Data.size();
            ++messages;
            benchmark::DoNotOptimize(message->Data.data());
        }
        ReportPeak(state, base, g_peak.load(), bytes, messages);
    }
}
BENCHMARK(BM_ValidatedEventsToBatches)->Unit(benchmark::kMillisecond);

// Baseline: the same keys and values as ordered JSON objects, dumped and split the same way.
void BM_Baseline_OrderedJsonToBatches(benchmark::State& state) {
    for (auto _ : state) {
        const long long base = g_bytes.load();
        ResetPeak();
        std::vector<nlohmann::ordered_json> events;
        events.reserve(EventCount);
        for (int i = 0; i < EventCount; ++i) {
            const Inputs in = MakeInputs(i);
            nlohmann::ordered_json evt;
            evt["type"] = "level_finish";
            evt["v"] = "2";
            evt["level_number/ui8"] = in.Level;
            evt["score/ui32"] = in.Score;
            evt["skin/pd8"] = *in.Skin;
            evt["track/s"] = in.Place;
            evt["won/b"] = in.Won ? "1" : "0";
            evt["price/m2"] = in.Price.ToFixedString(2);
            // The cast drops the fraction: 37.5 seconds is written as 37.
            evt["duration/ui64"] = static_cast<long long>(in.Seconds);
            evt["finished/datetime"] =
                std::to_string(korvane::tessel::utils::DateTimeExtensions::ToUnixTimestamp(in.When));
            evt["items/arrui8"] = in.Items;
            evt["tags/arrpd8"] = in.Tags;
            evt["project"] = "Daxcarvella";
            evt["version/pd16"] = "1.4.2";
            evt["env/pd32"] = "Android";
            events.push_back(std::move(evt));
        }
        std::size_t bytes = 0;
        int messages = 0;
        std::string message = "[";
        // The size the message will have once closed: one byte for the opening bracket, then each
        // text plus one for its comma or the closing bracket. Two texts of 300 bytes give 1 + 301
        // + 301 = 603.
        std::size_t used = 1;
        int count = 0;
        // Closes and counts the message but does not empty it; the caller starts the next one.
        auto flush = [&] {
            message += ']';
            bytes += message.size();
            ++messages;
            benchmark::DoNotOptimize(message.data());
        };
        for (const auto& evt : events) {
            std::string text = evt.dump();
            // A message of exactly BatchLimit bytes is still allowed. The count test lets an event
            // larger than the limit go out alone instead of flushing an empty message before it.
            if (count > 0 && used + text.size() + 1 > static_cast<std::size_t>(BatchLimit)) {
                flush();
                message = "[" + text;
                // Both brackets are counted here, which equals the starting 1 plus the text and
                // its one extra byte.
                used = text.size() + 2;
                count = 1;
                continue;
            }
            if (count > 0) {
                message += ',';
            }
            message += text;
            used += text.size() + 1;
            ++count;
        }
        // Sends the last, partly filled message; without events, nothing is written.
        if (count > 0) {
            flush();
        }
        ReportPeak(state, base, g_peak.load(), bytes, messages);
    }
}
BENCHMARK(BM_Baseline_OrderedJsonToBatches)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
