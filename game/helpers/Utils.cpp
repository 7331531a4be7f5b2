/*
 * Walks a straight line over grid cells in whole-number steps and hands each cell to a callback.
 * The overload taking two points unpacks them for the coordinate version, which does the work.
 */
#include "Utils.h"

#include "platform/core/Errors.h"

#include <cstdlib>

namespace {
int Sign(int value) {
    return (value > 0) - (value < 0);
}
} // namespace

void Utils::SetLineBetweenTwoPoints(int x, int y, int x2, int y2,
                                    const std::function<void(int, int)>& handler) {
    if (!handler) {
        throw vanta::ArgumentNullError("handler");
    }
    const int w = x2 - x;
    const int h = y2 - y;
    const bool xMajor = std::abs(h) < std::abs(w);
    const int longest = xMajor ? std::abs(w) : std::abs(h);
    const int shortest = xMajor ? std::abs(h) : std::abs(w);
    const int stepX = xMajor ? Sign(w) : 0;
    const int stepY = xMajor ? 0 : Sign(h);
    // Starting at half the longer distance centres the sideways steps: from (0, 0) to (5, 2) it
    // starts at 2 and the cells are (0, 0), (1, 0), (2, 1), (3, 1), (4, 2), (5, 2).
    int numerator = longest / 2;
    for (int i = 0; i <= longest; ++i) {
        handler(x, y);
        numerator += shortest;
        if (numerator >= longest) {
            numerator -= longest;
            x += Sign(w);
            y += Sign(h);
        } else {
            x += stepX;
            y += stepY;
        }
    }
}

void Utils::SetLineBetweenTwoPoints(Vector2Int from, Vector2Int to,
                                    const std::function<void(int, int)>& handler) {
    SetLineBetweenTwoPoints(from.x, from.y, to.x, to.y, handler);
}
