#pragma once
// A socket bound on 127.0.0.1. Listening, it accepts connections into its backlog and never
// answers; closed at once, it leaves a port where connections are refused.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace vanta::testing {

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
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

private:
    int _fd = -1;
    int _port = 0;
};

} // namespace vanta::testing
