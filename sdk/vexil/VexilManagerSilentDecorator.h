#pragma once
// A manager whose sends never fail: every error of the decorated one is dropped.
#include "sdk/vexil/IVexilManager.h"

namespace korvane::tessel::vexil {

class VexilManagerSilentDecorator : public IVexilManager {
public:
    // ArgumentNullError naming "vexil" when missing.
    explicit VexilManagerSilentDecorator(IVexilManagerPtr vexil);

    zelotasks::IZeloTaskPtr<> Send(const LogEntry& entry) override;
    zelotasks::IZeloTaskPtr<> Send(const std::vector<std::uint8_t>& logBody,
                                   const std::optional<std::string>& logType,
                                   const std::optional<std::string>& uid) override;

private:
    IVexilManagerPtr _vexil;
};

} // namespace korvane::tessel::vexil
