#pragma once
#include "platform/core/ConsoleLog.h"
#include "platform/core/Event.h"
#include "sdk/vexil/IVexilManager.h"
#include "sdk/vexil/VexilConfig.h"
#include "sdk/vexil/VexilHttpBackend.h"

#include <string>
#include <utility>
#include <vector>

// Forwards the engine's errors, warnings and exceptions to the remote log service.
class VexilService {
public:
    static constexpr std::int32_t MaxLogSize = 2048000;

    // Over its own HTTP connection, a VantaHttpConnection unless one is given.
    explicit VexilService(korvane::tessel::vexil::HttpManagerPtr httpSender = nullptr);
    ~VexilService();
    VexilService(const VexilService&) = delete;
    VexilService& operator=(const VexilService&) = delete;

    // Also handed to the statistics sender.
    korvane::tessel::vexil::IVexilManagerPtr Vexil;

    // The handler of the engine's log messages: (text, stack trace, type).
    void ApplicationOnlogMessageReceived(const std::string& condition, const std::string& trace,
                                         vanta::LogType type);

    // The remote-log configuration of the game; the crash reports use it with a long log cut
    // rather than refused.
    static korvane::tessel::vexil::VexilConfigPtr MakeConfig(bool throwWhenLogTooLong = true,
                                                             std::int32_t maxLogSize = MaxLogSize);

    // The first non-empty line of a message; empty for a message without one.
    static std::string Title(const std::string& condition);

private:
    korvane::tessel::vexil::HttpManagerPtr _httpSender;
    // Sent with every entry, in this order; only "logtype" changes.
    std::vector<std::pair<std::string, std::string>> _additionalArgs;
    vanta::SubscriptionId _logSubscription = 0;
    bool _forwarding = false;
};
