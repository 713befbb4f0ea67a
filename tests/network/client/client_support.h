// Helpers for the native client tests: an owning client handle, waiting for
// a condition, a scripted loopback server and a TCP relay that can cut the
// connections passing through it.
#ifndef TALVEX_TESTS_NETWORK_CLIENT_CLIENT_SUPPORT_H
#define TALVEX_TESTS_NETWORK_CLIENT_CLIENT_SUPPORT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "connection/websocket_codec.h"
#include "connection/websocket_handshake.h"
#include "talvex_network.h"

namespace talvex::test {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Lets a unique_ptr own the C handle: resetting it or leaving scope destroys the client.
// unique_ptr does not run the deleter on a null pointer, so a creation that returned null needs no
// special handling.
struct ClientDeleter {
    void operator()(TalvexNetworkClient *client) const { talvex_network_client_destroy(client); }
};
using ClientPtr = std::unique_ptr<TalvexNetworkClient, ClientDeleter>;

inline ClientPtr make_client(const std::string &link) {
    return ClientPtr(talvex_network_client_create(link.data(), link.size()));
}

inline std::string hex_secret(size_t digits, char digit = 'a') {
    return std::string(digits, digit);
}

// Puts the secret in the link's fragment. The default is 64 times 'a', which will do for the
// scripted servers, as their scripts do not look at it; a real room needs the link from
// join_link_of().
inline std::string link_to(uint16_t port, const std::string &secret = hex_secret(64)) {
    return "http://127.0.0.1:" + std::to_string(port) + "/#secret=" + secret;
}

// The room's own join link.
inline std::string join_link_of(TalvexNetworkHost *room) {
    char link[256];
    size_t length = 0;
    // A failed copy gives an empty string, so the error code itself does not reach the test.
    if (talvex_network_host_copy_join_url(room, link, sizeof link, &length) != 0) return {};
    return std::string(link, length);
}

// Runs `done` at least once, then about every 2 ms until it holds. A condition that sends or polls
// therefore repeats that call on each round, and must stop being false once the call has had its
// effect.
inline bool wait_until(const std::function<bool()> &done, std::chrono::milliseconds timeout = 5s) {
    auto deadline = Clock::now() + timeout;
    while (!done()) {
        // The deadline is looked at only after the condition has failed, so a condition that
        // becomes true during the last sleep still counts.
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

inline bool wait_for_status(TalvexNetworkClient *client, int32_t status, std::chrono::milliseconds timeout = 5s) {
    return wait_until([&] { return talvex_network_client_status(client) == status; }, timeout);
}

// Polls the client until a message arrives; nothing on time-out.
inline std::optional<std::string> next_message(TalvexNetworkClient *client, std::chrono::milliseconds timeout = 5s) {
    // As large as the longest message, so that poll has no reason to answer -1 and leave the
    // message queued.
    std::vector<uint8_t> buffer(TALVEX_NETWORK_MAX_MESSAGE);
    std::optional<std::string> message;
    wait_until(
        [&] {
            int32_t got = talvex_network_client_poll(client, buffer.data(), buffer.size());
            // Only a positive length ends the wait. 0 and the negative codes are passed over, so
            // an error reported meanwhile, such as -2 for a failed attempt, is lost here; a test
            // that wants to see it must call poll itself.
            if (got > 0) message = std::string(buffer.begin(), buffer.begin() + got);
            return got > 0;
        },
        timeout);
    return message;
}

// Passes on the client's code unchanged: the tests see 0 for a queued message, -2 when no
// connection is requested and -3 when the client's limits are full. The size goes along, so zero
// bytes inside the text are sent too.
inline int32_t send_text(TalvexNetworkClient *client, const std::string &text) {
    return talvex_network_client_send(client, reinterpret_cast<const uint8_t *>(text.data()), text.size());
}

inline int32_t host_send_text(TalvexNetworkHost *room, uint32_t id, const std::string &text) {
    return talvex_network_host_send(room, id, reinterpret_cast<const uint8_t *>(text.data()), text.size());
}

// A loopback listening socket; `port()` is where it listens.
class Listener {
public:
    Listener() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, which asks the system for a free one; getsockname() below reads back
        // which it chose. Tests can so run side by side without agreeing on ports.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        // The system completes up to about 16 connections before anyone accepts them, so a client
        // can be connected while a server thread is still busy with an earlier one.
        listen(fd_, 16);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { close(fd_); }
    // The destructor closes the descriptor, so a copy would close it twice.
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    uint16_t port() const { return port_; }

    // The next connection, or -1 after `timeout_ms`.
    int accept_within(int timeout_ms) const {
        pollfd p{fd_, POLLIN, 0};
        // A timeout of 0 only looks whether a connection is waiting, which is how TcpRelay uses
        // it. A failed poll also gives -1.
        if (poll(&p, 1, timeout_ms) <= 0) return -1;
        return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// A port nothing listens on (as long as no one else takes it meanwhile).
inline uint16_t closed_port() {
    Listener listener;
    // The number is read before the listener's destructor closes the socket and frees the port.
    return listener.port();
}

// Reads until the request head is complete; empty on time-out or close.
inline std::string read_head(int fd, int timeout_ms = 3000) {
    std::string head;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    // Searches everything received so far, so a blank line split between two reads is still found.
    while (head.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 20 ms so that the deadline is checked even when the peer sends
        // nothing.
        if (poll(&p, 1, 20) <= 0) continue;
        char buffer[4096];
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return {};
        head.append(buffer, static_cast<size_t>(got));
    }
    return head;
}

inline std::string header_value(const std::string &head, const std::string &name) {
    // The leading line break ties the name to the start of a line, so it cannot match the end of a
    // longer name or the request line. The match is case-sensitive and expects one space after the
    // colon.
    size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    // Skips the line break (2), the name, and the colon with its space (2): for "Upgrade" that is
    // 7 + 4 = 11 characters from the match to the value.
    at += name.size() + 4;
    return head.substr(at, head.find("\r\n", at) - at);
}

inline bool send_all(int fd, const std::string &bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into a false result instead of a SIGPIPE
    // that would end the test program. One call is made, and it counts only if it took every byte.
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// The 101 answer to a request head, choosing `protocol` (none when empty).
inline std::string switching_answer(const std::string &head, const std::string &protocol = "talvex-v1") {
    ws::AcceptKey accept{};
    // The accept value must be derived from the key in this very request, or the client refuses
    // the answer; a head without that header yields an empty key.
    ws::compute_accept_key(header_value(head, "Sec-WebSocket-Key"), accept);
    std::string answer =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        std::string(accept.data(), accept.size()) + "\r\n";
    if (!protocol.empty()) answer += "Sec-WebSocket-Protocol: " + protocol + "\r\n";
    return answer + "\r\n";
}

inline std::string server_frame(bool text, const std::string &payload) {
    // Sized for the largest server frame; only the `n` bytes the encoder wrote are returned.
    std::vector<uint8_t> frame(ws::kMaxServerFrameSize);
    size_t n =
        ws::encode_message(ws::Role::server, text,
                           std::span(reinterpret_cast<const uint8_t *>(payload.data()), payload.size()), {}, frame);
    return std::string(frame.begin(), frame.begin() + static_cast<long>(n));
}

// True when the peer closes within `timeout_ms` (whatever it sends first).
inline bool peer_closes_within(int fd, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buffer[4096];
        // An orderly close (0) and a reset (-1) both count as closing. Data is read and thrown
        // away, because unread bytes would hide the close behind them.
        if (recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
}

// A loopback server that takes one connection at a time and hands it to a
// script, recording when each connection was accepted.
class ScriptedServer {
public:
    using Script = std::function<void(int fd)>;

    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        // Started in the constructor's body, when all members exist, since the thread uses them at
        // once.
        thread_ = std::thread([this] { serve(); });
    }
    // Waits for a running script to return, so every script needs a time limit of its own, and
    // whatever it captures by reference must outlive the server.
    ~ScriptedServer() {
        stop_ = true;
        thread_.join();
    }

    uint16_t port() const { return listener_.port(); }

    std::vector<Clock::time_point> accepted() {
        // The list is copied under the lock because the server thread may be adding to it.
        std::lock_guard<std::mutex> lock(mutex_);
        return accepted_;
    }
    size_t count() { return accepted().size(); }

private:
    void serve() {
        while (!stop_) {
            // The short wait lets the loop notice `stop_` within about 10 ms when no one connects.
            int fd = listener_.accept_within(10);
            if (fd < 0) continue;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the script runs, so count() already includes a connection that
                // its script is still holding.
                accepted_.push_back(Clock::now());
            }
            script_(fd);
            // The server owns the descriptor: a script ends the connection by returning and must
            // not close it itself.
            close(fd);
        }
    }

    Listener listener_;
    Script script_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Clock::time_point> accepted_;
    std::thread thread_;
};

// Relays loopback TCP connections to `target_port`; drop_all() cuts every
// connection passing through, as a lost network would.
class TcpRelay {
public:
    explicit TcpRelay(uint16_t target_port) : target_port_(target_port) {
        thread_ = std::thread([this] { run(); });
    }
    ~TcpRelay() {
        stop_ = true;
        // `pairs_` has no lock, so its sockets may be closed here only after the relay thread has
        // ended.
        thread_.join();
        for (auto &[a, b] : pairs_) {
            close(a);
            close(b);
        }
    }

    uint16_t port() const { return listener_.port(); }
    // Only leaves a request; the cut happens on the relay thread's next pass, after this call has
    // returned. Tests therefore wait for its effect, such as a changed status.
    void drop_all() { drop_ = true; }

private:
    int connect_target() const {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(target_port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    void close_pair(size_t i) {
        shutdown(pairs_[i].first, SHUT_RDWR);
        shutdown(pairs_[i].second, SHUT_RDWR);
        close(pairs_[i].first);
        close(pairs_[i].second);
        // Moves later pairs down by one, which is why run() goes through the pairs from the last
        // to the first.
        pairs_.erase(pairs_.begin() + static_cast<long>(i));
    }

    // Moves what one side has to the other; false when the pair is over.
    static bool pump(int from, int to) {
        char buffer[65536];
        ssize_t got = recv(from, buffer, sizeof buffer, MSG_DONTWAIT);
        // 0 means this side has closed. EAGAIN or EWOULDBLOCK means there was nothing to read
        // after all, which leaves the pair alive.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        return got < 0 || send(to, buffer, static_cast<size_t>(got), MSG_NOSIGNAL) == got;
    }

    void run() {
        while (!stop_) {
            // Reads and clears the request in one step, so a drop asked for while the pairs are
            // being closed is kept for the next pass.
            if (drop_.exchange(false)) {
                while (!pairs_.empty()) close_pair(0);
            }
            int client = listener_.accept_within(0);
            if (client >= 0) {
                // Each accepted client gets its own connection to the target. If the target
                // refuses, the client is closed at once, as if the room were unreachable.
                int server = connect_target();
                if (server >= 0) {
                    pairs_.emplace_back(client, server);
                } else {
                    close(client);
                }
            }
            // Built anew on each pass because pairs come and go: pair i has its client side at 2i
            // and its target side at 2i + 1.
            std::vector<pollfd> waits;
            for (auto &[a, b] : pairs_) {
                waits.push_back({a, POLLIN, 0});
                waits.push_back({b, POLLIN, 0});
            }
            if (waits.empty()) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            // At most 2 ms, so that new connections, a drop and a stop are noticed while the pairs
            // are idle.
            poll(waits.data(), waits.size(), 2);
            for (size_t i = pairs_.size(); i-- > 0;) {
                // Any event leads to a read, hang-ups and errors included, since recv() then tells
                // whether the side is over. When the first direction fails, the second is no
                // longer tried.
                bool alive = (waits[2 * i].revents == 0 || pump(pairs_[i].first, pairs_[i].second)) &&
                             (waits[2 * i + 1].revents == 0 || pump(pairs_[i].second, pairs_[i].first));
                if (!alive) close_pair(i);
            }
        }
    }

    Listener listener_;
    uint16_t target_port_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> drop_{false};
    std::vector<std::pair<int, int>> pairs_;
    std::thread thread_;
};

}  // namespace talvex::test

#endif
