#pragma once
// Shared pieces of the HTTP tests: a driver pumped like the frame loop, sockets that never answer
// or refuse, and a log handler that keeps what the log manager hands it.
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"
#include "tests/support/RawSocket.h"

#include "platform/net/WebRequestDriver.h"
#include "sdk/http/HttpRequest.h"
#include "sdk/logging/ILogHandler.h"
#include "sdk/logging/LogManager.h"
#include "sdk/tasks/IZeloTask.h"

#include <memory>
#include <string>
#include <vector>

namespace httptest {

using namespace korvane::tessel;

using vanta::testing::RawSocket;

struct LogLine {
    std::string Tag;
    logging::LogLevel Level;
    std::string Message;
};

class CapturingLogHandler : public logging::ILogHandler {
public:
    void Init() override {}
    void Uninit() override {}
    void Log(const std::string& tag, logging::LogLevel level, const std::string& message) override {
        Lines.push_back({tag, level, message});
    }
    std::vector<LogLine> Lines;
};

// Registers a capturing handler with the log manager for the scope's life.
class ScopedLogCapture {
public:
    ScopedLogCapture() { logging::LogManager::Instance().RegisterLogHandler(_handler); }
    ~ScopedLogCapture() { logging::LogManager::Instance().UnregisterLogHandler(_handler); }
    const std::vector<LogLine>& Lines() const { return _handler->Lines; }
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& line : _handler->Lines) {
            messages.push_back(line.Message);
        }
        return messages;
    }

private:
    std::shared_ptr<CapturingLogHandler> _handler = std::make_shared<CapturingLogHandler>();
};

inline network::HttpRequestPtr MakeRequest(const std::string& method, const std::string& url) {
    return std::make_shared<network::HttpRequest>(method, vanta::Uri(url));
}

template <typename T> bool IsPending(const zelotasks::IZeloTaskPtr<T>& task) {
    return task->Status() == zelotasks::ZeloTaskStatus::Pending;
}

} // namespace httptest
