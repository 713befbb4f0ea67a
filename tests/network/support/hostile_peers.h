// Peers on the room's network that have no secret and mean harm, from one
// address, for the network tests, the desktop tests and the join benchmark:
// connections that send their request heads a byte at a time, opened again
// as the room closes them, and connections that send a few bytes and then
// close or reset. Plain loopback sockets, no test framework.
#ifndef TALVEX_TESTS_NETWORK_HOSTILE_PEERS_H
#define TALVEX_TESTS_NETWORK_HOSTILE_PEERS_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace talvex::test {

// A connected loopback socket, or -1. Its connect gives up after a second,
// so a room that stopped accepting cannot hold the attacker.
inline int connect_loopback(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval limit{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Closes a socket with a reset rather than an orderly close.
inline void reset_socket(int fd) {
    linger abort_on_close{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    close(fd);
}

// Connects, sends `bytes` (maybe none) and closes, with a reset when `reset`.
inline bool connect_send_and_close(uint16_t port, const std::string &bytes, bool reset) {
    int fd = connect_loopback(port);
    if (fd < 0) return false;
    if (!bytes.empty()) send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (reset) {
        reset_socket(fd);
    } else {
        close(fd);
    }
    return true;
}

// `count` connections, each sending one more byte of a request head that
// never ends every `pace`; one the room closes is opened again at once. One
// thread drives them all until stop() or destruction.
class SlowHeads {
public:
    SlowHeads(uint16_t port, int count, std::chrono::milliseconds pace)
        : port_(port), pace_(pace), sockets_(static_cast<size_t>(count), Slow{}), thread_([this] { run(); }) {}
    ~SlowHeads() { stop(); }
    SlowHeads(const SlowHeads &) = delete;
    SlowHeads &operator=(const SlowHeads &) = delete;

    void stop() {
        going_ = false;
        if (thread_.joinable()) thread_.join();
    }

    // Connections open now that the room has not closed.
    int open() const { return open_.load(); }
    // Head bytes sent so far, over every connection.
    uint64_t bytes_sent() const { return bytes_sent_.load(); }
    // Connections the room closed and the attacker opened again.
    uint64_t reopened() const { return reopened_.load(); }

private:
    struct Slow {
        int fd = -1;
        size_t sent = 0;  // bytes of its head sent
    };

    // The head's bytes: a request line and one header that never ends (at
    // this pace far from the room's largest head).
    static char head_byte(size_t n) {
        static const std::string kStart = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        return n < kStart.size() ? kStart[n] : 'a';
    }

    void open_again(Slow &slow) {
        if (slow.fd >= 0) {
            close(slow.fd);
            --open_;
            ++reopened_;
        }
        slow = Slow{connect_loopback(port_), 0};
        if (slow.fd >= 0) ++open_;
    }

    void send_next_byte(Slow &slow) {
        const char byte = head_byte(slow.sent);
        if (send(slow.fd, &byte, 1, MSG_NOSIGNAL) == 1) {
            ++slow.sent;
            ++bytes_sent_;
        } else {
            open_again(slow);
        }
    }

    void run() {
        for (Slow &slow : sockets_) open_again(slow);
        auto next_bytes = std::chrono::steady_clock::now();
        std::vector<pollfd> entries(sockets_.size());
        while (going_) {
            if (std::chrono::steady_clock::now() >= next_bytes) {
                for (Slow &slow : sockets_) {
                    if (slow.fd < 0) open_again(slow);
                    if (slow.fd >= 0) send_next_byte(slow);
                }
                next_bytes += pace_;
            }
            // A connection the room closed reads as its end (or a reset).
            for (size_t i = 0; i < sockets_.size(); ++i) entries[i] = pollfd{sockets_[i].fd, POLLIN, 0};
            if (poll(entries.data(), entries.size(), 5) <= 0) continue;
            for (size_t i = 0; i < sockets_.size(); ++i) {
                if (entries[i].revents != 0) open_again(sockets_[i]);
            }
        }
        for (Slow &slow : sockets_) {
            if (slow.fd >= 0) close(slow.fd);
        }
        open_ = 0;
    }

    const uint16_t port_;
    const std::chrono::milliseconds pace_;
    std::vector<Slow> sockets_;
    std::atomic<bool> going_{true};
    std::atomic<int> open_{0};
    std::atomic<uint64_t> bytes_sent_{0};
    std::atomic<uint64_t> reopened_{0};
    std::thread thread_;
};

// `threads` threads, each connecting, sending the start of a request head
// and closing, every other time with a reset, as fast as it can, until stop()
// or destruction.
class ClosingChurn {
public:
    ClosingChurn(uint16_t port, int threads) {
        for (int t = 0; t < threads; ++t) {
            threads_.emplace_back([this, port] {
                for (uint64_t n = 0; going_; ++n) {
                    if (connect_send_and_close(port, "GET / HT", n % 2 == 1)) ++cycles_;
                }
            });
        }
    }
    ~ClosingChurn() { stop(); }
    ClosingChurn(const ClosingChurn &) = delete;
    ClosingChurn &operator=(const ClosingChurn &) = delete;

    void stop() {
        going_ = false;
        for (std::thread &thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }

    // Connections made and closed so far.
    uint64_t cycles() const { return cycles_.load(); }

private:
    std::atomic<bool> going_{true};
    std::atomic<uint64_t> cycles_{0};
    std::vector<std::thread> threads_;
};

}  // namespace talvex::test

#endif
