#pragma once
// Carries messages taken from the engine's console log into the log manager, under the tag "Vanta".
#include "sdk/logging/Logger.h"

namespace korvane::tessel::logging {

class VantaLogger : public Logger<VantaLogger> {};

} // namespace korvane::tessel::logging
