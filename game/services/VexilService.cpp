/*
 * Builds a remote log manager over one HTTP connection, then subscribes to the console log and
 * sends on the messages its handler lets through. The constructor prepares the arguments that go
 * with every entry, and the handler rewrites just the last of them. `_forwarding` is set while a
 * message is handed over, so logging from inside a send is ignored instead of recursing.
 */
#include "game/services/VexilService.h"

#include "game/services/StaticConfigs.h"
#include "game/services/UserIdUtils.h"
#include "platform/engine/Application.h"
#include "sdk/http/VantaHttpConnection.h"
#include "sdk/vexil/VexilConfig.h"
#include "sdk/vexil/VexilConsts.h"
#include "sdk/vexil/VexilManager.h"
#include "sdk/vexil/VexilManagerExtensions.h"

using namespace korvane::tessel;

namespace {

constexpr const char* LogTypeArgument = "logtype";
// The platform's newline string.
constexpr const char* NewLine = "\n";

} // namespace

VexilService::VexilService(vexil::HttpManagerPtr httpSender)
    : _httpSender(httpSender ? std::move(httpSender) : std::make_shared<network::VantaHttpConnection>()) {
    auto config = MakeConfig();
    auto backend = std::make_shared<vexil::VexilHttpBackend>(config, _httpSender);
    Vexil = std::make_shared<vexil::VexilManager>(config, backend);

    // "logtype" has to stay last, because the handler fills it in through back().
    _additionalArgs = {{"uid", UserIdUtils::UserId()},
                       {"build", vanta::Application::Version()},
                       {"platform", vanta::Application::Platform()},
                       {LogTypeArgument, ""}};

    // Subscribed last, since a message may arrive from here on and the handler needs both Vexil
    // and the arguments.
    _logSubscription = vanta::ConsoleLog::LogMessageReceived() +=
        [this](const std::string& condition, const std::string& trace, vanta::LogType type) {
            ApplicationOnlogMessageReceived(condition, trace, type);
        };
}

vexil::VexilConfigPtr VexilService::MakeConfig(bool throwWhenLogTooLong, std::int32_t maxLogSize) {
    return std::make_shared<const vexil::VexilConfig>(
        vexil::VexilConsts::ProductionEndpoint(), StaticConfigs::VexilProjectId, maxLogSize,
        /*includePackageVersions=*/false, throwWhenLogTooLong, std::nullopt);
}

VexilService::~VexilService() {
    // The handler captures this, so it must be gone before the members are.
    vanta::ConsoleLog::LogMessageReceived() -= _logSubscription;
}

void VexilService::ApplicationOnlogMessageReceived(const std::string& condition, const std::string& trace,
                                                   vanta::LogType type) {
    if (type != vanta::LogType::Error && type != vanta::LogType::Warning &&
        type != vanta::LogType::Exception) {
        return;
    }
    // A message logged while one is being handed over would be forwarded from inside its own send.
    if (_forwarding) {
        return;
    }
    _forwarding = true;
    try {
        _additionalArgs.back().second = vanta::LogTypeName(type);
        // Not awaited: delivery failures stay with the remote log client.
        vexil::VexilManagerExtensions::Send(*Vexil, Title(condition), condition + NewLine + trace,
                                            _additionalArgs);
    } catch (...) {
        // Whoever logged must never fail because its message could not be forwarded.
    }
    // Reached after a throw as well, since the catch swallows everything; otherwise one failure
    // would stop all later forwarding.
    _forwarding = false;
}

// For "\n\nDisk full\nat x" the start is 2 and the end 11, which gives "Disk full". A last line
// without a newline is taken to its end.
std::string VexilService::Title(const std::string& condition) {
    const std::size_t start = condition.find_first_not_of(NewLine);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = condition.find_first_of(NewLine, start);
    return condition.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
