// A blocking loopback TCP client for tests: connect, send, read to the end.
#ifndef TALVEX_TESTS_NETWORK_TCP_CLIENT_H
#define TALVEX_TESTS_NETWORK_TCP_CLIENT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace talvex::test {

class TcpClient {
public:
    explicit TcpClient(uint16_t port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(0x7F000001);
        if (connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~TcpClient() {
        if (fd_ >= 0) close(fd_);
    }
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    bool connected() const { return fd_ >= 0; }

    bool send_text(const std::string &text) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads until the peer closes or `timeout` passes; `closed` tells which.
    std::string read_to_end(std::chrono::milliseconds timeout, bool *closed = nullptr) {
        std::string out;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        bool peer_closed = false;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count());
            if (poll(&p, 1, left > 0 ? left : 0) <= 0) break;
            char buffer[4096];
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                peer_closed = true;
                break;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        if (closed) *closed = peer_closed;
        return out;
    }

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

inline std::string get_request(const std::string &target, const std::string &method = "GET") {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

}  // namespace talvex::test

#endif
