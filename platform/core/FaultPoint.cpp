/*
 * Keeps one armed name and one countdown for the whole process, and kills the process when the
 * countdown reaches zero. Arming again replaces both.
 */
#include "FaultPoint.h"

#include "Errors.h"

#include <signal.h>

#include <charconv>

namespace vanta {

namespace {

std::string armedName;
int passesLeft = 0;

} // namespace

void FaultPoint::Arm(std::string name, int count) {
    if (name.empty() || count < 1) {
        throw ArgumentError("A fault point is a name and a count of passes from 1.", "name");
    }
    armedName = std::move(name);
    passesLeft = count;
}

void FaultPoint::Arm(std::string_view nameAndCount) {
    const std::size_t colon = nameAndCount.rfind(':');
    int count = 0;
    const char* end = nameAndCount.data() + nameAndCount.size();
    // A missing or overflowing number passes this check with count still 0, and the other Arm then
    // refuses it.
    if (colon == std::string_view::npos ||
        std::from_chars(nameAndCount.data() + colon + 1, end, count).ptr != end) {
        throw ArgumentError("A fault point is given as NAME:COUNT, not '" + std::string(nameAndCount) + "'.",
                            "nameAndCount");
    }
    Arm(std::string(nameAndCount.substr(0, colon)), count);
}

void FaultPoint::Pass(std::string_view name) {
    // The name is compared before the decrement, so passes of other points do not count.
    if (passesLeft > 0 && name == armedName && --passesLeft == 0) {
        ::raise(SIGKILL);
    }
}

} // namespace vanta
