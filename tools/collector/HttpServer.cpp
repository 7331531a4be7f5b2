/*
 * Runs an HTTP server on Boost.Asio and Beast in which a connection is a chain of asynchronous
 * steps: head, optional 100-continue, body, handler, answer, then the next head or a close. Accept
 * gives a new socket its own strand, so one connection's steps do not overlap though several
 * threads may run the same io_context. A pending step holds a shared pointer to its Connection,
 * which is destroyed once no step is left. The accept loop, the connections and the threads share
 * State. Bind must come before Start, which begins accepting on the acceptor that Bind creates.
 */
#include "tools/collector/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <strings.h>

#include <array>
#include <atomic>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace collector {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// Declared so that the context goes first: the connections it still holds end before what they use.
struct HttpServer::State {
    Handler OnRequest;
    HttpLimits Limits;
    // Accept raises this and a Connection's destructor lowers it, possibly on different threads,
    // hence the atomic.
    std::atomic<std::size_t> Open{0};
    net::io_context Io;
    std::optional<tcp::acceptor> Acceptor;
    // The wait before accepting again after a failed accept.
    std::optional<net::steady_timer> AcceptPause;
    std::vector<std::thread> Threads;
};

namespace {

// Set once before draining and not renewed by each read, so it bounds the whole drain.
constexpr std::chrono::seconds LingerTime{2};
constexpr std::size_t MaxDrainedBytes = 1024 * 1024;

bool IsExpectContinue(const http::request<http::string_body>& message) {
    const auto expect = message[http::field::expect];
    // The field's value is a view with no terminating zero, so its length is checked before the 12
    // characters are compared, in any case.
    return expect.size() == 12 && strncasecmp(expect.data(), "100-continue", 12) == 0;
}

// One connection: requests one after another, each read, answered and written within its limits.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, HttpServer::State& state) : _stream(std::move(socket)), _state(state) {}
    // Matches the increment Accept makes just before it creates the connection; the constructor
    // itself does not count.
    ~Connection() { --_state.Open; }

    // Separate from the constructor because shared_from_this() works only once a shared_ptr owns
    // the object. The dispatch puts the first step on the connection's strand, where the later
    // ones run too.
    void Start() {
        net::dispatch(_stream.get_executor(), [self = shared_from_this()] { self->ReadHead(); });
    }

private:
    const HttpLimits& Limits() const { return _state.Limits; }

    void ReadHead() {
        // A parser reads a single message, so each request gets a new one. The buffer is kept, as
        // it may already hold the start of the client's next request.
        _parser.emplace();
        _parser->header_limit(static_cast<std::uint32_t>(Limits().MaxHeaderBytes));
        _parser->body_limit(Limits().MaxBodyBytes);
        _stream.expires_after(Limits().HeadTimeout);
        http::async_read_header(
            _stream, _buffer, *_parser,
            [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHead(error); });
    }

