// The runtime's side of the network library: starting and stopping the room
// server with the guest bundle from the asset root, the join texts, and the
// functions through which the guest polls and sends session messages.
// Everything runs on the game thread; the runtime holds at most one room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct TalvexNetworkHost;  // the network library's room handle

inline constexpr size_t kGuestBundleLimit = 33554432;  // 32 MiB, accepted

// Reads <root>/network_guest.bundle and starts the room on every interface
// and any free port. The bound port; -1 no usable bundle, -2 already
// running, -3 the library refused the start.
int32_t runtime_net_start(void);

// Why the last start failed, as one line that says what to do (see
// room_start_failure.h); empty when it did not fail.
const char *runtime_net_start_failure(void);

// What a start goes through, replaceable so tests can stage each refusal:
// the library's start, the machine's IPv4 addresses (read only to explain a
// refused start; the library lists them itself) and the port asked for.
struct RoomStartSystem {
    TalvexNetworkHost *(*start_bind)(uint16_t port, uint32_t ipv4, const uint8_t *bundle, size_t bundle_len,
                                     uint16_t *out_port);
    std::optional<std::vector<uint32_t>> (*list_addresses)();
    uint16_t port;
};
// Null restores the library's start, the machine's adapters and port 0 (any
// free port).
void net_bridge_set_room_start(const RoomStartSystem *system);

// Stops the room when one runs.
void runtime_net_stop(void);

// The result of publishing the join link to a supervising process: < 0
// failed, 0 none is watching, > 0 published.
int32_t runtime_net_publish_supervision(void);

// Copy the join card or link into `buffer` with its NUL: the text's length;
// -1 no buffer, -3 no room (buffer emptied), or the library's refusal.
int32_t runtime_net_copy_join_card(char *buffer, size_t capacity);
int32_t runtime_net_copy_join_link(char *buffer, size_t capacity);

extern "C" {

// One host event into the guest arrays: kind, connection id and length into
// the fields array, one data byte per element into the bytes array. 1 with
// an event, 0 without, -1 refused (a too-long event is lost).
int32_t guest_net_host_poll(uint32_t fields_key, int32_t fields_capacity, uint32_t bytes_key, int32_t bytes_capacity);

// Sends the first `length` elements of the guest byte array to a phone:
// 0 queued, -2 refused by the room, -1 bad arguments.
int32_t guest_net_host_send(int32_t connection_id, uint32_t bytes_key, int32_t length);

// The room no longer needs this phone's resume credential (it holds no
// seat): 1 forgotten, 0 kept, -1 without a room server or a bad id.
int32_t guest_net_host_forget_resume(int32_t connection_id);

int32_t guest_net_host_port(void);
int32_t guest_net_host_status(void);
// The IPv4 address of the join card's address (http://a.b.c.d:port/, the
// page phones open, without the room secret) as a << 24 | b << 16 | c << 8
// | d; 0 without a room server.
int32_t guest_net_host_address(void);
int32_t guest_net_random_seed(void);

// The first `length` elements of a guest integer array as bytes; -1 (and
// nothing written) when an element lies outside 0..255.
int32_t aot_bytes_of_array(uint32_t key, int32_t length, uint8_t *buffer, int32_t capacity);

}  // extern "C"
