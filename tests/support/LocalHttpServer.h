#pragma once
// A real HTTP server on 127.0.0.1 for the web request tests, on a free port, serving from its
// own threads. Handlers that must hold a request open wait on Release().
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vanta::testing {

struct SeenRequest {
    std::string Method;
    std::string Path;
    std::string Body;
    httplib::Headers Headers;
    int RemotePort = 0;
    // The request line's target: path and query as sent.
    std::string Target;
};

class LocalHttpServer {
public:
    // A plain server, or a TLS one when given an httplib::SSLServer.
    explicit LocalHttpServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
                             std::string scheme = "http")
        : _server(std::move(server)), _scheme(std::move(scheme)) {
        _server->set_logger([this](const httplib::Request& request, const httplib::Response&) {
            std::lock_guard lock(_mutex);
            _seen.push_back({request.method, request.path, request.body, request.headers, request.remote_port,
                             request.target});
        });
    }
    ~LocalHttpServer() {
        Release();
        _server->stop();
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    httplib::Server& Server() { return *_server; }

    // Call after the handlers are registered.
    void Start() {
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        while (!_server->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string Url(const std::string& path) const {
        return _scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

    // Blocks a handler thread until Release() (or the server's end).
    void HoldUntilReleased() {
        std::unique_lock lock(_mutex);
        ++_held;
        _heldChanged.notify_all();
        _heldChanged.wait(lock, [this] { return _released; });
    }
    // How many handlers have started holding so far.
    int Held() {
        std::lock_guard lock(_mutex);
        return _held;
    }
    void Release() {
        std::lock_guard lock(_mutex);
        _released = true;
        _heldChanged.notify_all();
    }

    // Requests the server has answered (a request still held is not among them).
    std::vector<SeenRequest> Seen() {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::string _scheme;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _heldChanged;
    int _held = 0;
    bool _released = false;
    std::vector<SeenRequest> _seen;
};

} // namespace vanta::testing
