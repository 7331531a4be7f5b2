// Task costs against plain callbacks, a minimal lazy coroutine task and futures with
// continuations, with heap allocations counted per operation. report.py prints the ratios.
#include "LazyTask.h"
#include "sdk/tasks/ZeloTasks.h"

#include "platform/core/Clock.h"
#include "platform/core/WorkQueue.h"

#include <benchmark/benchmark.h>
#include <boost/thread/future.hpp>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Measures the time and heap allocations of the task library's operations beside simpler ways to
// do similar work. A replaced global operator new adds to one process-wide counter; the benchmarks
// that report allocations read it before and after the measured step and divide the sum by the
// number of operations. The paired operations sit in a table, which main either registers as
// benchmarks or, with --count, uses to run one operation a given number of times without the
// benchmark loop.
std::atomic<long long> g_allocations{0};
}

// Serves the whole program, so allocations from other threads count too, and the default array
// form also ends here. A size of 0 becomes 1 because malloc(0) may return null, which would be
// taken for running out of memory. Relaxed order is enough, as the counter guards no other data.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// Replaced together with operator new, since memory from malloc has to go back through free. Frees
// are not counted.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace korvane::tessel::zelotasks;

namespace {

long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

// Called after the timing loop, when the iteration count is final and above zero: 3000 allocations
// over 1000 operations give 3.
void ReportAllocations(benchmark::State& state, long long allocations, long long operations) {
    state.counters["allocs_per_op"] = static_cast<double>(allocations) / static_cast<double>(operations);
}

// Baseline: a std::function built and called.
void BM_Baseline_StdFunctionCall(benchmark::State& state) {
    int counter = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = Allocations();
        std::function<void()> callback = [&counter] { ++counter; };
        // Makes the compiler treat the callback as used and possibly changed, so it cannot fold
        // the construction and the call into a plain increment.
        benchmark::DoNotOptimize(callback);
        callback();
        allocations += Allocations() - before;
    }
    benchmark::DoNotOptimize(counter);
    ReportAllocations(state, allocations, state.iterations());
}
BENCHMARK(BM_Baseline_StdFunctionCall);

// A pending task, one Then link on it, resolved.
void BM_ThenLinkResolved(benchmark::State& state) {
    int counter = 0;
    long long linkAllocations = 0;
    for (auto _ : state) {
        ZeloTaskCompletionSource<> source;
        // Read after the source is built, so the source's allocations stay out of the count,
        // though its construction is part of the measured time.
        const long long before = Allocations();
        auto link = source.Task()->Then([&counter] { ++counter; });
        source.Resolve();
        linkAllocations += Allocations() - before;
        benchmark::DoNotOptimize(link);
    }
    benchmark::DoNotOptimize(counter);
    ReportAllocations(state, linkAllocations, state.iterations());
}
BENCHMARK(BM_ThenLinkResolved);

// Done and Fail on a completed task: no allocation at all.
void BM_DoneFailOnCompletedTask(benchmark::State& state) {
    auto resolved = ZeloTasksUtilities::CompletedTask();
    auto rejected = ZeloTasksUtilities::CanceledTask();
    int counter = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = Allocations();
        resolved->Done([&counter] { ++counter; })->Fail([&counter](std::exception_ptr) { ++counter; });
        rejected->Done([&counter] { ++counter; })->Fail([&counter](std::exception_ptr) { ++counter; });
        allocations += Allocations() - before;
    }
    benchmark::DoNotOptimize(counter);
    // Each iteration attaches four callbacks, a Done and a Fail on each of two tasks, hence the 4.
    ReportAllocations(state, allocations, state.iterations() * 4);
}
BENCHMARK(BM_DoneFailOnCompletedTask);

