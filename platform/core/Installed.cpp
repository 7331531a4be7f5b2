/*
 * Keeps the throw, and with it Errors.h, out of Installed.h.
 */
#include "Installed.h"

#include "Errors.h"

namespace vanta::detail {

void ThrowNotInstalled(const char* message) {
    throw InvalidOperationError(message);
}

} // namespace vanta::detail
