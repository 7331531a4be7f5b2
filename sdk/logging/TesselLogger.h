#pragma once
// A logger of the SDK itself: its tag carries the SDK's prefix, so NetLogger logs as "TesselNet".
#include "sdk/logging/Logger.h"

namespace korvane::tessel::logging {

template <typename TLoggerType> class TesselLogger : public Logger<TLoggerType> {
public:
    static constexpr std::string_view TagPrefix = "Tessel";

protected:
    std::string GenerateTag() override { return std::string(TagPrefix) + Logger<TLoggerType>::GenerateTag(); }
};

} // namespace korvane::tessel::logging
