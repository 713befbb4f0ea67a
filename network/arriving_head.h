// The request head of a connection waiting in the listener, taken from its
// socket as it arrives. The listener reads every waiting connection's head
// itself, without waiting, and hands a connection to a request slot only once
// its head is whole: a head that trickles in, byte by byte, holds no slot and
// no thread, and a peer that closes or resets before its head is whole is
// let go at once.
#ifndef TALVEX_NETWORK_ARRIVING_HEAD_H
#define TALVEX_NETWORK_ARRIVING_HEAD_H

#include <cstdint>
#include <vector>

#include "platform/socket.h"

namespace talvex::net {

enum class HeadProgress {
    arriving,  // nothing yet, or part of the head
    whole,     // the head up to and including its blank line
    too_long,  // no blank line within the largest head
    gone,      // the peer closed or reset before the head was whole
};

class ArrivingHead {
public:
    // Takes what has arrived of the head without waiting, never a byte past
    // its blank line: a request body, a pipelined request or a WebSocket
    // client's early frames stay in the socket.
    HeadProgress read_from(const Socket &socket);

    // Whether any byte of the head has come.
    bool begun() const { return !bytes_.empty(); }

    // The head's bytes so far.
    const std::vector<uint8_t> &bytes() const { return bytes_; }

    // The head's bytes (the whole head once read_from said so), moved out.
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace talvex::net

#endif
