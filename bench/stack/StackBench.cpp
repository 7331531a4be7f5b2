// What an error logged twenty calls deep costs: the message alone (the baseline), with the stack
// captured, and with it named as a forwarded entry names it (after the first naming, which reads
// the debug information once and is measured on its own).
#include "platform/core/ConsoleLog.h"
#include "platform/core/StackTrace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

[[gnu::noinline]] void Deep(int depth, const std::function<void()>& log) {
    if (depth == 0) {
        log();
        return;
    }
    Deep(depth - 1, log);
    benchmark::ClobberMemory();
}

const std::string Message = "Update configs failed reason:Timeout error:no answer";

void BM_LogErrorMessageOnly(benchmark::State& state) {
    vanta::ConsoleLog::SetOutput(nullptr);
    for (auto _ : state) {
        Deep(20, [] { vanta::ConsoleLog::Write(vanta::LogType::Error, Message, vanta::StackTrace()); });
    }
}
BENCHMARK(BM_LogErrorMessageOnly);

void BM_LogErrorWithItsStack(benchmark::State& state) {
    vanta::ConsoleLog::SetOutput(nullptr);
    for (auto _ : state) {
        Deep(20, [] { vanta::ConsoleLog::LogError(Message); });
    }
}
BENCHMARK(BM_LogErrorWithItsStack);

void BM_LogErrorWithItsStackNamed(benchmark::State& state) {
    vanta::ConsoleLog::SetOutput(nullptr);
    std::size_t named = 0;
    const auto read = vanta::ConsoleLog::LogMessageReceived() +=
        [&](const std::string&, const vanta::StackTrace& trace, vanta::LogType) {
            named += trace.ToString().size();
        };
    const auto start = std::chrono::steady_clock::now();
    Deep(20, [] { vanta::ConsoleLog::LogError(Message); });
    state.counters["first_naming_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
        Deep(20, [] { vanta::ConsoleLog::LogError(Message); });
    }
    vanta::ConsoleLog::LogMessageReceived() -= read;
    benchmark::DoNotOptimize(named);
}
BENCHMARK(BM_LogErrorWithItsStackNamed)->Unit(benchmark::kMicrosecond);

} // namespace
