/*
 * Declares two ways to send a log, a structured entry or a ready byte body, both answering with a
 * task.
 */
#pragma once
// The entry point callers send remote log entries through.
#include "sdk/tasks/IZeloTask.h"
#include "sdk/vexil/LogEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane::tessel::vexil {

class IVexilManager {
public:
    virtual ~IVexilManager() = default;
    // No uid argument here: VexilManager takes it from the entry's own parameters.
    virtual zelotasks::IZeloTaskPtr<> Send(const LogEntry& entry) = 0;
    virtual zelotasks::IZeloTaskPtr<> Send(const std::vector<std::uint8_t>& logBody,
                                           const std::optional<std::string>& logType,
                                           const std::optional<std::string>& uid) = 0;
};

using IVexilManagerPtr = std::shared_ptr<IVexilManager>;

} // namespace korvane::tessel::vexil