    void OnHead(beast::error_code error) {
        if (error) {
            return Fail(error);
        }
        const auto& message = _parser->get();
        // Exactly MaxHeaderCount lines still pass: with the default of 100, the 101st is refused.
        if (static_cast<std::size_t>(std::distance(message.begin(), message.end())) >
            Limits().MaxHeaderCount) {
            return Refuse(431, "The request has more than " + std::to_string(Limits().MaxHeaderCount) +
                                   " header lines.");
        }
        // A request without a body is complete as soon as its head is, so there is nothing to wait
        // for.
        if (_parser->is_done()) {
            return Answer();
        }
        if (!IsExpectContinue(message)) {
            return ReadBody();
        }
        // Such a client holds its body back until it sees this interim answer. It is a member
        // because the message must outlive the asynchronous write.
        _continue.emplace(http::status::continue_, message.version());
        _stream.expires_after(Limits().WriteTimeout);
        http::async_write(_stream, *_continue,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) {
                                  return self->Close();
                              }
                              self->ReadBody();
                          });
    }

    void ReadBody() {
        // One deadline for the whole read: pieces that trickle in do not extend it.
        _stream.expires_after(Limits().BodyTimeout);
        http::async_read(_stream, _buffer, *_parser,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             if (error) {
                                 return self->Fail(error);
                             }
                             self->Answer();
                         });
    }

    // Sorts a failed read of the head or the body into an answer or a silent close. Exceeded
    // limits get their own status, other parser errors get 400, and everything else closes.
    void Fail(beast::error_code error) {
        if (error == http::error::body_limit) {
            return Refuse(413, "The request's body is larger than " + std::to_string(Limits().MaxBodyBytes) +
                                   " bytes.");
        }
        if (error == http::error::header_limit) {
            return Refuse(431, "The request's head is larger than " +
                                   std::to_string(Limits().MaxHeaderBytes) + " bytes.");
        }
        // Timed out (the stream is closed already), gone, or cut short: nobody to answer.
        const bool malformed =
            error.category() == http::make_error_code(http::error::bad_method).category() &&
            error != http::error::end_of_stream && error != http::error::partial_message;
        if (!malformed) {
            return Close();
        }
        Refuse(400, "The request cannot be read: " + error.message() + ".");
    }

    // Copies the parsed message into a HttpRequest and calls the handler on the current server
    // thread, which is busy until the handler returns.
    void Answer() {
        auto& message = _parser->get();
        HttpRequest request;
        request.Method = std::string(message.method_string());
        request.Target = std::string(message.target());
        for (const auto& field : message) {
            request.Headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        // Taking the body leaves the message's head intact, so version() and keep_alive() below
        // still hold.
        request.Body = std::move(message.body());
        HttpResponse response;
        try {
            response = _state.OnRequest(request);
        } catch (const std::exception& error) {
            // The exception's text goes to the error stream, while the client gets a fixed
            // sentence.
            std::cerr << "collector: " << request.Method << ' ' << request.Path()
                      << " failed: " << error.what() << std::endl;
            response = HttpResponse::Text(500, "The collector failed to handle the request.");
        }
        Send(std::move(response), message.version(), !message.keep_alive());
    }

    // Refused mid-request: what the client still sends is read and dropped for a while, so that
    // closing does not reset the connection before the client has read why.
    void Refuse(int status, std::string reason) {
        // Answers as HTTP/1.1 (11) and closes: with the rest of the request unread, the start of a
        // next one cannot be told.
        Send(HttpResponse::Text(status, std::move(reason)), 11, true, true);
    }

    // Writes the answer and then picks the next step: another request, an immediate close, or a
    // lingering one. The response is a member since it must stay in place until the write ends.
    void Send(HttpResponse answer, unsigned version, bool close, bool linger = false) {
        _response = {};
        _response.version(version);
        _response.result(static_cast<unsigned>(answer.Status));
        _response.set(http::field::content_type, answer.ContentType);
        for (const auto& [name, value] : answer.Headers) {
            // insert adds a line even when the name is there already, so a handler can send the
            // same header several times.
            _response.insert(name, value);
        }
        _response.body() = std::move(answer.Body);
        // What keep_alive writes depends on the version, which is therefore set earlier;
        // prepare_payload derives the length from the body, so it follows the body.
        _response.keep_alive(!close);
        _response.prepare_payload();
        _stream.expires_after(Limits().WriteTimeout);
        http::async_write(_stream, _response,
                          [self = shared_from_this(), close, linger](beast::error_code error, std::size_t) {
                              if (error || !close) {
                                  return error ? self->Close() : self->ReadHead();
                              }
                              if (!linger) {
                                  return self->Close();
                              }
                              beast::error_code ignored;
                              // Ends the sending side alone: the client sees that the answer is
                              // complete while its own bytes can still be read.
                              self->_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                              self->_stream.expires_after(LingerTime);
                              self->Drain();
                          });
    }

    // Reads into the same array over and over, discarding what came before. It ends when the
    // client closes, when the linger deadline passes, or when more than MaxDrainedBytes have
    // arrived.
    void Drain() {
        _stream.async_read_some(net::buffer(_drain),
                                [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                                    self->_drained += bytes;
                                    if (error || self->_drained > MaxDrainedBytes) {
                                        return self->Close();
                                    }
                                    self->Drain();
                                });
    }

    // Errors are ignored because the stream may be closed already. No step is started after this,
    // so the connection goes once the calling handler lets go of it.
    void Close() {
        beast::error_code ignored;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        _stream.close();
    }

    beast::tcp_stream _stream;
    HttpServer::State& _state;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::optional<http::response<http::empty_body>> _continue;
    http::response<http::string_body> _response;
    std::array<char, 16384> _drain;
    // Not reset anywhere, as a connection that drains takes no further request.
    std::size_t _drained = 0;
};

