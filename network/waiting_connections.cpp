#include "waiting_connections.h"

#include <algorithm>

namespace talvex::net {

void WaitingConnections::add(Socket socket, Endpoint peer, Clock::time_point now) {
    waiting_.push_back(WaitingConnection{std::move(socket), peer, now, false});
}

void WaitingConnections::look_for_begun() {
    std::vector<pollfd> entries;
    poll_entries(entries, 0);
    if (entries.empty()) return;
    poll(entries.data(), entries.size(), 0);
    mark_polled(entries, 0);
}

std::optional<WaitingConnection> WaitingConnections::take_oldest_begun() {
    auto found = std::find_if(waiting_.begin(), waiting_.end(), [](const WaitingConnection &c) { return c.begun; });
    if (found == waiting_.end()) return std::nullopt;
    WaitingConnection taken = std::move(*found);
    waiting_.erase(found);
    return taken;
}

bool WaitingConnections::drop_oldest_silent() {
    auto found = std::find_if(waiting_.begin(), waiting_.end(), [](const WaitingConnection &c) { return !c.begun; });
    if (found == waiting_.end()) return false;
    waiting_.erase(found);  // closes its socket
    return true;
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
        if (!c.begun) entries.push_back(pollfd{c.socket.fd(), POLLIN, 0});
    }
}

void WaitingConnections::mark_polled(const std::vector<pollfd> &entries, size_t fixed) {
    size_t next = fixed;
    for (WaitingConnection &c : waiting_) {
        if (c.begun) continue;
        if (next >= entries.size()) return;
        // Bytes, an orderly close or an error: a connection thread finds out
        // which and ends the connection as for any other peer.
        if (entries[next].revents != 0) c.begun = true;
        ++next;
    }
}

void WaitingConnections::close_all() {
    waiting_.clear();
}

}  // namespace talvex::net
