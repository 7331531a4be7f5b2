// Storing one statistics event in the resend queue with the queue holding a few events (the
// baseline) and at its limit, and reading the queue as a start does. The queue is one document
// in the store, so a change writes all of it; it is parsed only when the sender starts.
#include "game/services/StatsEventSender.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"
#include "tests/support/ScratchDirectory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using korvane::tessel::analyticssystem::ValidatedAnalyticsEvent;
using Rules = ValidatedAnalyticsEvent::Rules;
constexpr const char* Key = StatsEventSender::SAVED_NOTSENDED_STAT_EVENTS_KEY;

// A session event with the parameters the game gives every event.
std::shared_ptr<ValidatedAnalyticsEvent> SessionEvent() {
    auto event = std::make_shared<ValidatedAnalyticsEvent>("session_start");
    event->AddLongParameter("session_id", 12, Rules::LongPostfixTypeLimit::ui64);
    event->AddStringParameter("user_status", "online", Rules::StringPostfixTypeLimit::Pd8);
    event->SetRequiredParamerters("Daxcarvella", "Android", "1.0");
    event->SetUid("2d15de41ad475e723055998dc2fa8053");
    event->AddStringParameter("advertising_id", "empty", Rules::StringPostfixTypeLimit::String);
    event->AddStringParameter("payer", "0", Rules::StringPostfixTypeLimit::Pd8);
    event->SetVisits(12);
    event->AddStringParameter("last_played_level_name", "0", Rules::StringPostfixTypeLimit::Pd16);
    event->AddLongParameter("last_played_level_id", 0, Rules::LongPostfixTypeLimit::ui32);
    return event;
}

std::unique_ptr<StatsEventSender> NewSender() {
    return std::make_unique<StatsEventSender>(
        std::vector<korvane::tessel::analyticssystem::CommonEventParameter>{}, nullptr,
        vanta::CancellationToken(), StatsEventSender::Options{nullptr, false});
}

// A store on disk whose queue holds `stored` copies of the event.
struct Fixture {
    explicit Fixture(std::size_t stored)
        : Store(vanta::KeyValueStore::Open(Directory.Path())), Prefs(*Store) {
        NewSender()->AddNotSendedEntry(*Event);
        const std::string one = Store->GetString(Key);
        const std::string entry = one.substr(std::string(R"({"Events":[)").size(),
                                             one.size() - std::string(R"({"Events":[]})").size());
        Text = R"({"Events":[)";
        for (std::size_t i = 0; i < stored; ++i) {
            Text += (i ? "," : "") + entry;
        }
        Text += "]}";
        Store->SetString(Key, Text);
        Store->Flush();
    }
    testsupport::ScratchDirectory Directory{"bench_services"};
    std::unique_ptr<vanta::KeyValueStore> Store;
    vanta::ScopedInstall<vanta::KeyValueStore> Prefs;
    std::shared_ptr<ValidatedAnalyticsEvent> Event = SessionEvent();
    std::string Text;
};

void BM_StoreOneEvent(benchmark::State& state) {
    Fixture fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Store->SetString(Key, fixture.Text);
        auto sender = NewSender();
        state.ResumeTiming();
        sender->AddNotSendedEntry(*fixture.Event);
        state.PauseTiming();
        sender.reset();
        state.ResumeTiming();
    }
    state.counters["queue_bytes"] = static_cast<double>(fixture.Text.size());
}
BENCHMARK(BM_StoreOneEvent)
    ->Arg(10)
    ->Arg(StatsEventSender::MaxStoredEvents - 1)
    ->Unit(benchmark::kMillisecond);

void BM_ReadQueue(benchmark::State& state) {
    Fixture fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(StatsEventSender::ReadQueue());
    }
}
BENCHMARK(BM_ReadQueue)->Arg(10)->Arg(StatsEventSender::MaxStoredEvents)->Unit(benchmark::kMillisecond);

} // namespace
