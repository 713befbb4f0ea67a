// Peers on the room's network that have no secret and mean harm, from one
// address, for the network tests, the desktop tests and the join benchmark:
// connections that send their request heads a byte at a time, opened again
// as the room closes them; connections that send a few bytes and then close
// or reset; peers that read their answers and never close; and peers that
// ask for a large file and never read it. Plain loopback sockets, no test
// framework.
#ifndef TALVEX_TESTS_NETWORK_HOSTILE_PEERS_H
#define TALVEX_TESTS_NETWORK_HOSTILE_PEERS_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace talvex::test {

// A connected loopback socket, or -1. Its connect gives up after a second,
// so a room that stopped accepting cannot hold the attacker. A receive
// buffer and a segment size, when given, are set before it connects.
inline int connect_loopback(uint16_t port, int receive_buffer = 0, int max_segment = 0) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (receive_buffer != 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    if (max_segment != 0) setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &max_segment, sizeof max_segment);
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

// The one thread that drives an attacker's connections, from start() until
// stop() or destruction.
class AttackLoop {
public:
    AttackLoop() = default;
    ~AttackLoop() { stop(); }
    AttackLoop(const AttackLoop &) = delete;
    AttackLoop &operator=(const AttackLoop &) = delete;

    template <typename Body>
    void start(Body body) {
        thread_ = std::thread(std::move(body));
    }
    void stop() {
        going_ = false;
        if (thread_.joinable()) thread_.join();
    }
    bool going() const { return going_.load(); }

private:
    std::atomic<bool> going_{true};
    std::thread thread_;
};

// `count` peers, each asking for the page with one byte beyond its request
// head, reading the answer to its end (the room's close) and then keeping
// that connection open for `hold` while its next request goes out at once.
// A connection the room resets or refuses is simply followed by the next.
// The connections held are bounded (the oldest is let go beyond four a
// peer), so the attacker cannot run the process out of descriptors. One
// thread drives them all until stop() or destruction.
class NeverClosingPeers {
public:
    NeverClosingPeers(uint16_t port, int count, std::chrono::milliseconds hold)
        : port_(port),
          hold_(hold),
          asking_(static_cast<size_t>(count), -1),
          received_(static_cast<size_t>(count), 0) {
        loop_.start([this] { run(); });
    }
    ~NeverClosingPeers() { stop(); }

    void stop() { loop_.stop(); }

    // Answers read to their end so far.
    uint64_t answers() const { return answers_.load(); }
    // Connections whose answer was read and that are held open now.
    int held() const { return held_count_.load(); }

private:
    struct Held {
        int fd;
        std::chrono::steady_clock::time_point until;
    };

    void ask(int &fd) {
        fd = connect_loopback(port_);
        if (fd < 0) return;
        static const std::string kRequest = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nX";
        if (send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(kRequest.size())) {
            close(fd);
            fd = -1;
        }
    }

    void hold(int &fd) {
        held_.push_back(Held{fd, std::chrono::steady_clock::now() + hold_});
        if (held_.size() > 4 * asking_.size()) {
            close(held_.front().fd);
            held_.pop_front();
        }
        held_count_ = static_cast<int>(held_.size());
        ++answers_;
        fd = -1;
    }

    void let_go_of_held() {
        const auto now = std::chrono::steady_clock::now();
        while (!held_.empty() && held_.front().until <= now) {
            close(held_.front().fd);
            held_.pop_front();
        }
        held_count_ = static_cast<int>(held_.size());
    }

    void run() {
        std::vector<pollfd> entries(asking_.size());
        char scratch[16384];
        while (loop_.going()) {
            let_go_of_held();
            for (size_t i = 0; i < asking_.size(); ++i) {
                if (asking_[i] < 0) {
                    ask(asking_[i]);
                    received_[i] = 0;
                }
                entries[i] = pollfd{asking_[i], POLLIN, 0};
            }
            if (poll(entries.data(), entries.size(), 5) <= 0) continue;
            for (size_t i = 0; i < asking_.size(); ++i) {
                if (entries[i].revents == 0) continue;
                const ssize_t n = recv(asking_[i], scratch, sizeof scratch, MSG_DONTWAIT);
                if (n > 0) {
                    received_[i] += static_cast<size_t>(n);
                } else if (n == 0 && received_[i] > 0) {
                    hold(asking_[i]);  // the whole answer and the room's close
                } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    close(asking_[i]);
                    asking_[i] = -1;
                }
            }
        }
        for (int fd : asking_) {
            if (fd >= 0) close(fd);
        }
        for (const Held &held : held_) close(held.fd);
        held_.clear();
        held_count_ = 0;
    }

    const uint16_t port_;
    const std::chrono::milliseconds hold_;
    std::vector<int> asking_;
    std::vector<size_t> received_;  // answer bytes read on each asking connection
    std::deque<Held> held_;
    std::atomic<uint64_t> answers_{0};
    std::atomic<int> held_count_{0};
    AttackLoop loop_;  // last: its thread uses every member above
};

// `count` peers, each asking for `target` on a receive buffer as small as the
// system allows (asked for 1 byte) with a LAN-sized segment and never reading
// a byte of the answer; one the room drops asks again at once. One thread
// drives them all until stop() or destruction.
class SlowReaders {
public:
    SlowReaders(uint16_t port, int count, std::string target)
        : port_(port), target_(std::move(target)), fds_(static_cast<size_t>(count), -1) {
        loop_.start([this] { run(); });
    }
    ~SlowReaders() { stop(); }

    void stop() { loop_.stop(); }

    // Connections whose answer has begun to arrive and that the room has not
    // dropped.
    int answers_begun() const { return begun_.load(); }
    // Connections the room dropped (its reset or close), each asked again.
    uint64_t dropped() const { return dropped_.load(); }

private:
    void ask(int &fd) {
        fd = connect_loopback(port_, 1, 1460);
        if (fd < 0) return;
        const std::string request = "GET " + target_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
            close(fd);
            fd = -1;
        }
    }

    void run() {
        std::vector<pollfd> entries(fds_.size());
        while (loop_.going()) {
            int begun = 0;
            for (size_t i = 0; i < fds_.size(); ++i) {
                if (fds_[i] < 0) ask(fds_[i]);
                int unread = 0;
                if (fds_[i] >= 0 && ioctl(fds_[i], FIONREAD, &unread) == 0 && unread > 0) ++begun;
                // Only the end of the stream or a reset is watched: the
                // answer's bytes stay unread.
                entries[i] = pollfd{fds_[i], POLLRDHUP, 0};
            }
            begun_ = begun;
            if (poll(entries.data(), entries.size(), 5) <= 0) continue;
            for (size_t i = 0; i < fds_.size(); ++i) {
                if (entries[i].revents == 0) continue;
                close(fds_[i]);
                fds_[i] = -1;
                ++dropped_;
            }
        }
        for (int fd : fds_) {
            if (fd >= 0) close(fd);
        }
        begun_ = 0;
    }

    const uint16_t port_;
    const std::string target_;
    std::vector<int> fds_;
    std::atomic<int> begun_{0};
    std::atomic<uint64_t> dropped_{0};
    AttackLoop loop_;  // last: its thread uses every member above
};

}  // namespace talvex::test

#endif
