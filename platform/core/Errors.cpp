/*
 * Records the call stack while a FatalError is being constructed, keeping at most MaxFrames
 * addresses.
 */
#include "Errors.h"

#include <execinfo.h>

namespace vanta {

FatalError::FatalError(const std::string& message) : Error(message) {
    const int count = backtrace(_frames.data(), static_cast<int>(_frames.size()));
    _frameCount = count > 0 ? static_cast<std::size_t>(count) : 0;
}

} // namespace vanta
