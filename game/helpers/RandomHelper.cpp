#include "RandomHelper.h"

int RandomHelper::GetIndexByWeight(const std::vector<int>& probabilities) {
    return Draw(probabilities, "probabilities");
}

int RandomHelper::Draw(const std::vector<int>& weights, const char* parameter) {
    std::int64_t total = 0;
    for (int weight : weights) {
        total += weight;
    }
    // The draw takes an int bound; a larger sum would wrap and skew every choice.
    if (total > INT_MAX) {
        throw vanta::ArgumentOutOfRangeError(parameter, "The weights add up to more than 2147483647.");
    }
    const int r = total > 0 ? vanta::Random::Range(0, static_cast<int>(total)) : 0;
    std::int64_t running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > r) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
