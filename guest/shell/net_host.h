// The shell's only way to the room server: the runtime's guest network calls,
// behind a table that tests replace with a fake room (queued events, captured
// sends). Every call names the guest arrays by their state keys, as the
// runtime expects.
#pragma once

#include <cstdint>

namespace shell {

struct NetHostCalls {
    // One event into the fields array (kind, connection, length) and the
    // bytes array: 1 with an event, 0 without, negative on an error.
    int32_t (*poll)(uint32_t fields_key, int32_t fields_capacity, uint32_t bytes_key, int32_t bytes_capacity);
    // The first `length` elements of the byte array to a connection: 0 queued,
    // -2 refused by the room, -1 bad arguments.
    int32_t (*send)(int32_t connection, uint32_t bytes_key, int32_t length);
    // The room server's status (1 running, 0 none) and its bound port.
    int32_t (*status)(void);
    int32_t (*port)(void);
    // The IPv4 address phones open, a << 24 | b << 16 | c << 8 | d; 0 none.
    int32_t (*address)(void);
    // A random seed for a game's start, 1 or more; 0 or less when none could
    // be drawn.
    int32_t (*random_seed)(void);
    // The room no longer needs this connection's resume credential: its
    // phone, should it come back, is a newcomer. 1 forgotten, 0 kept (a
    // session holds it), -1 none.
    int32_t (*forget_resume)(int32_t connection);
};

// Routes the shell's network calls through `calls`; nullptr puts the
// runtime's back.
void net_host_use(const NetHostCalls *calls);
// The calls in use.
const NetHostCalls &net_host(void);

}  // namespace shell
