// The state a native client's handle and its worker thread share: the
// inbound queue of received messages, the outbound counters that bound what
// waits to be written, the ticket that tells which sends and received
// messages belong to the current session, and the flags and values the
// caller reads.
//
// The inbound queue changes only under its lock. Everything else is a
// single atomic value: each side reads it afresh at every decision, so the
// worker sees a change of the flags within one of its 25 ms steps. The
// status alone is written under a lock of its own by both sides, so that a
// worker decision taken before the caller's connect, disconnect or
// background entry never overwrites what that call made the status.
#ifndef TALVEX_NETWORK_CLIENT_CLIENT_STATE_H
#define TALVEX_NETWORK_CLIENT_CLIENT_STATE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace talvex::net {

inline constexpr size_t kClientMaxMessage = 65536;
inline constexpr size_t kInboundMaxMessages = 256;
inline constexpr size_t kInboundMaxBytes = 1048576;
inline constexpr uint64_t kOutboundMaxMessages = 256;
inline constexpr uint64_t kOutboundMaxBytes = 1048576;

// What the caller reads as the client's status.
enum ClientStatus : int32_t {
    kClientIdle = 0,
    kClientConnected = 1,
    kClientConnecting = 2,  // an attempt runs or the next one is due
    kClientRefused = -4,    // the room refused the client for good
};

// What the caller reads as the last error (and from a poll of an empty queue).
enum ClientError : int32_t {
    kClientNoError = 0,
    kClientBadCheckpoint = -1,
    kClientConnectionFailed = -2,  // an attempt failed or the session was lost
    kClientInboundFull = -3,       // a received message was dropped
    kClientRefusedForGood = -4,
};

enum class SendReservation { reserved, too_many };

struct SharedClientState {
    std::atomic<uint64_t> outbound_count{0};
    std::atomic<uint64_t> outbound_bytes{0};
    std::atomic<uint64_t> ticket{1};
    std::atomic<int32_t> status{kClientIdle};
    std::atomic<int32_t> last_error{kClientNoError};
    std::atomic<int32_t> resume_seat{-1};
    std::atomic<int32_t> last_sequence{0};
    std::atomic<bool> connect_requested{false};
    std::atomic<bool> background{false};
    std::atomic<bool> live{false};  // the worker holds an established session

    // True while the caller wants a session now: requested, not in background.
    bool wanted() const { return connect_requested.load() && !background.load(); }

    // Counts one message of `length` bytes against the outbound limits, or
    // leaves the counters as they were when it does not fit.
    SendReservation reserve_send(size_t length);
    // Gives a message's share back once it was written or dropped.
    void release_send(size_t length);

    // Appends a received message; false (and nothing appended) when the
    // queue would then hold more than its message or byte limit.
    bool append_inbound(std::vector<uint8_t> message);
    void clear_inbound();

    // The caller's side of a status change: moves the ticket on and makes
    // the status idle (disconnect, background entry).
    void leave_session_by_caller();
    // The caller's side of asking for a session now: connecting, unless a
    // session is already up.
    void want_session_by_caller();

    // The worker's side. An active status (connecting, connected, refused)
    // is published only while a session is still wanted under `for_ticket`;
    // idle only while none is wanted, and never over a refusal. True when it
    // was published.
    bool publish_status(int32_t value, uint64_t for_ticket);
    // After a lost session: connecting when one is still wanted, else idle.
    void settle_status_after_loss();

    // Takes the first waiting message into `buffer`: its length, -1 when it
    // is longer than `capacity` (it stays queued), or `last_error` when no
    // message waits.
    int32_t poll_inbound(uint8_t *buffer, size_t capacity);

private:
    std::mutex status_lock_;
    std::mutex inbound_lock_;
    std::deque<std::vector<uint8_t>> inbound_;
    size_t inbound_bytes_ = 0;
};

}  // namespace talvex::net

#endif
