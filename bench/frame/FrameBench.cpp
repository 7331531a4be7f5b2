// Cost of one frame of a running level, against an empty frame loop in the same run: the game
// assembled as the binary does, on the null front and the virtual clock. Cases: "empty" (an
// engine with an empty scene), the shipped levels "1", "2", "3", and "1x10", level 1 with ten
// times its items, generated at start-up, and "1+sound", level 1 with the sound mixed for an
// output that drops it (the effects, the engine and the race music playing), which against "1"
// is what mixing costs a frame.
//
// Only frames in which the car is racing are measured. The autopilot starts each race with a
// double tap and steers through the null front's scripted pointer, between measured frames, so
// that whole tracks are driven and items collected; the intro, the result screens and the
// autopilot's own work are left out of the Time column (timed by hand around the frame); the CPU
// column includes them.
//
// Time per frame (release build):
//   cmake --preset release -B build/framebench-rel
//   cmake --build build/framebench-rel --target bench_frame -j 4
//   build/framebench-rel/bench/frame/bench_frame
// Instructions per frame, counted only inside MeasuredFrame, for one case:
//   valgrind --tool=callgrind --toggle-collect='MeasuredFrame*' --callgrind-out-file=cg.out
//       build/framebench-rel/bench/frame/bench_frame --frames 1800 --level 1
//   (then Ir of "summary:" in cg.out divided by 1800; 1800 racing frames are about one whole race)
// Both for every case, with ratios against the empty loop:
//   bench/frame/report.py build/framebench-rel/bench/frame/bench_frame
#include "BenchGame.h"
#include "platform/core/ConsoleLog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// The one function callgrind counts; kept out of line so that it has a name to toggle on.
__attribute__((noinline)) void MeasuredFrame(vanta::Engine& engine) {
    engine.Frame();
}

namespace {

using benchgame::Game;
constexpr const char* Cases[] = {"empty", "1", "2", "3", "1x10", "1+sound"};

void BM_Frame(benchmark::State& state, const std::string& caseName) {
    vanta::ConsoleLog::SetOutput(nullptr);
    Game game(caseName);
    for (auto _ : state) {
        game.ToRacingFrame();
        const auto start = std::chrono::steady_clock::now();
        MeasuredFrame(game.Engine());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        game.AfterFrame();
    }
    vanta::ConsoleLog::SetOutput(&std::cerr);
}

// Runs the given number of measured frames without the benchmark's timing loop, for callgrind.
// The races' closing lines are echoed, to show that the car drove and collected.
int RunFrames(int frames, const std::string& caseName) {
    vanta::ConsoleLog::SetOutput(nullptr);
    const auto echo = vanta::ConsoleLog::LogMessageReceived() +=
        [](const std::string& message, const vanta::StackTrace&, vanta::LogType) {
            if (message.starts_with("Possible:")) {
                std::cout << message << '\n';
            }
        };
    {
        Game game(caseName);
        for (int i = 0; i < frames; ++i) {
            game.ToRacingFrame();
            MeasuredFrame(game.Engine());
            game.AfterFrame();
        }
    }
    vanta::ConsoleLog::LogMessageReceived() -= echo;
    std::cout << caseName << ": " << frames << " measured frames\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<int> frames;
    std::string level = "1";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--level" && i + 1 < argc) {
            level = argv[++i];
        }
    }
    if (frames) {
        if (*frames <= 0 || std::find(std::begin(Cases), std::end(Cases), level) == std::end(Cases)) {
            std::cerr
                << "usage: bench_frame [--frames N --level empty|1|2|3|1x10|1+sound] [benchmark options]\n";
            return 2;
        }
        return RunFrames(*frames, level);
    }
    for (const char* caseName : Cases) {
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + caseName).c_str(), BM_Frame,
                                     std::string(caseName))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
