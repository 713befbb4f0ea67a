// A blocking loopback TCP client for tests: connect, send, read to the end.
#ifndef TALVEX_TESTS_NETWORK_TCP_CLIENT_H
#define TALVEX_TESTS_NETWORK_TCP_CLIENT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace talvex::test {

// Set before connecting (0 = the system's default). A small receive buffer
// and segment size keep the server's kernel from buffering much for a client
// that never reads, so a modest answer is enough to stall the server's write.
struct TcpOptions {
    int receive_buffer = 0;
    int max_segment = 0;
};

inline constexpr TcpOptions kSlowReader{1024, 536};

// How a stream ended: the peer's orderly close (a read returned 0), a reset
// (a read failed), or not at all in the time given.
enum class StreamEnd { open, orderly, reset };

inline std::ostream &operator<<(std::ostream &out, StreamEnd end) {
    return out << (end == StreamEnd::open ? "open" : end == StreamEnd::orderly ? "orderly close" : "reset");
}

class TcpClient {
public:
    explicit TcpClient(uint16_t port, TcpOptions options = {}) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (options.receive_buffer != 0)
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &options.receive_buffer, sizeof options.receive_buffer);
        if (options.max_segment != 0)
            setsockopt(fd_, IPPROTO_TCP, TCP_MAXSEG, &options.max_segment, sizeof options.max_segment);
        connect_to(port);
    }
    // A socket made now and connected later (connect_to): a test that runs
    // the process out of descriptors makes it while there are some to spare.
    struct Unconnected {};
    explicit TcpClient(Unconnected) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~TcpClient() {
        if (fd_ >= 0) close(fd_);
    }
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    bool connected() const { return fd_ >= 0; }

    // Connects to the room on 127.0.0.1; on failure the socket is closed.
    bool connect_to(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(0x7F000001);
        if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) return true;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        return false;
    }

    bool send_text(const std::string &text) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // How long a test waits for the room's answer or its close: they come at
    // once on an idle machine, and the limit only bounds how long a failing
    // test takes on a loaded one.
    static constexpr std::chrono::seconds kAnswerWait{60};

    // Reads until the peer closes or `timeout` passes; `closed` tells which.
    std::string read_to_end(std::chrono::milliseconds timeout, bool *closed = nullptr) {
        StreamEnd end = StreamEnd::open;
        std::string out = read_to_end(timeout, end);
        if (closed) *closed = end != StreamEnd::open;
        return out;
    }

    std::string read_to_end(std::chrono::milliseconds timeout, StreamEnd &end) {
        std::string out;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        end = StreamEnd::open;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count());
            if (poll(&p, 1, left > 0 ? left : 0) <= 0) break;
            char buffer[4096];
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                end = n == 0 ? StreamEnd::orderly : StreamEnd::reset;
                break;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// The room's answer to every request it cannot serve.
inline const std::string kNotFoundAnswer =
    "HTTP/1.1 404 Not Found\r\n"
    "Content-Length: 10\r\n"
    "Connection: close\r\n"
    "Cache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "\r\n"
    "not found\n";

// True for the room's answer that serves a file.
inline bool served(const std::string &answer) {
    return answer.rfind("HTTP/1.1 200 OK\r\n", 0) == 0;
}

inline std::string get_request(const std::string &target, const std::string &method = "GET") {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

}  // namespace talvex::test

#endif
