/*
 * Maps a task status to a string literal, with a fallback for integers cast to the enum outside
 * its members.
 */
#include "sdk/tasks/ZeloTaskStatus.h"

namespace korvane::tessel::zelotasks {

const char* ToString(ZeloTaskStatus status) {
    switch (status) {
    case ZeloTaskStatus::Pending:
        return "Pending";
    case ZeloTaskStatus::Rejected:
        return "Rejected";
    case ZeloTaskStatus::Resolved:
        return "Resolved";
    }
    return "Unknown";
}

} // namespace korvane::tessel::zelotasks
