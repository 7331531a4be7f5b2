#pragma once
// Shared pieces of the HTTP tests: a driver pumped like the frame loop, sockets that never answer
// or refuse, and a log handler that keeps what the log manager hands it.
#include "tests/platform/net/LocalHttpServer.h"
#include "tests/platform/net/PollLoop.h"

#include "platform/net/WebRequestDriver.h"
#include "sdk/http/HttpRequest.h"
#include "sdk/logging/ILogHandler.h"
#include "sdk/logging/LogManager.h"
#include "sdk/tasks/IZeloTask.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace httptest {

using namespace korvane::tessel;

// Listening, it takes connections into its backlog and never answers; closed at once, it
// leaves a port where connections are refused.
class RawSocket {
public:
    explicit RawSocket(bool listening) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        if (listening) {
            ::listen(_fd, 8);
        } else {
            ::close(_fd);
            _fd = -1;
        }
    }
    ~RawSocket() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

private:
    int _fd = -1;
    int _port = 0;
};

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
