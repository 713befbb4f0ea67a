// The network pump: the guest serves the room from its tick. Room-server
// events are polled one after another until none is waiting, at most
// kNetEventsPerTick a tick; a phone's join or command is checked,
// applied and answered at once with a response and the sender's snapshot;
// at the end of the tick every other seat behind the session revision is
// sent its view. A closed connection leaves its seat disconnected. In
// local-only mode (practice) the network is ignored.
//
// Outcomes kept in `network_session_last_result`: 0 no event, 1 handled,
// 2 ignored, refused or failed, 3 a connection close handled.
#pragma once

#include <cstdint>

namespace shell {

// Room-server event kinds.
inline constexpr int32_t kNetEventConnected = 1;
inline constexpr int32_t kNetEventFileServed = 2;
inline constexpr int32_t kNetEventMessage = 3;
inline constexpr int32_t kNetEventDisconnected = 4;

// Every network_session_* value back to its reset value (no bindings, every
// seat's snapshot and end-of-game revisions -1).
void net_reset_session(void);

// The room server's status and bound port as the runtime reports them: the
// library's host status (1 running), or 0 and port 0 without a server.
int32_t net_host_status(void);
int32_t net_host_port(void);
// The IPv4 address phones open (a << 24 | b << 16 | c << 8 | d); 0 none.
int32_t net_host_address(void);

// The most events one tick handles. Phones at play send far fewer; a queue
// backed up by a phone that floods the room (at most its share, 32 events,
// ahead of any other phone's) is worked off within a few ticks, while a
// tick's work stays bounded.
inline constexpr int32_t kNetEventsPerTick = 16;

// Polls and handles at most one room-server event; the outcome.
int32_t net_poll_event(void);
// A tick's serving of the room: handles events while the room server has
// them, up to kNetEventsPerTick. The outcome of the last event handled (kept
// in network_session_last_result), or 0 when none was waiting.
int32_t net_pump_events(void);
// Handles a closed connection: 3 when its seat was let go, 2 otherwise.
int32_t net_connection_closed(int32_t connection);

// Decides on the decoded envelope from this connection: 1 accepted (its
// response staged in the outbound bytes), 2 ignored.
int32_t net_accept_envelope(int32_t connection);
// Stages and encodes a response for the seat: 1 encoded, 0 not.
int32_t net_build_response(int32_t connection, int32_t seat, int32_t sequence, int32_t result);
// Sends the outbound bytes to the connection: 1 queued, 0 not.
int32_t net_send_outbound(int32_t connection);

// Binds a connection to a seat: 0 for a seat outside 0..7 or a connection
// below 1, else 1.
int32_t net_bind_connection_seat(int32_t connection, int32_t seat);
// The lowest seat bound to the connection, or -1.
int32_t net_seat_of_connection(int32_t connection);
// 1 for command kinds 1..20.
int32_t command_kind_valid(int32_t kind);
// A payload word as a command kind: 1..20 unchanged, anything else 0.
int32_t command_kind_from_wire(int32_t word);

// Sends the seat its snapshot chunks, then the end-of-game flow's terminal
// chunks when the flow is newer than the seat has: 1 when all went out.
int32_t net_send_seat_update(int32_t connection, int32_t seat);
// The seat's last sent snapshot revision becomes the session revision.
void net_mark_seat_sent(int32_t seat);
// 1 when the seat is bound, connected and behind the session revision.
int32_t net_seat_needs_update(int32_t seat);
// 1 when no seat needs an update.
int32_t net_all_seats_current(void);
// When every seat is current the broadcast revision catches up: 1, else 0.
int32_t net_finish_broadcast(void);
// Every seat gets its view again at the next broadcast.
void net_broadcast_reset(void);
// Sends their view to the seats behind the session revision: 1 when every
// seat is current, 0 in local-only mode or when a seat's update failed (it
// is tried again at the next broadcast).
int32_t net_broadcast_snapshots(void);

}  // namespace shell
