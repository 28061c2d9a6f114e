// A listening socket on 127.0.0.1 that answers each connection with fixed
// bytes, on the caller's thread: the marker check calls answer() once its
// connection is made, before it sends its request, so no server thread or
// process is needed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace harvel::test {

class AnsweringSocket {
public:
    AnsweringSocket() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(listener_, 8) == 0 && ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~AnsweringSocket() {
        closeServer();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Update.txt"; }

    // Takes the connection waiting and sends it `size` bytes, then closes
    // the sending half.
    void answer(const char* bytes, std::size_t size) {
        closeServer();
        server_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (server_ < 0) return;
        for (std::size_t sent = 0; sent < size;) {
            const ssize_t n = ::send(server_, bytes + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        ::shutdown(server_, SHUT_WR);
    }

private:
    void closeServer() {
        if (server_ >= 0) ::close(server_);
        server_ = -1;
    }
    int listener_ = -1, server_ = -1;
    int port_ = 0;
};

}  // namespace harvel::test
