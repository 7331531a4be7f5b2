/*
 * Checks shake tweens, which move a Vector3 through a list of random offsets around its start
 * value. Randomness comes from a seeded source passed in by the test, so runs repeat and the
 * generated points can be examined. The tests cover fading, snapping, looping and rejected
 * arguments, mostly by stepping the fixture and reading the variable that the tween writes.
 */
#include "TweenFixture.h"

#include "platform/core/Errors.h"
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vanta {
namespace {

using ShakeTweenTests = testing::TweenFixture;

// The engine sits behind a shared pointer, so copies of the returned function draw from one
// continuing series, while each call of Seeded starts a new one.
std::function<float()> Seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(*engine); };
}

TEST_F(ShakeTweenTests, FadesOutAndEndsOnTheStartValue) {
    const Vector3 start(100, 50, 0);
    Vector3 p = start;
    std::vector<float> distance;
    auto shake = Tween::Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 1.0f, Vector3(20, 20, 0), 10, 90,
                              false, true, Seeded(7));
    shake->OnUpdate([&] { distance.push_back(Vector3::Distance(p, start)); });
    Step(60);
    EXPECT_EQ(p, start);
    EXPECT_FALSE(shake->IsActive());

    ASSERT_EQ(distance.size(), 60u);
    // Compares the first quarter second with the last one: the largest distance must exceed 10
    // early on and stay below 6 at the end.
    float early = *std::max_element(distance.begin(), distance.begin() + 15);
    float late = *std::max_element(distance.begin() + 45, distance.end());
    EXPECT_GT(early, 10.0f);
    EXPECT_LT(late, 6.0f);
    ASSERT_EQ(shake->Points().size(), 10u);
    for (std::size_t i = 0; i + 1 < shake->Points().size(); ++i) {
        // The offsets shrink in equal parts: 20 for the first point, about 11.1 for the fifth and
        // 2.2 for the ninth. The loop leaves out the tenth, where the shake is back at its start.
        EXPECT_NEAR(shake->Points()[i].Magnitude(), 20.0f * (9 - i) / 9, 1e-3f) << i;
        EXPECT_EQ(shake->Points()[i].z, 0.0f); // no z strength: the shake stays in its plane
    }
}

TEST_F(ShakeTweenTests, WithoutRandomnessEveryShakeIsTheOppositeOfTheLast) {
    Vector3 p;
    auto shake = Tween::Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 0.5f, 10.0f, 10, 0, false, false,
                              Seeded(3));
    const auto& points = shake->Points();
    // Half a second at 10 shakes per second gives 5 points, as the full second in the test above
    // gives 10.
    ASSERT_EQ(points.size(), 5u);
    // The last point is left out because it is zero and not the opposite of the one before.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(points[i], -points[i - 1]), 0.0f, 1e-4f) << i;
    }
    EXPECT_EQ(points.back(), Vector3::Zero());
}

TEST_F(ShakeTweenTests, TheSameRandomSourceGivesTheSameShake) {
    Vector3 p;
    auto get = [&] { return p; };
    auto set = [&](Vector3 v) { p = v; };
    auto a = Tween::Shake(get, set, 2.0f, Vector3(1, 2, 3), 10, 90, false, true, Seeded(11));
    auto b = Tween::Shake(get, set, 2.0f, Vector3(1, 2, 3), 10, 90, false, true, Seeded(11));
    // A different seed must change the points, which shows that the passed source is really used.
    auto c = Tween::Shake(get, set, 2.0f, Vector3(1, 2, 3), 10, 90, false, true, Seeded(12));
    EXPECT_EQ(a->Points(), b->Points());
    EXPECT_NE(a->Points(), c->Points());
}

TEST_F(ShakeTweenTests, SnappingKeepsWholeNumbers) {
    Vector3 p(0.5f, 0.5f, 0);
    Tween::Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 1.0f, 7.3f, 10, 90, true, true, Seeded(5));
    for (int i = 0; i < 30; ++i) {
        Step(1);
        // The start value 0.5 and the strength 7.3 are not whole, so these equalities hold just
        // because the written values are rounded.
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

TEST_F(ShakeTweenTests, EndlessIncrementalShakeCirclesTheStartUntilKilledWithCompletion) {
    Vector3 p(3, 4, 0);
    std::vector<Vector3> atLoopEnds;
    bool completed = false;
    auto shake = Tween::Shake([&] { return p; }, [&](Vector3 v) { p = v; }, 5.0f, 20.0f, 10, 90, false, true,
                              Seeded(1));
    shake->SetLoops(-1, LoopType::Incremental)
        .OnStepComplete([&] { atLoopEnds.push_back(p); })
        .OnComplete([&] { completed = true; });
    // 960 steps of 1/60 s make 16 s: three whole loops of 5 s and one second of the fourth. Each
    // loop must end on the start value, so Incremental may not let the position drift.
    Step(60 * 16);
    EXPECT_EQ(atLoopEnds, (std::vector<Vector3>(3, Vector3(3, 4, 0))));
    EXPECT_NE(p, Vector3(3, 4, 0));
    EXPECT_TRUE(shake->IsPlaying());

    // An endless shake has no last loop to run to, yet completing it must return the value to the
    // start and still report completion.
    shake->Kill(true);
    EXPECT_EQ(p, Vector3(3, 4, 0));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(shake->IsActive());
}

TEST_F(ShakeTweenTests, BadArgumentsAreRejected) {
    Vector3 p;
    auto get = [&] { return p; };
    auto set = [&](Vector3 v) { p = v; };
    EXPECT_THROW(Tween::Shake(nullptr, set, 1.0f, 1.0f), ArgumentNullError);
    EXPECT_THROW(Tween::Shake(get, nullptr, 1.0f, 1.0f), ArgumentNullError);
    EXPECT_THROW(Tween::Shake(get, set, -1.0f, 1.0f), ArgumentOutOfRangeError);
    // The duration -1 and the zero in the fifth argument are out of range, while a null getter or
    // setter is reported as a missing argument.
    EXPECT_THROW(Tween::Shake(get, set, 1.0f, 1.0f, 0), ArgumentOutOfRangeError);
}

} // namespace
} // namespace vanta
