/*
 * Checks that the collector's HTTP server keeps its limits on body size, head size, header count,
 * connection time and connection count against clients that ignore them. Each test starts a server
 * on a free loopback port and talks to it over raw sockets, so that it controls every byte and can
 * leave a request unfinished. The handler records the bodies it receives, which shows whether a
 * refused request got past the limits. The slow clients run on threads of their own, which must be
 * told to stop before they are joined.
 */
#include "tools/collector/HttpServer.h"

#include "tests/tools/collector/RawClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using collector::HttpLimits;
using collector::HttpRequest;
using collector::HttpResponse;
using collector::HttpServer;
using collectortest::RawClient;
using namespace std::chrono_literals;
using ::testing::StartsWith;

// Answers every request with 200 and keeps the bodies it was given.
class EchoServer {
public:
    // The handler uses the mutex and the bodies from the server's threads, so both are declared
    // before the server and outlive it. Port 0 asks for a free port, and Bind returns the one
    // chosen.
    explicit EchoServer(HttpLimits limits)
        : _server(
              [this](const HttpRequest& request) {
                  std::lock_guard lock(_mutex);
                  _bodies.push_back(request.Body);
                  return HttpResponse::Text(200, "OK");
              },
              limits) {
        Port = _server.Bind("127.0.0.1", 0);
        _server.Start(2);
    }
    std::vector<std::string> Bodies() {
        std::lock_guard lock(_mutex);
        return _bodies;
    }
    int Port = 0;

private:
    std::mutex _mutex;
    std::vector<std::string> _bodies;
    HttpServer _server;
};

// Encodes a body in HTTP's chunked form, with sizes in hexadecimal: "abcde" in chunks of 4 becomes
// a chunk of size 4, one of size 1 and the closing chunk of size 0, while 4096 is written as 1000.
// The chunk size must not be 0, or the loop would not advance.
std::string Chunked(const std::string& body, std::size_t chunk) {
    std::string encoded;
    for (std::size_t at = 0; at < body.size(); at += chunk) {
        const std::string piece = body.substr(at, chunk);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        encoded += size + piece + "\r\n";
    }
    return encoded + "0\r\n\r\n";
}

// Receive returns when the server closes the connection or after five seconds, so the requests
// passed here ask for Connection: close.
std::string Exchange(int port, const std::string& request) {
    RawClient client(port);
    client.Send(request);
    return client.Receive(5s);
}

TEST(CollectorHttpServerTest, BodiesAreBoundedWhetherTheyComeChunkedOrWithALength) {
    HttpLimits limits;
    limits.MaxBodyBytes = 64 * 1024;
    EchoServer server(limits);
    const std::string post = "POST /event HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";

    const std::string fits(60 * 1024, 'a');
    EXPECT_THAT(Exchange(server.Port, post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(fits, 4096)),
                StartsWith("HTTP/1.1 200"));
    // Announces 1 MiB, sixteen times the bound, and sends none of it: the refusal has to come from
    // the length alone.
    EXPECT_THAT(Exchange(server.Port, post + "Content-Length: 1048576\r\n\r\n"), StartsWith("HTTP/1.1 413"));

    // Chunks past the bound: refused while they come, whether or not the refusal reaches the
    // sender before the connection goes.
    RawClient flood(server.Port);
    flood.Send(post + "Transfer-Encoding: chunked\r\n\r\n");
    const std::string chunk = Chunked(std::string(4096, 'b'), 4096);
    // Cuts off the five bytes of the closing chunk, leaving one chunk that can be repeated without
    // ending the body.
    const std::string oneChunk = chunk.substr(0, chunk.size() - 5);
    // Up to 256 chunks of 4 KiB make 1 MiB, and the 17th already passes the bound. Send returns
    // false once the connection is gone, which ends the loop early.
    for (int i = 0; i < 256 && flood.Send(oneChunk); ++i) {
    }
    const std::string answer = flood.Receive(5s);
    // An empty answer could also mean that the five seconds ran out; this tells a closed
    // connection from one left open.
    EXPECT_TRUE(flood.Closed());
    if (!answer.empty()) {
        EXPECT_THAT(answer, StartsWith("HTTP/1.1 413"));
    }
    ASSERT_EQ(server.Bodies().size(), 1u) << "only the body that fits was handed on";
    EXPECT_EQ(server.Bodies()[0], fits);
}

