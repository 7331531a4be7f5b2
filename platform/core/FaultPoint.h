#pragma once
// Named places where a test can have the process killed on purpose, to see what a kill exactly
// there leaves behind (the kill tests arm one between the saves of the player's data). Nothing is
// armed unless the program arms it; passing an unarmed point costs one comparison.
#include <string>
#include <string_view>

namespace vanta {

class FaultPoint {
public:
    FaultPoint() = delete;

    // From now on the count-th pass (counted from 1) of the point `name` kills the process with
    // SIGKILL. ArgumentError for an empty name or a count below 1.
    static void Arm(std::string name, int count);
    // "NAME:COUNT", as Arm takes them; ArgumentError for another form.
    static void Arm(std::string_view nameAndCount);
    static void Pass(std::string_view name);
};

} // namespace vanta
