// The connections the listener has accepted and not yet answered or handed to a
// connection thread (waiting_connections.h).
#include "waiting_connections.h"

#include <algorithm>

#include "connection/serve_connection.h"

namespace talvex::net {

namespace {

bool is(HeadProgress progress, const WaitingConnection &c) {
    return c.progress == progress;
}

bool unfinished(const WaitingConnection &c) {
    return is(HeadProgress::arriving, c) && c.head.begun();
}

bool silent(const WaitingConnection &c) {
    return is(HeadProgress::arriving, c) && !c.head.begun();
}

// Reads more of the connection's head, noting once it is whole whether the
// peer sent more than it and whether it needs a connection thread.
void read_more(WaitingConnection &c) {
    c.progress = c.head.read_from(c.socket);
    if (!is(HeadProgress::whole, c)) return;
    c.sent_beyond_head = has_unread_bytes(c.socket);
    c.needs_thread = needs_connection_thread(c.head.bytes());
}

}  // namespace

WaitingConnection WaitingConnections::arrive(Socket socket, Endpoint peer, Clock::time_point now) {
    WaitingConnection arrived{std::move(socket), peer, now, {}};
    // A browser's head is usually in the socket before the listener takes
    // the connection.
    read_more(arrived);
    return arrived;
}

bool WaitingConnections::needs_place(const WaitingConnection &c) {
    return !silent(c) && !is(HeadProgress::gone, c);
}

void WaitingConnections::add(WaitingConnection connection) {
    if (is(HeadProgress::gone, connection)) return;  // closes its socket
    if (silent(connection) && silent_count() >= kMaxSilentConnections) {
        auto oldest = std::find_if(waiting_.begin(), waiting_.end(), silent);
        if (oldest != waiting_.end()) waiting_.erase(oldest);
    }
    waiting_.push_back(std::move(connection));
}

size_t WaitingConnections::places_taken() const {
    return waiting_.size() - silent_count();
}

size_t WaitingConnections::silent_count() const {
    return static_cast<size_t>(std::count_if(waiting_.begin(), waiting_.end(), silent));
}

void WaitingConnections::read_heads() {
    std::vector<pollfd> entries;
    poll_entries(entries, 0);
    if (entries.empty()) return;
    poll(entries.data(), entries.size(), 0);
    read_polled(entries, 0);
}

std::vector<WaitingConnection> WaitingConnections::take_too_long() {
    std::vector<WaitingConnection> taken;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (is(HeadProgress::too_long, *it)) {
            taken.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

bool WaitingConnections::drop_oldest_unfinished() {
    auto found = std::find_if(waiting_.begin(), waiting_.end(), unfinished);
    if (found == waiting_.end()) return false;
    waiting_.erase(found);  // closes its socket
    return true;
}

bool WaitingConnections::drop_oldest_idle() {
    auto found = std::find_if(waiting_.begin(), waiting_.end(), silent);
    if (found == waiting_.end()) return drop_oldest_unfinished();
    waiting_.erase(found);  // closes its socket
    return true;
}

std::vector<WaitingConnection> WaitingConnections::take_beyond_places() {
    std::vector<WaitingConnection> beyond;
    while (places_taken() > kMaxWaitingConnections && drop_oldest_unfinished()) {
    }
    for (auto it = waiting_.end(); places_taken() > kMaxWaitingConnections && it != waiting_.begin();) {
        --it;
        if (!is(HeadProgress::whole, *it)) continue;
        beyond.push_back(std::move(*it));
        it = waiting_.erase(it);
    }
    return beyond;
}

std::vector<WaitingConnection> WaitingConnections::take_expired(Clock::time_point now,
                                                                std::chrono::milliseconds limit) {
    std::vector<WaitingConnection> expired;
    // The list is in arrival order, so the expired ones are at its front.
    while (!waiting_.empty() && now - waiting_.front().since >= limit) {
        expired.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
    return expired;
}

void WaitingConnections::poll_entries(std::vector<pollfd> &entries, size_t fixed) const {
    entries.resize(fixed);
    for (const WaitingConnection &c : waiting_) {
        if (is(HeadProgress::arriving, c)) entries.push_back(pollfd{c.socket.fd(), POLLIN, 0});
    }
}

void WaitingConnections::read_polled(const std::vector<pollfd> &entries, size_t fixed) {
    size_t next = fixed;
    for (WaitingConnection &c : waiting_) {
        if (!is(HeadProgress::arriving, c)) continue;
        if (next >= entries.size()) break;
        // Bytes, an orderly close or an error: the read tells which.
        if (entries[next].revents != 0) read_more(c);
        ++next;
    }
    drop_gone();
}

void WaitingConnections::drop_gone() {
    // Erasing closes their sockets.
    std::erase_if(waiting_, [](const WaitingConnection &c) { return is(HeadProgress::gone, c); });
}

void WaitingConnections::close_all() {
    waiting_.clear();
}

}  // namespace talvex::net
