// An answer the room has made, finished without ever waiting on its peer.
//
// A connection thread makes the answer (a file, "not found", a refused
// handshake) and writes what the socket takes at once; whatever is left
// waits only on the peer: the rest of the answer, for a peer that reads
// slowly or not at all, and then, when bytes from the peer are still unread
// (a request body, pipelined requests, a byte beyond the head), the peer's
// close. Closing at once would answer those bytes with a reset, and some
// network stacks then throw away the answer they already hold, so the
// sending side is shut down first and what arrives is read and discarded
// until the peer closes. Neither wait holds a request slot or a thread: the
// listener carries them on in its own poll loop (finishing_answers.h), each
// step without waiting, and each wait is bounded in time.
#ifndef TALVEX_NETWORK_CONNECTION_FINISHING_ANSWER_H
#define TALVEX_NETWORK_CONNECTION_FINISHING_ANSWER_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host_event_queue.h"
#include "platform/socket.h"

namespace talvex::net {

struct RoomServerState;

// Bounds on waiting for the peer to close after an answer.
inline constexpr int kGracefulCloseMs = 2000;
inline constexpr size_t kGracefulCloseBytes = 65536;

// The event the game is told once the answer is written, or given up.
struct AnswerEvent {
    HostEventKind kind;
    uint32_t connection_id;
    std::vector<uint8_t> data;
};

class FinishingAnswer {
public:
    using Clock = std::chrono::steady_clock;

    // `head` is sent first, then `body`, which must outlive the answer (the
    // bundle's bytes, which the room keeps while it runs). `limit` bounds
    // the whole answer's writing, counted from now.
    FinishingAnswer(Socket socket, Endpoint peer, std::string head, std::span<const uint8_t> body,
                    std::chrono::milliseconds limit, std::optional<AnswerEvent> event);

    enum class Wait { none, to_send, for_close };

    // Moves the answer on as far as it goes without waiting: sends what the
    // socket takes, posts the event once the answer is written (or given up),
    // then waits for the peer's close when it left bytes unread, and closes.
    // Returns what it waits on now; `none` once the connection is closed.
    Wait advance(RoomServerState &state);

    // Gives up at once: the event is posted if it was not, and the socket is
    // closed (with a reset when the answer was not written whole).
    void give_up(RoomServerState &state);

    // Whether its wait has run out of time.
    bool expired(Clock::time_point now) const { return now >= deadline_; }

    int fd() const { return socket_.fd(); }
    const Endpoint &peer() const { return peer_; }
    Wait waiting_on() const { return wait_; }
    // When it began to wait on its peer alone.
    Clock::time_point waiting_since() const { return since_; }
    void mark_handed_over(Clock::time_point now) { since_ = now; }

private:
    Wait send_rest(RoomServerState &state);
    Wait discard_until_closed();
    void post_event(RoomServerState &state);

    Socket socket_;
    Endpoint peer_;
    std::string head_;
    std::span<const uint8_t> body_;
    size_t sent_ = 0;  // of head and body together
    std::optional<AnswerEvent> event_;
    Wait wait_ = Wait::to_send;
    size_t discarded_ = 0;
    Clock::time_point since_;
    Clock::time_point deadline_;
};

// Moves the answer on once, on the connection thread that made it, and
// hands it to the listener when it must wait on its peer.
void finish_answer(RoomServerState &state, FinishingAnswer answer);

}  // namespace talvex::net

#endif
