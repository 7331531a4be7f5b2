#pragma once
// Delivers one log body to the remote log service.
#include "sdk/tasks/IZeloTask.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane::tessel::vexil {

class IVexilBackend {
public:
    virtual ~IVexilBackend() = default;
    // The characters a text body is cleaned of.
    virtual std::vector<char32_t> GetFrobiddenSymbols() const = 0;
    // Empty project or body raise ArgumentError at once; send failures reject the task.
    virtual zelotasks::IZeloTaskPtr<> Send(const std::string& project, const std::string& logBody,
                                           const std::optional<std::string>& logType,
                                           const std::optional<std::string>& uid,
                                           const std::optional<std::string>& version) = 0;
    // The bytes as they are: nothing is removed, an over-long body is cut without regard to characters.
    virtual zelotasks::IZeloTaskPtr<> Send(const std::string& projectName,
                                           const std::vector<std::uint8_t>& logBody,
                                           const std::optional<std::string>& logType,
                                           const std::optional<std::string>& uid,
                                           const std::optional<std::string>& version) = 0;
};

using IVexilBackendPtr = std::shared_ptr<IVexilBackend>;

} // namespace korvane::tessel::vexil