TEST(CollectorHttpServerTest, HeadersAreBoundedInNumberAndInSize) {
    EchoServer server(HttpLimits{});
    const auto withHeaders = [](int count, std::size_t valueSize) {
        std::string request = "GET /getconfig HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
        for (int i = 0; i < count; ++i) {
            request += "X-Header-" + std::to_string(i) + ": " + std::string(valueSize, 'v') + "\r\n";
        }
        return request + "\r\n";
    };
    const struct {
        int Count;
        std::size_t ValueSize;
        const char* Status;
    } cases[] = {
        {97, 1, "HTTP/1.1 200"},        // with Host and Connection, 99 lines
        {99, 1, "HTTP/1.1 431"},        // 101 lines
        {200000, 1, "HTTP/1.1 431"},    // the head passes its size first
        {1, 40 * 1024, "HTTP/1.1 431"}, // one line past the head's size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Count);
        // Unlike the flood of chunks above, an empty answer fails here: the refusal has to reach
        // the client even when the server stops reading before the whole head is sent.
        EXPECT_THAT(Exchange(server.Port, withHeaders(c.Count, c.ValueSize)), StartsWith(c.Status));
    }
}

// Sends a header line at an interval until told to stop, as a client holding the server up would.
class Trickle {
public:
    // The blank line that would end the head is not sent. The thread keeps a reference to the
    // flag, so the flag must outlive this object.
    Trickle(int port, const std::atomic<bool>& stop) : Client(port) {
        Client.Send("POST /event HTTP/1.1\r\nHost: x\r\n");
        _thread = std::thread([this, &stop] {
            while (!stop && Client.Send("X-Slow: 1\r\n")) {
                std::this_thread::sleep_for(50ms);
            }
        });
    }
    // Returns only once the flag is set or the server has closed the connection, as the loop has
    // no other way out.
    ~Trickle() { _thread.join(); }
    RawClient Client;

private:
    std::thread _thread;
};

TEST(CollectorHttpServerTest, ClientsSendingTheirHeadALineAtATimeHoldUpNobodyElse) {
    EchoServer server(HttpLimits{});
    std::atomic<bool> stop{false};
    // More of them than the server has threads.
    std::vector<std::unique_ptr<Trickle>> slow;
    // Sixteen unfinished heads against two threads: if each held a thread, the request below would
    // be left waiting.
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<Trickle>(server.Port, stop));
    }
    EXPECT_THAT(Exchange(server.Port, "GET /getconfig HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
                StartsWith("HTTP/1.1 200"));
    // Must come before the vector is destroyed, since each destructor joins its thread.
    stop = true;
}

TEST(CollectorHttpServerTest, SlowAndIdleConnectionsAreClosedAfterTheirTimeAndTheirNumberIsCapped) {
    HttpLimits limits;
    limits.HeadTimeout = 300ms;
    limits.MaxConnections = 2;
    EchoServer server(limits);
    std::atomic<bool> stop{false};
    Trickle slow(server.Port, stop);
    RawClient idle(server.Port);
    // Gives the server time to take both connections, yet stays well under the 300 ms limit, so
    // both places are still occupied when the third client arrives.
    std::this_thread::sleep_for(100ms);

    RawClient beyond(server.Port);
    EXPECT_EQ(beyond.Receive(2s), "");
    EXPECT_TRUE(beyond.Closed()) << "a connection past the cap is closed at once";

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(idle.Receive(5s), "");
    EXPECT_TRUE(idle.Closed());
    // What arrives is not checked, only that the connection closes. At a line every 50 ms, a time
    // limit that restarted with each line would not run out.
    slow.Client.Receive(5s);
    EXPECT_TRUE(slow.Client.Closed()) << "a head that keeps coming still has to end in time";
    // Shorter than a single Receive limit, so neither connection can have lasted until its client
    // gave up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);

    EXPECT_THAT(Exchange(server.Port, "GET /getconfig HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
                StartsWith("HTTP/1.1 200"))
        << "their places are free again";
    stop = true;
}

} // namespace
