#include "connection/closing.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace talvex::net {

namespace {

// Reads and discards until the peer closes or a bound is reached; relies on
// the socket's receive time-out to look at the clock and the stop flag.
void discard_until_peer_closes(const Socket &socket, const std::atomic<bool> &stop) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGracefulCloseMs);
    std::array<uint8_t, 4096> buffer;
    size_t discarded = 0;
    while (discarded < kGracefulCloseBytes && std::chrono::steady_clock::now() < deadline &&
           !stop.load(std::memory_order_acquire)) {
        ReadResult got = read_some(socket, buffer.data(), std::min(buffer.size(), kGracefulCloseBytes - discarded));
        if (got.status == ReadStatus::timed_out) continue;
        if (got.status != ReadStatus::data) return;
        discarded += got.length;
    }
}

}  // namespace

void close_after_answer(Socket &socket, bool answer_written, const std::atomic<bool> &stop) {
    if (!answer_written) {
        reset_and_close(socket);
        return;
    }
    if (has_unread_bytes(socket)) {
        shutdown_send(socket);
        discard_until_peer_closes(socket, stop);
    }
    socket.close();
}

}  // namespace talvex::net
