// CPU per rendered frame in a window, for both painters of the window front: the main thread's
// and the whole process's (the GL driver's threads included), while the autopilot races level 1,
// against the same window showing an empty scene in the same run. Needs a display: ./dev bench
// runs it under Xvfb when there is none. The frames run back to back on the virtual clock; each
// measured frame ends with the buffer swap, which waits for the driver to finish drawing.
//
//   build/release/bench/window/bench_window
//   bench/window/report.py build/release/bench/window/bench_window   (the figures as ratios)
//
// Time is the process's CPU per frame; the counters main_ms and process_ms are per frame too.
#include "BenchGame.h"
#include "platform/backends/sdl/SdlFront.h"
#include "platform/core/ConsoleLog.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <iostream>
#include <string>

namespace {

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_WindowFrame(benchmark::State& state, vanta::FramePainterChoice painter, const std::string& caseName) {
    vanta::ConsoleLog::SetOutput(nullptr);
    vanta::SdlFront front("bench", 1080, 1920, painter);
    if ((painter == vanta::FramePainterChoice::Gl) != front.DrawsWithGl()) {
        state.SkipWithError("the GL painter did not start");
        return;
    }
    benchgame::Game game(caseName, &front);
    double main = 0, process = 0;
    for (auto _ : state) {
        game.ToRacingFrame();
        const double thread0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        game.Engine().Frame();
        const double spent = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
        main += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
        process += spent;
        state.SetIterationTime(spent);
        game.AfterFrame();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["main_ms"] = main * 1000 / frames;
    state.counters["process_ms"] = process * 1000 / frames;
    vanta::ConsoleLog::SetOutput(&std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    if (!vanta::SdlFront::DisplayAvailable()) {
        std::cerr << "bench_window: no display (run it under Xvfb, as ./dev bench does)\n";
        return 1;
    }
    const struct {
        const char* Name;
        vanta::FramePainterChoice Painter;
    } painters[] = {{"sdl", vanta::FramePainterChoice::Cpu}, {"gl", vanta::FramePainterChoice::Gl}};
    for (const auto& painter : painters) {
        for (const char* caseName : {"empty", "1"}) {
            benchmark::RegisterBenchmark(
                (std::string("BM_WindowFrame/") + painter.Name + "/" + caseName).c_str(), BM_WindowFrame,
                painter.Painter, std::string(caseName))
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
