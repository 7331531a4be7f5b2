#include "Errors.h"

namespace vanta {

// Out of line, so that the stack starts at the one frame it skips.
Error::Error(const std::string& message) : std::runtime_error(message), _trace(StackTrace::Capture(1)) {}

} // namespace vanta