// Baseline: a raw callback stored and later called.
void BM_Baseline_RawCallbackStoredAndCalled(benchmark::State& state) {
    int counter = 0;
    std::vector<std::function<void()>> pending;
    // With room for one reserved, and clear keeping the capacity, the vector itself never
    // allocates inside the loop.
    pending.reserve(1);
    for (auto _ : state) {
        pending.emplace_back([&counter] { ++counter; });
        pending.back()();
        pending.clear();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Baseline_RawCallbackStoredAndCalled);

// Taking the task by value gives the coroutine frame its own pointer, which keeps the task
// reachable while the coroutine is suspended.
IZeloTaskPtr<int> AwaitOnce(IZeloTaskPtr<int> task) {
    int value = co_await task;
    co_return value + 1;
}

// A coroutine awaiting a pending task, resumed by its resolve.
void BM_CoroutineAwaitPendingTask(benchmark::State& state) {
    long long methodAllocations = 0;
    for (auto _ : state) {
        ZeloTaskCompletionSource<int> source;
        const long long before = Allocations();
        auto method = AwaitOnce(source.ResultTask());
        source.SetValue(1);
        methodAllocations += Allocations() - before;
        benchmark::DoNotOptimize(method);
    }
    ReportAllocations(state, methodAllocations, state.iterations());
}
BENCHMARK(BM_CoroutineAwaitPendingTask);

// The frame holds only a reference to the vector, which must outlive the coroutine's last resume.
IZeloTaskPtr<int> AwaitMany(const std::vector<ZeloTaskCompletionSource<int>>& sources) {
    int sum = 0;
    for (const auto& source : sources) {
        sum += co_await source.ResultTask();
    }
    co_return sum;
}

// Suspensions after the first allocate nothing more: allocations per method for 16 suspensions.
void BM_CoroutineSixteenSuspensions(benchmark::State& state) {
    long long methodAllocations = 0;
    for (auto _ : state) {
        std::vector<ZeloTaskCompletionSource<int>> sources(16);
        const long long before = Allocations();
        auto method = AwaitMany(sources);
        // Resolving in the order of the awaits is what gives sixteen suspensions: each SetValue
        // lets the coroutine go on to the next source, which is still pending. In reverse order
        // the first await would resume last and find the others complete.
        for (auto& source : sources) {
            source.SetValue(1);
        }
        methodAllocations += Allocations() - before;
        benchmark::DoNotOptimize(method);
    }
    ReportAllocations(state, methodAllocations, state.iterations());
}
BENCHMARK(BM_CoroutineSixteenSuspensions);

// Baseline for WaitAll: 1 000 tasks resolved, each with one Done callback.
void BM_Baseline_Resolve1000TasksWithDone(benchmark::State& state) {
    int counter = 0;
    for (auto _ : state) {
        std::vector<ZeloTaskCompletionSource<>> sources(1000);
        for (auto& source : sources) {
            source.Task()->Done([&counter] { ++counter; });
        }
        for (auto& source : sources) {
            source.Resolve();
        }
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Baseline_Resolve1000TasksWithDone);

void BM_WaitAll1000(benchmark::State& state) {
    long long waitAllocations = 0;
    for (auto _ : state) {
        std::vector<ZeloTaskCompletionSource<>> sources(1000);
        std::vector<IZeloTaskPtr<>> tasks;
        tasks.reserve(sources.size());
        for (auto& source : sources) {
            tasks.push_back(source.Task());
        }
        const long long before = Allocations();
        auto all = ZeloTasksUtilities::WaitAll(tasks);
        for (auto& source : sources) {
            source.Resolve();
        }
        waitAllocations += Allocations() - before;
        benchmark::DoNotOptimize(all);
    }
    // Divided by iterations, so the figure is for one wait on 1000 tasks, not for one task.
    ReportAllocations(state, waitAllocations, state.iterations());
}
BENCHMARK(BM_WaitAll1000);

// A delay ticking through frames: allocations per frame once it runs.
void BM_DelayTickPerFrame(benchmark::State& state) {
    vanta::VirtualClock clock;
    vanta::FrameWorkQueue queue;
    vanta::ScopedInstall<vanta::IClock> scopedClock(clock);
    vanta::ScopedInstall<vanta::IWorkQueue> scopedQueue(queue);
    // Far longer than any run: at 16 ms a frame, ten years take about 19.7 billion frames, so the
    // delay stays pending throughout. The first Drain gets it going before counting starts.
    auto delay = ZeloTasksUtilities::Delay(vanta::TimeSpan::FromDays(3650));
    queue.Drain();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = Allocations();
        clock.Advance(vanta::TimeSpan::FromMilliseconds(16));
        queue.Drain();
        allocations += Allocations() - before;
    }
    ReportAllocations(state, allocations, state.iterations());
    // The disposed delay gets a last Drain while the clock and queue are still installed.
    delay->Dispose();
    queue.Drain();
}
BENCHMARK(BM_DelayTickPerFrame);

// The paired operations, each a function of its own so that callgrind can count it alone
// (`bench_tasks --count NAME N` calls one N times; report.py divides).
constexpr int NestingDepth = 1000;

// Nothing runs until Start; each co_await then transfers to the inner body, whose end transfers
// back. Depth 0 gives 0 and each level adds 1, so depth 1000 gives 1000.
bench::LazyTask<int> NestedLazy(int depth) {
    if (depth == 0) {
        co_return 0;
    }
    co_return co_await NestedLazy(depth - 1) + 1;
}

// A call runs its body at once, so the recursion reaches depth 0 on the native stack before the
// first await, and each await finds a finished task. A larger NestingDepth therefore needs more
// stack.
IZeloTaskPtr<int> Nested(int depth) {
    if (depth == 0) {
        co_return 0;
    }
    co_return co_await Nested(depth - 1) + 1;
}

// 1 000 nested awaits of tasks that complete synchronously.
[[gnu::noinline]] void LazyNestedAwaits() {
    auto outer = NestedLazy(NestingDepth);
    outer.Start();
    benchmark::DoNotOptimize(outer.Result());
}

[[gnu::noinline]] void NestedAwaits() {
    auto outer = Nested(NestingDepth);
    benchmark::DoNotOptimize(outer->Result());
}

bench::LazyTask<int> AwaitSignal(bench::LazySignal<int>& signal) {
    int value = co_await signal;
    co_return value + 1;
}

// The whole of an await on a pending task: completion source, coroutine, await, complete,
// resume, end.
[[gnu::noinline]] void LazyWholeAwait() {
    bench::LazySignal<int> signal;
    auto method = AwaitSignal(signal);
    // Runs the coroutine up to its await, which stores it as the signal's waiter. SetValue then
    // resumes it in place, so the result, 2, is ready on the next line. Without Start, SetValue
    // would find no waiter and Result would return the initial 0.
    method.Start();
    signal.SetValue(1);
    benchmark::DoNotOptimize(method.Result());
}

[[gnu::noinline]] void WholeAwait() {
    ZeloTaskCompletionSource<int> source;
    auto method = AwaitOnce(source.ResultTask());
    source.SetValue(1);
    benchmark::DoNotOptimize(method->Result());
}

// A continuation on a future that is already ready, run at once (launch::sync). A shared future
// keeps one ready state for every link, as a resolved task does.
int g_linksRun = 0;

// The ready future is made on the first call and kept, so later calls pay only for the link.
[[gnu::noinline]] void BoostThenOnReadyFuture() {
    static const boost::shared_future<void> ready = boost::make_ready_future().share();
    auto link = ready.then(boost::launch::sync, [](const boost::shared_future<void>&) { ++g_linksRun; });
    benchmark::DoNotOptimize(link);
}

[[gnu::noinline]] void ThenOnResolvedTask() {
    static const IZeloTaskPtr<> resolved = ZeloTasksUtilities::CompletedTask();
    auto link = resolved->Then([] { ++g_linksRun; });
    benchmark::DoNotOptimize(link);
}

struct Operation {
    const char* name;
    void (*run)();
};
// An entry here is all an operation needs to be available both as a benchmark and to --count.
constexpr Operation Operations[] = {
    {"LazyNestedAwaits", LazyNestedAwaits},
    {"NestedAwaits", NestedAwaits},
    {"LazyWholeAwait", LazyWholeAwait},
    {"WholeAwait", WholeAwait},
    {"BoostThenOnReadyFuture", BoostThenOnReadyFuture},
    {"ThenOnResolvedTask", ThenOnResolvedTask},
};

// The counted span is the whole call, including the destruction of the operation's locals.
void BM_Operation(benchmark::State& state, void (*run)()) {
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = Allocations();
        run();
        allocations += Allocations() - before;
    }
    ReportAllocations(state, allocations, state.iterations());
}

// The name must match the table exactly, without the BM_ prefix. Returns the process exit code: 0
// after running, 2 for an unknown name.
int CountOperation(std::string_view name, long long times) {
    for (const Operation& operation : Operations) {
        if (operation.name == name) {
            for (long long i = 0; i < times; ++i) {
                operation.run();
            }
            return 0;
        }
    }
    std::cerr << "no operation named " << name << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--count") {
        // atoll gives 0 for text that is not a number, so such input is refused together with zero
        // and negative counts.
        const long long times = std::atoll(argv[3]);
        if (times <= 0) {
            std::cerr << "usage: bench_tasks --count OPERATION TIMES\n";
            return 2;
        }
        return CountOperation(argv[2], times);
    }
    // Registration has to come before RunSpecifiedBenchmarks, which runs only what is registered
    // by then.
    for (const Operation& operation : Operations) {
        benchmark::RegisterBenchmark((std::string("BM_") + operation.name).c_str(), BM_Operation,
                                     operation.run);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
