/*
 * Shuffles a range in place, settling one position per step from the back. The caller may supply
 * the draw; the other overload passes in a per-thread generator.
 */
#pragma once
// In-place Fisher-Yates shuffle.
#include <concepts>
#include <cstddef>
#include <random>
#include <ranges>
#include <utility>

namespace korvane::tessel::utils {

struct IListExtensions {
    // `randomRange(min, max)` draws an integer in [min, max), max excluded.
    template <std::ranges::random_access_range L, typename RandomRange>
    requires std::invocable<RandomRange&, int, int>
    static void Shuffle(L& list, RandomRange&& randomRange) {
        auto n = static_cast<int>(std::ranges::size(list));
        while (n > 1) {
            int k = static_cast<int>(randomRange(0, n));
            // n shrinks before the swap so that it indexes the last unsettled element. k may equal
            // n, which leaves that element where it is.
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    template <std::ranges::random_access_range L> static void Shuffle(L& list) {
        static thread_local std::mt19937 generator{std::random_device{}()};
        // The distribution includes both ends, hence max - 1.
        Shuffle(list,
                [](int min, int max) { return std::uniform_int_distribution<int>(min, max - 1)(generator); });
    }
};

} // namespace korvane::tessel::utils
