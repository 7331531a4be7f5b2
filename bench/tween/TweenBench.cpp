// One frame of many running tweens against the least such a frame can cost: the same values
// eased and written through the same kind of setter by a plain loop.
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace vanta;

// One 60 Hz frame is about 0.0167 s, so a one-second leg of a tween lasts about 60 updates.
constexpr float Frame = 1.0f / 60.0f;

void BM_BaselineHandLoop(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    std::vector<std::function<void(float)>> setters;
    // Each setter keeps a reference to an element, which holds only while the vector is not
    // resized; that is why it gets its full size beforehand.
    for (auto& v : values) {
        setters.push_back([&v](float x) { v = x; });
    }
    double time = 0;
    for (auto _ : state) {
        time += Frame;
        // The wrap keeps t below 1, so 1.25 s becomes 0.25 and the curve restarts from zero, while
        // the tween benchmarks run back and forth.
        float t = static_cast<float>(std::fmod(time, 1.0));
        for (std::size_t i = 0; i < count; ++i) {
            setters[i](Easing::Evaluate(Ease::OutQuad, t) * 10.0f);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ManagerUpdateFloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenManager manager;
    ScopedInstall<TweenManager> scope(manager);
    std::vector<float> values(count);
    for (auto& v : values) {
        Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 10.0f, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        manager.Update(Frame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ManagerUpdateSequences(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenManager manager;
    ScopedInstall<TweenManager> scope(manager);
    std::vector<Vector3> positions(count);
    for (auto& p : positions) {
        auto get = [&p] { return p; };
        auto set = [&p](Vector3 v) { p = v; };
        auto sequence = Sequence::Create();
        sequence->Append(Tween::To(get, set, Vector3(1, 0, 0), 0.5f))
            .Append(Tween::To(get, set, Vector3(1, 1, 0), 0.5f))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        manager.Update(Frame);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BaselineHandLoop)->Arg(1000);
BENCHMARK(BM_ManagerUpdateFloatTweens)->Arg(1000);
BENCHMARK(BM_ManagerUpdateSequences)->Arg(1000);

} // namespace
