#pragma once
// Grid helpers.
#include "Vector2Int.h"

#include <functional>

class Utils {
public:
    // Calls handler(x, y) for every cell of the straight grid line from (x, y) to (x2, y2),
    // both ends included, in order from the start. Throws ArgumentNullError without a handler.
    static void SetLineBetweenTwoPoints(int x, int y, int x2, int y2,
                                        const std::function<void(int, int)>& handler);
    static void SetLineBetweenTwoPoints(Vector2Int from, Vector2Int to,
                                        const std::function<void(int, int)>& handler);
};
