// The body of a connection thread, and which requests need one; the answer to a
// file request, which the listener gives without a thread.
#ifndef TALVEX_NETWORK_CONNECTION_SERVE_CONNECTION_H
#define TALVEX_NETWORK_CONNECTION_SERVE_CONNECTION_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "connection/finishing_answer.h"
#include "connection/request_slot.h"
#include "platform/socket.h"

namespace talvex::net {

struct RoomServerState;

inline constexpr int kConnectionReadTimeoutMs = 50;

// Whether a whole request head needs a connection thread: a WebSocket
// session (a GET upgrade on /session), or a target with a query, whose hash
// the room checks against the whole file's digest. Every other request is
// answered at once from the bundle, by answer_file_request, without a thread.
bool needs_connection_thread(const std::vector<uint8_t> &head);

// The file a request names, or the not-found answer, with the event the game
// is told once it is written (or given up); finished by the caller.
FinishingAnswer answer_file_request(Socket socket, const Endpoint &peer, RoomServerState &state,
                                    uint32_t connection_number, const std::vector<uint8_t> &head);

// The body of a connection thread, started once the listener has read the
// connection's whole request head (`head`, taken out of the socket) and
// found it needs one: runs the WebSocket handshake and session, or answers a
// request as the listener answers the others. Closes the socket before it
// returns, and leaves the request slot the listener counted for it (shared
// through `slot_state`) to the listener to give back once it has joined the
// thread; a session gives its slot back itself, once accepted.
void serve_connection(Socket socket, Endpoint peer, std::shared_ptr<RoomServerState> state, uint32_t connection_number,
                      std::vector<uint8_t> head, std::shared_ptr<std::atomic<SlotState>> slot_state);

}  // namespace talvex::net

#endif
