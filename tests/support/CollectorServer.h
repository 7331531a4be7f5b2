#pragma once
// A loopback collector for the clients that post to a service: it records every request and
// answers each with the next scripted status (200 once the script runs out), and a real HTTP
// connection pumped like the frame loop.
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"

#include "platform/net/WebRequestDriver.h"
#include "sdk/http/VantaHttpConnection.h"
#include "sdk/tasks/IZeloTask.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace httptest {

struct ScriptedAnswer {
    int Status = 200;
    std::string Body;
};

class CollectorServer {
public:
    explicit CollectorServer(const std::string& path) {
        _server.Server().Post(path, [this](const httplib::Request&, httplib::Response& response) {
            ScriptedAnswer answer;
            {
                std::lock_guard lock(_mutex);
                if (!_answers.empty()) {
                    answer = _answers.front();
                    _answers.pop_front();
                }
            }
            response.status = answer.Status;
            response.set_content(answer.Body, "text/plain");
        });
        _server.Start();
    }

    void Answer(int status, std::string body = {}) {
        std::lock_guard lock(_mutex);
        _answers.push_back({status, std::move(body)});
    }
    std::string Url(const std::string& path) const { return _server.Url(path); }
    std::vector<vanta::testing::SeenRequest> Seen() { return _server.Seen(); }

    // Pumps the connection until the task completes; false when it does not within the limit.
    template <typename T> bool Await(const korvane::tessel::zelotasks::IZeloTaskPtr<T>& task) {
        return _loop.Until(
            [&] { return task->Status() != korvane::tessel::zelotasks::ZeloTaskStatus::Pending; });
    }
    void PumpFor(std::chrono::milliseconds span) {
        _loop.Until([] { return false; }, span);
    }

private:
    vanta::testing::LocalHttpServer _server;
    vanta::WebRequestDriver _driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> _installed{_driver};
    vanta::testing::PollLoop _loop{_driver};
    std::mutex _mutex;
    std::deque<ScriptedAnswer> _answers;

public:
    // Declared last so it goes before the driver it sends through.
    std::shared_ptr<korvane::tessel::network::VantaHttpConnection> Connection =
        std::make_shared<korvane::tessel::network::VantaHttpConnection>();
};

} // namespace httptest