// Keeps one accept pending and starts the next from its completion, so the loop lives as long as a
// handler or the pause timer carries it on.
void Accept(HttpServer::State& state) {
    state.Acceptor->async_accept(net::make_strand(state.Io),
                                 [&state](beast::error_code error, tcp::socket socket) {
                                     if (error == net::error::operation_aborted) {
                                         return;
                                     }
                                     if (error) {
                                         // Out of descriptors, say: try again a little later rather than
                                         // spin.
                                         state.AcceptPause->expires_after(std::chrono::milliseconds(100));
                                         state.AcceptPause->async_wait([&state](beast::error_code waited) {
                                             if (!waited) {
                                                 Accept(state);
                                             }
                                         });
                                         return;
                                     }
                                     // Only this loop raises the count, so it cannot pass the
                                     // limit between the check and the increment. A socket beyond
                                     // the limit is closed when the handler returns and destroys
                                     // it.
                                     if (state.Open < state.Limits.MaxConnections) {
                                         ++state.Open;
                                         std::make_shared<Connection>(std::move(socket), state)->Start();
                                     }
                                     Accept(state);
                                 });
}

} // namespace

HttpServer::HttpServer(Handler handler, HttpLimits limits) : _state(std::make_shared<State>()) {
    _state->OnRequest = std::move(handler);
    _state->Limits = limits;
}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Bind(const std::string& address, int port) {
    beast::error_code error;
    const auto ip = net::ip::make_address(address, error);
    if (error) {
        throw std::runtime_error("'" + address + "' is not an IP address");
    }
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    auto& acceptor = _state->Acceptor.emplace(_state->Io);
    _state->AcceptPause.emplace(_state->Io);
    acceptor.open(endpoint.protocol(), error);
    // Each step runs only if the one before succeeded, so error still holds the first failure when
    // it is reported below.
    if (!error) {
        acceptor.set_option(net::socket_base::reuse_address(true), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(net::socket_base::max_listen_connections, error);
    }
    if (error) {
        _state->Acceptor.reset();
        throw std::runtime_error("cannot listen on " + address + " port " + std::to_string(port) + ": " +
                                 error.message());
    }
    // Asked of the socket rather than taken from the argument, because port 0 leaves the choice to
    // the system.
    return acceptor.local_endpoint().port();
}

void HttpServer::Start(int threads) {
    // Queued before the threads start, since run() returns at once when the context has no work.
    Accept(*_state);
    for (int i = 0; i < threads; ++i) {
        _state->Threads.emplace_back([state = _state.get()] { state->Io.run(); });
    }
}

// Lets running handlers finish and waits for them, so it must not be called from a handler: that
// thread would join itself. A repeated call finds no threads left to join.
void HttpServer::Stop() {
    _state->Io.stop();
    for (auto& thread : _state->Threads) {
        thread.join();
    }
    _state->Threads.clear();
}

} // namespace collector
