#pragma once
// An HTTP/1.1 server that bounds everything a client controls: the size of the head and of the
// body (chunked or not), the number of header lines, the time a request may take to arrive, and
// the number of connections open at once. Slow clients wait on timers, not on threads, so they
// hold up nobody else.
#include "tools/collector/HttpRequest.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace collector {

struct HttpLimits {
    std::size_t MaxBodyBytes = 8 * 1024 * 1024;
    std::size_t MaxHeaderBytes = 32 * 1024;
    std::size_t MaxHeaderCount = 100;
    // From the moment a connection waits for a request until its head has arrived: idle
    // keep-alive connections and heads sent a line at a time both end there.
    std::chrono::milliseconds HeadTimeout{10000};
    // For the whole body once the head is in.
    std::chrono::milliseconds BodyTimeout{60000};
    std::chrono::milliseconds WriteTimeout{30000};
    // Connections beyond these are closed as soon as they are accepted.
    std::size_t MaxConnections = 64;
};

class HttpServer {
public:
    // Called on a server thread for each complete request; an exception answers 500.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer(Handler handler, HttpLimits limits = {});
    // Stops when still running.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the address (an IP address) and port (0 picks a free one); returns the bound port.
    // Throws std::runtime_error with the reason.
    int Bind(const std::string& address, int port);
    // Serves on that many threads of its own until Stop().
    void Start(int threads);
    // Closes every connection and joins the threads.
    void Stop();

    // The listener, the connections' context and the threads, defined with them.
    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace collector
