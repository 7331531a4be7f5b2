#pragma once
// Random choices for the game, all drawn from the engine's shared generator so that a seeded
// run repeats.
#include "platform/core/Errors.h"
#include "platform/engine/Random.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

class RandomHelper {
public:
    // Draws r in [0, total weight) and returns the first item whose running weight exceeds r,
    // so items of weight 0 are never chosen while another has weight. Throws
    // InvalidOperationError "Element not found" when nothing qualifies (an empty list, all
    // weights 0), ArgumentOutOfRangeError when the weights add up past the int range.
    template <typename T>
    static T GetElementByWeight(const std::vector<std::pair<T, int>>& itemsWithProbability) {
        std::vector<int> weights;
        weights.reserve(itemsWithProbability.size());
        for (const auto& item : itemsWithProbability) {
            weights.push_back(item.second);
        }
        int index = Draw(weights, "itemsWithProbability");
        if (index < 0) {
            throw vanta::InvalidOperationError("Element not found");
        }
        return itemsWithProbability[static_cast<std::size_t>(index)].first;
    }

    // The same walk over bare weights; -1 when nothing qualifies.
    static int GetIndexByWeight(const std::vector<int>& probabilities);

    // Throws ArgumentOutOfRangeError "source is empty" for an empty sequence.
    template <std::ranges::forward_range Source>
    static std::ranges::range_value_t<Source> GetRandomElement(const Source& source) {
        auto count = std::ranges::distance(source);
        if (count == 0) {
            throw vanta::ArgumentOutOfRangeError("source", "source is empty");
        }
        auto at = std::ranges::begin(source);
        std::advance(at, vanta::Random::Range(0, static_cast<int>(count)));
        return *at;
    }

    // Swaps each position, from the first, with a random one at or after it.
    template <typename T> static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = vanta::Random::Range(i, count);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

private:
    static int Draw(const std::vector<int>& weights, const char* parameter);
};
