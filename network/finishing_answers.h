// The answers the listener finishes for their peers (connection/
// finishing_answer.h): the rest of an answer a peer reads slowly or not at
// all, and the wait for a peer that left bytes unread to close. Each costs
// only its socket and a place here, never a request slot or a thread, so
// peers that hold their connections keep no newcomer's request waiting.
//
// The places are bounded, and so is each wait. When the places run out, the
// connection that has waited longest on its peer gives way, taken from the
// address that holds the most places: a newcomer's answer is never the one
// that waits longest while a flood of them comes from one device.
#ifndef TALVEX_NETWORK_FINISHING_ANSWERS_H
#define TALVEX_NETWORK_FINISHING_ANSWERS_H

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "connection/finishing_answer.h"

namespace talvex::net {

struct RoomServerState;

// How many answers may wait on their peers at once.
inline constexpr size_t kMaxFinishingAnswers = 64;

class FinishingAnswers {
public:
    using Clock = std::chrono::steady_clock;

    // Takes the answers the connection threads have handed over.
    void take_handed(RoomServerState &state);

    // The poll entries of every answer, appended to `entries`; `advance_polled`
    // moves on those that are ready, reading the entries from `first`.
    void poll_entries(std::vector<pollfd> &entries) const;
    void advance_polled(RoomServerState &state, const std::vector<pollfd> &entries, size_t first);

    // Ends the waits that have run out of time.
    void expire(RoomServerState &state, Clock::time_point now);

    // Keeps an answer that waits on its peer; when every place is taken, the
    // one that has waited longest, from the address holding the most, gives
    // way.
    void add(RoomServerState &state, FinishingAnswer answer);

    // How many places each address holds (addresses holding none are not
    // listed).
    std::map<uint32_t, size_t> places_by_address() const;

    // Closes every connection without a word: the room is stopping.
    void close_all() { answers_.clear(); }

private:
    // The place that gives way when all are taken.
    std::vector<FinishingAnswer>::iterator longest_waiting_of_busiest_address();

    std::vector<FinishingAnswer> answers_;
};

}  // namespace talvex::net

#endif
